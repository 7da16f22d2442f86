/*
 * Checks the helpers for hashing, lists, rotation and UTF-8 as plain static functions, with no
 * driver or scene. List hashes depend on order and dictionary hashes do not, and both are pinned
 * to exact values, so a changed formula fails here. Ill-formed bytes are compared against the
 * exact number of replacement characters.
 */
#include "app/Extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>

namespace {

using Corvex::Utils::Extensions;

// Each element does hash = hash * 31 + value, from 19. {5} gives 589 + 5 = 594; {1, 2} gives 590 *
// 31 + 2 = 18292, while {2, 1} gives 18322.
TEST(ContentHash, ListStartsAt19AndFollowsOrder) {
    EXPECT_EQ(Extensions::GetContentHashCode(std::vector<int>{}), 19);
    EXPECT_EQ(Extensions::GetContentHashCode(std::vector<int>{5}), 19 * 31 + 5);
    EXPECT_EQ(Extensions::GetContentHashCode(std::vector<int>{1, 2}), (19 * 31 + 1) * 31 + 2);
    EXPECT_NE(Extensions::GetContentHashCode(std::vector<int>{1, 2}),
              Extensions::GetContentHashCode(std::vector<int>{2, 1}));
    // Wraps at 32 bits instead of overflowing.
    std::vector<int> many(100, 0x7fffffff);
    // Computed unsigned, because unsigned overflow wraps by the rules of the language while signed
    // overflow is undefined.
    std::uint32_t expected = 19u;
    for (int v : many) expected = expected * 31u + static_cast<std::uint32_t>(v);
    EXPECT_EQ(Extensions::GetContentHashCode(many), static_cast<std::int32_t>(expected));
}

TEST(ContentHash, DictionaryStartsAt0AndIgnoresOrder) {
    EXPECT_EQ(Extensions::GetContentHashCode(std::map<int, int>{}), 0);
    // The pair (2, 3) counts as 62 + 3 + 16337 = 16402.
    EXPECT_EQ(Extensions::GetContentHashCode(std::map<int, int>{{2, 3}}), 31 * 2 + 3 + 16337);
    std::map<int, int> ordered{{1, 10}, {2, 20}, {3, 30}};
    // Same pairs, but the container sets its own order of iteration, so the hashes agree only if
    // order has no effect.
    std::unordered_map<int, int> unordered(ordered.begin(), ordered.end());
    EXPECT_EQ(Extensions::GetContentHashCode(ordered), Extensions::GetContentHashCode(unordered));
}

TEST(ListHelpers, InRangeAndSwap) {
    std::vector<int> list{1, 2, 3};
    EXPECT_FALSE(Extensions::InRange(list, -1));
    EXPECT_TRUE(Extensions::InRange(list, 0));
    EXPECT_TRUE(Extensions::InRange(list, 2));
    EXPECT_FALSE(Extensions::InRange(list, 3));
    EXPECT_FALSE(Extensions::InRange(std::vector<int>{}, 0));
    Extensions::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

TEST(ListHelpers, ShuffleKeepsTheElementsAndLeavesShortListsAlone) {
    std::vector<int> empty;
    Extensions::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{7};
    Extensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    std::vector<int> list(50);
    std::iota(list.begin(), list.end(), 0);
    bool moved = false;
    // A fair shuffle may return the original order, though for 50 elements that is extremely
    // unlikely. Up to five rounds are allowed before the test calls the list unmoved.
    for (int round = 0; round < 5 && !moved; ++round) {
        auto copy = list;
        Extensions::Shuffle(copy);
        auto sorted = copy;
        std::sort(sorted.begin(), sorted.end());
        // Sorting the shuffled copy must give back 0 to 49, which rules out lost and doubled
        // elements.
        ASSERT_EQ(sorted, list);
        moved = copy != list;
    }
    EXPECT_TRUE(moved);
}

TEST(RotateAroundPoint, TurnsCounterClockwiseInDegrees) {
    struct Case {
        Engine::Vector2 v, point;
        float angle;
        Engine::Vector2 expected;
    };
    // In the second case the offset from the point is (1, 0); turned by 180 degrees it is (-1, 0),
    // and adding (1, 1) back gives (0, 1).
    for (const Case& c : {Case{{1, 0}, {0, 0}, 90, {0, 1}}, Case{{2, 1}, {1, 1}, 180, {0, 1}},
                          Case{{3, 3}, {3, 3}, 45, {3, 3}}, Case{{1, 0}, {0, 0}, -90, {0, -1}}}) {
        const auto r = Extensions::RotateAroundPoint(c.v, c.point, c.angle);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
    }
}

TEST(Utf8, RoundTripsAndReplacesIllFormedBytes) {
    const std::string text = "1,50 \xE2\x82\xAC \xC3\xBC";  // "1,50 € ü"
    const auto bytes = Extensions::GetBytes(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(Extensions::GetString(bytes), text);

    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string expected;
    };
    // U+FFFD, the replacement character, in UTF-8.
    const std::string fffd = "\xEF\xBF\xBD";
    // After 0xED only 0x80 to 0x9F may follow, so 0xA0 does not continue it and all three bytes
    // are replaced one by one. 0xE2 0x82 is a valid beginning and is replaced as a whole.
    for (const Case& c : {
             Case{{0x41, 0xFF, 0x42}, "A" + fffd + "B"},
             Case{{0xE2, 0x82}, fffd},                      // cut off at the end: one character
             Case{{0xE2, 0x41}, fffd + "A"},                // cut off before another character
             Case{{0xED, 0xA0, 0x80}, fffd + fffd + fffd},  // surrogate: no valid prefix
             Case{{0xC0, 0xAF}, fffd + fffd},               // overlong
         }) {
        EXPECT_EQ(Extensions::GetString(c.bytes), c.expected);
    }
}

}  // namespace
