#include "money/MoneyRandomizer.h"

#include "engine/core/Random.h"
#include "money/EuroDenominations.h"

namespace Money {
namespace {

using Settings = MoneyRandomizer::RandomizerSettings;

// The chance of the index-th largest of n fitting denominations. The third gets the remainder
// of the first two (not thirdChance), so with three or more fitting the fourth and smaller
// are never picked. Computed in single precision, as the running sum is.
float Probability(int index, int n, const Settings& s) {
    if (n == 1)
        return index == 0 ? 1.0f : 0.0f;
    if (n == 2)
        return index == 0 ? s.highestChance : 1.0f - s.highestChance;
    switch (index) {
        case 0:
            return s.highestChance;
        case 1:
            return s.secondChance;
        case 2:
            return 1.0f - s.highestChance - s.secondChance;
        default:
            return 0.0f;
    }
}

// GetAvailableDenominations into a buffer the caller reuses, so the loop allocates nothing.
void FillAvailable(int remainingCents, std::span<const MoneyDenomination> all,
                   std::vector<const MoneyDenomination*>& out) {
    out.clear();
    for (const auto& d : all) {
        if (d.ValueInCents() <= remainingCents)
            out.push_back(&d);
    }
    // Stable insertion sort, highest value first: the tables are already in that order, so
    // this only moves anything for a table given in another order.
    for (size_t i = 1; i < out.size(); ++i) {
        for (size_t j = i; j > 0 && out[j - 1]->ValueInCents() < out[j]->ValueInCents(); --j) {
            std::swap(out[j - 1], out[j]);
        }
    }
}

}  // namespace

MoneyBreakdown MoneyRandomizer::BreakdownMoney(int totalCents,
                                               std::span<const MoneyDenomination> available,
                                               RandomizerSettings settings) {
    if (settings == RandomizerSettings{})
        settings = RandomizerSettings::Default();

    MoneyBreakdown breakdown(0);
    std::vector<const MoneyDenomination*> fitting;
    fitting.reserve(available.size());
    int remainingCents = totalCents;
    int picks = 0;
    while (remainingCents > 0) {
        FillAvailable(remainingCents, available, fitting);
        // Nothing small enough: the rest cannot be made with this table and is left out.
        if (fitting.empty())
            break;
        const MoneyDenomination& pick = SelectRandomDenomination(fitting, settings);
        breakdown.AddDenomination(pick, 1);
        if (++picks >= MAX_PIECES)
            break;
        remainingCents -= pick.ValueInCents();
    }
    return breakdown;
}

MoneyBreakdown MoneyRandomizer::BreakdownMoney(int totalCents, RandomizerSettings settings) {
    return BreakdownMoney(totalCents, EuroDenominations::Common(), settings);
}

std::vector<const MoneyDenomination*> MoneyRandomizer::GetAvailableDenominations(
    int remainingCents, std::span<const MoneyDenomination> allDenominations) {
    std::vector<const MoneyDenomination*> out;
    FillAvailable(remainingCents, allDenominations, out);
    return out;
}

const MoneyDenomination& MoneyRandomizer::SelectRandomDenomination(
    std::span<const MoneyDenomination* const> available, RandomizerSettings settings) {
    const int n = static_cast<int>(available.size());
    if (n == 1)
        return *available[0];
    const float r = Engine::Random::Value();
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        sum += Probability(i, n, settings);
        if (r <= sum)
            return *available[i];
    }
    return *available[0];
}

std::vector<float> MoneyRandomizer::CalculateProbabilities(int denominationCount,
                                                           RandomizerSettings settings) {
    std::vector<float> chances;
    for (int i = 0; i < denominationCount; ++i)
        chances.push_back(Probability(i, denominationCount, settings));
    return chances;
}

}  // namespace Money
