/*
 * Covers the random source and the event type. The generator's state is shared by the process, so
 * tests that need a known sequence seed it first, and scripted values are used up before drawn
 * ones.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/core/Event.h"
#include "engine/core/Random.h"

namespace {

TEST(Random, ValuesStayInsideBothEndsAndIntegersExcludeTheTop) {
    Engine::Random::Seed(42);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        float v = Engine::Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        int r = Engine::Random::Range(-1, 2);
        ASSERT_GE(r, -1);
        ASSERT_LT(r, 2);
        seen.insert(r);
    }
    // The range can yield -1, 0 and 1, and 10000 draws leave practically no chance of missing one.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Engine::Random::Range(5, 5), 5);
}

TEST(Random, SeedMakesRunsRepeatable) {
    Engine::Random::Seed(7);
    float a = Engine::Random::Value();
    // The generator's seed is taken after one Value call in both runs; a different order of calls
    // could give g1 and g2 different sequences.
    Engine::SeededGenerator g1(Engine::Random::NewGeneratorSeed());
    Engine::Random::Seed(7);
    EXPECT_EQ(Engine::Random::Value(), a);
    Engine::SeededGenerator g2(Engine::Random::NewGeneratorSeed());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(g1.Next(2, 4), g2.Next(2, 4));
}

TEST(Random, ScriptedValuesComeFirst) {
    Engine::Random::ScriptedValues script({1.0f, 0.0f});
    EXPECT_EQ(Engine::Random::Value(), 1.0f);
    EXPECT_EQ(Engine::Random::Value(), 0.0f);
    float v = Engine::Random::Value();
    EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
}

TEST(Random, GuidsAreVersion4AndDistinct) {
    // The fixed 4 is the version digit, and the group starting with 8, 9, a or b carries the
    // variant bits.
    std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    auto a = Engine::Random::NewGuid(), b = Engine::Random::NewGuid();
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_NE(a, b);
}

TEST(Event, ListenersMayLeaveAndJoinWhileRaised) {
    Engine::Event<int> ev;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads it only
    // during Invoke, when it has been assigned.
    Engine::Event<int>::Token second = 0;
    ev.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        ev.Unsubscribe(second);
        ev.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = ev.Subscribe([&](int) { calls.push_back("second"); });
    ev.Invoke(1);
    // A listener removed before its turn is skipped, and one added during the round is not called
    // in that round.
    EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
    calls.clear();
    ev.RemoveAllListeners();
    EXPECT_FALSE(ev.HasSubscribers());
    ev.Invoke(2);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
