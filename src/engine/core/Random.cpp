/*
 * Keeps one Mersenne Twister for the process, created on first use, from which floats, integers,
 * GUIDs and seeds are drawn. Each draw advances that engine, so a seeded run repeats only if the
 * calls come in the same order. Scripted numbers bypass the engine and leave its state alone.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <deque>

namespace Engine::Random {
namespace {

std::uint32_t ClockSeed() {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Folds the upper half of the tick count into the lower, so both affect the 32-bit seed.
    return static_cast<std::uint32_t>(now ^ (now >> 32));
}

struct Shared {
    std::mt19937 engine{ClockSeed()};
    bool seeded = false;
    std::deque<float> script;
    int scriptDepth = 0;
};

Shared& State() {
    static Shared shared;
    return shared;
}

}  // namespace

float Value() {
    auto& s = State();
    if (!s.script.empty()) {
        float v = s.script.front();
        s.script.pop_front();
        return v;
    }
    // 2^24 + 1 equally likely steps from 0 to 1, both ends reachable.
    std::uniform_int_distribution<std::uint32_t> steps(0, 1u << 24);
    // A float holds every integer up to 2^24 exactly, so step 0 gives 0, step 2^23 gives 0.5 and
    // the last gives exactly 1.
    return static_cast<float>(steps(s.engine)) / static_cast<float>(1u << 24);
}

float Range(float min, float max) {
    // Scripted numbers reach this overload through Value(); the integer one ignores them.
    return min + (max - min) * Value();
}

int Range(int min, int max) {
    if (max <= min)
        return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(State().engine);
}

void Seed(std::uint32_t seed) {
    State().engine.seed(seed);
    State().seeded = true;
}

std::uint32_t NewGeneratorSeed() {
    auto& s = State();
    return s.seeded ? static_cast<std::uint32_t>(s.engine()) : ClockSeed() ^ s.engine();
}

std::string NewGuid() {
    static const char* hex = "0123456789abcdef";
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string out;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            out += '-';
        int v = nibble(State().engine);
        if (i == 12)
            v = 4;
        // Keeps two random bits and sets the top one, giving 8, 9, a or b: 13 becomes 9.
        if (i == 16)
            v = 8 | (v & 3);
        out += hex[v];
    }
    return out;
}

ScriptedValues::ScriptedValues(std::vector<float> values) {
    auto& s = State();
    ++s.scriptDepth;
    // Replaces numbers still queued by an outer script; the queue is emptied when the outermost
    // object ends.
    s.script.assign(values.begin(), values.end());
}

ScriptedValues::~ScriptedValues() {
    auto& s = State();
    if (--s.scriptDepth == 0)
        s.script.clear();
}

}  // namespace Engine::Random

namespace Engine {

SeededGenerator::SeededGenerator() : engine_(Random::NewGeneratorSeed()) {}

SeededGenerator::SeededGenerator(std::uint32_t seed) : engine_(seed) {}

int SeededGenerator::Next(int min, int max) {
    if (max <= min)
        return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(engine_);
}

}  // namespace Engine
