/*
 * Supplies the minigames with rounded random amounts, shuffled answers, price texts and product
 * picks. Only ProductCycle keeps state between calls; the rest work on their arguments and the
 * shared random source.
 */
#include "minigames/MinigameDraws.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Culture.h"
#include "engine/core/Random.h"

namespace Minigames {

float RoundToNearestFiveCents(float value) {
    // For example, 12.37 becomes 247.4, then 247, and returns as 12.35.
    const float v = value * 20.0f;
    return std::nearbyint(v) / 20.0f;
}

float GetRandomFloat(float min, float max) {
    return RoundToNearestFiveCents(Engine::Random::Range(min, max));
}

void ShuffleByRandomKeys(std::vector<float>& values) {
    std::vector<std::pair<float, float>> keyed;
    keyed.reserve(values.size());
    // Each key is drawn once before sorting, so the comparison stays consistent throughout the
    // sort.
    for (float v : values) keyed.emplace_back(Engine::Random::Value(), v);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = keyed[i].second;
}

std::string FormatAmount(float euros) {
    return Engine::Culture::Current().FormatFixed(static_cast<double>(euros), 2);
}

std::string FormatEuros(float euros) {
    return FormatAmount(euros) + "€";
}

int ProductCycle::Next(int count) {
    if (count <= 0)
        return -1;
    std::vector<std::int32_t> candidates;
    candidates.reserve(static_cast<std::size_t>(count));
    // With count 3 and indexes 0 and 2 used, only 1 is left. The call after that finds no
    // candidate, clears the list and offers all three again, so a new cycle may open with the
    // product that closed the last one.
    for (std::int32_t i = 0; i < count; ++i) {
        if (std::find(usedProductIndeces.begin(), usedProductIndeces.end(), i) ==
            usedProductIndeces.end())
            candidates.push_back(i);
    }
    if (candidates.empty()) {
        usedProductIndeces.clear();
        for (std::int32_t i = 0; i < count; ++i) candidates.push_back(i);
    }
    const std::int32_t pick = candidates[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    usedProductIndeces.push_back(pick);
    return pick;
}

}  // namespace Minigames
