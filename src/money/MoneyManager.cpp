#include "money/MoneyManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "money/EuroDenominations.h"

namespace Money {
namespace {

MoneyManager* registered = nullptr;

}  // namespace

MoneyManager::MoneyManager() {
    registered = this;
}

MoneyManager::~MoneyManager() {
    if (registered == this)
        registered = nullptr;
}

MoneyManager* MoneyManager::Instance() {
    return registered;
}

void MoneyManager::SetInstance(MoneyManager* manager) {
    registered = manager;
}

int MoneyManager::EurosToCents(float euroAmount) {
    // One statement per step keeps the product in single precision: 0.015f * 100 is exactly
    // 1.5f and goes to 2, 0.005f * 100 is 0.5f and goes to 0.
    const float product = euroAmount * 100.0f;
    const float nearest = std::nearbyint(product);
    if (std::isnan(nearest))
        return 0;
    // 2^31 is the first float past the int range.
    if (nearest >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (nearest < -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(nearest);
}

std::shared_ptr<MoneyBreakdown> MoneyManager::GenerateRandomBreakdown(float amount,
                                                                      bool useThreshold) {
    if (useThreshold) {
        for (const auto& bracket : thresholds) {
            if (amount >= bracket.Treshold && amount < bracket.Value) {
                amount = bracket.Value;
                break;
            }
        }
    }
    const int totalCents = EurosToCents(amount);
    if (totalCents <= 0) {
        Engine::LogWarning("Amount must be greater than 0");
        return nullptr;
    }
    const auto& table =
        useCommonDenominations ? EuroDenominations::Common() : EuroDenominations::All();
    return std::make_shared<MoneyBreakdown>(
        MoneyRandomizer::BreakdownMoney(totalCents, table, randomizerSettings));
}

std::shared_ptr<MoneyBreakdown> MoneyManager::GenerateExactBreakdown(int cents) {
    if (cents <= 0) {
        Engine::LogWarning("Amount must be greater than 0");
        return nullptr;
    }
    const auto& table =
        useCommonDenominations ? EuroDenominations::Common() : EuroDenominations::All();
    auto breakdown = std::make_shared<MoneyBreakdown>(
        MoneyRandomizer::BreakdownMoney(cents, table, randomizerSettings));
    // What the table left out is made up greedily from every denomination there is: the last
    // 1 to 4 cents as 2 and 1 cent coins, or the rest of an amount past the piece limit.
    int remainder = cents - breakdown->TotalValueInCents();
    for (const MoneyDenomination& piece : EuroDenominations::All()) {
        const int count = remainder / piece.ValueInCents();
        if (count > 0) {
            breakdown->AddDenomination(piece, count);
            remainder -= count * piece.ValueInCents();
        }
    }
    return breakdown;
}

void MoneyManager::SetRandomizerSettings(MoneyRandomizer::RandomizerSettings settings) {
    randomizerSettings = settings;
}

void MoneyManager::Validate() {
    euroAmount = std::max(euroAmount, 0.0f);
    auto& s = randomizerSettings;
    s.highestChance = std::clamp(s.highestChance, 0.4f, 0.9f);
    s.secondChance = std::clamp(s.secondChance, 0.1f, 0.4f);
    s.thirdChance = std::clamp(s.thirdChance, 0.05f, 0.3f);
    const float sum = s.highestChance + s.secondChance + s.thirdChance;
    if (sum > 1.0f) {
        const float scale = 1.0f / sum;
        s.highestChance *= scale;
        s.secondChance *= scale;
        s.thirdChance *= scale;
    }
}

}  // namespace Money
