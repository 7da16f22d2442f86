#pragma once
// The random draws the minigames share: amounts in steps of five cents, the order of the
// answers, and products taken in cycles without repetition. All use the engine's shared
// random source, so a seeded game asks the same questions.
#include <cstdint>
#include <string>
#include <vector>

#include "minigames/Product.h"

namespace Minigames {

// value × 20 to the nearest integer (halves to even) ÷ 20, in single precision.
float RoundToNearestFiveCents(float value);
// A uniform float from min to max (both included) brought to five cents.
float GetRandomFloat(float min, float max);

// Orders `values` by a random key each (a float from 0 to 1), ascending; equal keys keep
// their order.
void ShuffleByRandomKeys(std::vector<float>& values);

// An amount with exactly two decimals in the current culture ("47.35", "47,35").
std::string FormatAmount(float euros);
// The same directly followed by the euro sign ("1.55€").
std::string FormatEuros(float euros);

// Draws products without repetition until every product was used, then starts a new cycle.
// The used indexes live as long as the cycle object (the minigame component).
class ProductCycle {
public:
    // Index of the next product of `count`; -1 when count is 0.
    int Next(int count);
    const std::vector<std::int32_t>& UsedIndexes() const { return usedProductIndeces; }

private:
    std::vector<std::int32_t> usedProductIndeces;
};

}  // namespace Minigames
