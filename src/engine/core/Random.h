#pragma once
// The shared random source of the game, a separately seeded integer generator, and GUIDs.
// By default the shared source is seeded from the clock; Seed() (the --seed option) makes a
// whole run reproducible.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Engine::Random {

// Uniform float in [0, 1], both ends included.
float Value();
// Uniform float in [min, max], both ends included.
float Range(float min, float max);
// Uniform integer with min <= value < max (max excluded); returns min when max <= min.
int Range(int min, int max);
// Reseeds the shared source.
void Seed(std::uint32_t seed);
// A seed for a new generator: drawn from the shared source once Seed() was called (so seeded
// runs stay reproducible), from the clock otherwise.
std::uint32_t NewGeneratorSeed();
// A random version-4 GUID in its usual text form ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx").
std::string NewGuid();

// While alive, Value() returns these numbers in turn (then falls back to the real source).
// For tests that need an exact draw, such as one that falls on a boundary.
class ScriptedValues {
public:
    explicit ScriptedValues(std::vector<float> values);
    ~ScriptedValues();
    ScriptedValues(const ScriptedValues&) = delete;
    ScriptedValues& operator=(const ScriptedValues&) = delete;
};

}  // namespace Engine::Random

namespace Engine {

// An integer generator owned by whoever made it, independent of the shared source.
class SeededGenerator {
public:
    SeededGenerator();  // seeded with Random::NewGeneratorSeed()
    explicit SeededGenerator(std::uint32_t seed);
    // Uniform integer with min <= value < max; returns min when max <= min.
    int Next(int min, int max);

private:
    std::mt19937 engine_;
};

}  // namespace Engine
