#pragma once
// The money settings of one scene (which table to break amounts into, the chances, the
// threshold brackets) and the call the game makes to get a random breakdown of an amount.
// One manager per scene that hands out money; the one registered last is Instance().
#include <memory>
#include <vector>

#include "money/MoneyBreakdown.h"
#include "money/MoneyRandomizer.h"

namespace Money {

class MoneyManager {
public:
    // A bracket that raises amounts from `Treshold` up to (not including) `Value` to `Value`,
    // both in euros.
    struct Threshold {
        float Treshold = 0.0f;
        float Value = 0.0f;
    };

    // Registers the new manager as Instance(); the destructor unregisters it if it still is.
    MoneyManager();
    ~MoneyManager();
    MoneyManager(const MoneyManager&) = delete;
    MoneyManager& operator=(const MoneyManager&) = delete;

    // The manager registered last, or null when there is none (or it was destroyed).
    static MoneyManager* Instance();
    static void SetInstance(MoneyManager* manager);

    // A new random breakdown of `euroAmount` (first raised by the thresholds if asked), or null
    // with the warning "Amount must be greater than 0" when it rounds to less than one cent.
    std::shared_ptr<MoneyBreakdown> GenerateRandomBreakdown(float euroAmount, bool useThreshold);
    // Money handed to the player (change): a random mix worth exactly `cents`. Where the
    // scene's table cannot make the last cents (the common table has no 1 and 2 cent coins),
    // the mix is completed with the smallest coins, so no cent is ever lost. Null, with the
    // same warning, for 0 or less.
    std::shared_ptr<MoneyBreakdown> GenerateExactBreakdown(int cents);
    // Replaces randomizerSettings as given, without range checks.
    void SetRandomizerSettings(MoneyRandomizer::RandomizerSettings settings);

    // Holds the settings in range after they were edited as scene data: euroAmount at least
    // 0; chances clamped to [0.4, 0.9], [0.1, 0.4], [0.05, 0.3] and scaled down to add up to
    // 1 when they add up to more.
    void Validate();

    // The amount in whole cents: times 100 in single precision, nearest integer with halves
    // to even. Not-a-number gives 0; amounts beyond the 32-bit range saturate.
    static int EurosToCents(float euroAmount);

    // Scene data.
    float euroAmount = 75.0f;  // configured amount; only Validate() touches it
    bool useCommonDenominations = true;
    MoneyRandomizer::RandomizerSettings randomizerSettings =
        MoneyRandomizer::RandomizerSettings::Default();
    std::vector<Threshold> thresholds;  // tried in order, the first matching bracket wins
};

}  // namespace Money
