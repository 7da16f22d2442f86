#pragma once
// Breaks an amount into a plausible random mix of notes and coins: most of the time the
// largest piece that still fits, sometimes the second or third largest. Draws come from the
// engine's shared uniform source (Engine::Random::Value()).
#include <span>
#include <vector>

#include "money/MoneyBreakdown.h"
#include "money/MoneyDenomination.h"

namespace Money {

class MoneyRandomizer {
public:
    struct RandomizerSettings {
        float highestChance = 0.0f;  // the largest fitting denomination
        float secondChance = 0.0f;   // the second largest
        // Configured, but the third largest in fact gets what the first two leave.
        float thirdChance = 0.0f;

        // (0.7, 0.2, 0.1).
        static RandomizerSettings Default() { return {0.7f, 0.2f, 0.1f}; }
        bool operator==(const RandomizerSettings&) const = default;
    };

    // No more pieces than this are produced for one amount.
    static constexpr int MAX_PIECES = 1000;

    // The amount in pieces of `availableDenominations`. What the table cannot make exactly is
    // left out (the last 1-4 cents with the common table). Settings of all zeros mean Default().
    static MoneyBreakdown BreakdownMoney(int totalCents,
                                         std::span<const MoneyDenomination> availableDenominations,
                                         RandomizerSettings settings);
    // The same with EuroDenominations::Common().
    static MoneyBreakdown BreakdownMoney(int totalCents, RandomizerSettings settings);

    // The steps of BreakdownMoney, public so that each can be checked on its own.

    // The entries of `allDenominations` worth at most `remainingCents`, highest value first
    // (equal values keep their table order). Pointers into `allDenominations`.
    static std::vector<const MoneyDenomination*> GetAvailableDenominations(
        int remainingCents, std::span<const MoneyDenomination> allDenominations);
    // One of `availableDenominations` (highest first, not empty) by the chances of
    // CalculateProbabilities and one draw; a draw on a boundary goes to the larger piece.
    static const MoneyDenomination& SelectRandomDenomination(
        std::span<const MoneyDenomination* const> availableDenominations,
        RandomizerSettings settings);
    // [1]; [highest, 1 - highest]; or [highest, second, 1 - highest - second, 0, ...].
    static std::vector<float> CalculateProbabilities(int denominationCount,
                                                     RandomizerSettings settings);
};

}  // namespace Money
