/*
 * Pins down the euro tables and the value type they are built from. The tables are compared record
 * by record against literal lists, then ordering, text, euro conversion, equality and hashing are
 * tested on single denominations. The last test brings both parts together by using table entries
 * as keys of a hash map.
 */
#include "money/MoneyDenomination.h"

#include <gtest/gtest.h>

#include <unordered_map>

#include "MoneyTestSupport.h"
#include "money/EuroDenominations.h"

using Money::EuroDenominations;
using Money::MoneyDenomination;
using MoneyTest::ScopedCulture;

namespace {

struct TableRow {
    int value;
    const char* name;
    bool isCoin;
};

TEST(EuroDenominations, AllListsTheFifteenInDescendingOrder) {
    const TableRow expected[] = {
        {50000, "€500 Bill", false}, {20000, "€200 Bill", false}, {10000, "€100 Bill", false},
        {5000, "€50 Bill", false},   {2000, "€20 Bill", false},   {1000, "€10 Bill", false},
        {500, "€5 Bill", false},     {200, "€2 Coin", true},      {100, "€1 Coin", true},
        {50, "50¢ Coin", true},      {20, "20¢ Coin", true},      {10, "10¢ Coin", true},
        {5, "5¢ Coin", true},        {2, "2¢ Coin", true},        {1, "1¢ Coin", true},
    };
    // The size check is fatal because the loop indexes the expected array by the table's size.
    const auto& all = EuroDenominations::All();
    ASSERT_EQ(all.size(), std::size(expected));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i],
                  MoneyDenomination(expected[i].value, expected[i].name, expected[i].isCoin));
    }
}

TEST(EuroDenominations, CommonIsTheEverydaySubsetEqualToAllsRecords) {
    // The three bills above €50 and the 1 and 2 cent coins are left out, so 5 cents is the
    // smallest amount this table can make.
    const int expected[] = {5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5};
    const auto& common = EuroDenominations::Common();
    ASSERT_EQ(common.size(), std::size(expected));
    for (size_t i = 0; i < common.size(); ++i) {
        EXPECT_EQ(common[i].ValueInCents(), expected[i]);
        EXPECT_EQ(common[i], MoneyTest::D(expected[i]));
    }
}

TEST(MoneyDenomination, CompareToOrdersHigherValuesFirstByValueOnly) {
    const MoneyDenomination fifty(5000, "€50 Bill", false);
    const MoneyDenomination twenty(2000, "€20 Bill", false);
    EXPECT_LT(fifty.CompareTo(twenty), 0);
    EXPECT_GT(twenty.CompareTo(fifty), 0);
    // Name and coin flag differ here, yet the result is 0. Ordering is therefore coarser than
    // equality: a zero from CompareTo does not mean that the two are equal.
    EXPECT_EQ(fifty.CompareTo(MoneyDenomination(5000, "other name", true)), 0);
    // Extreme values must not overflow into the wrong sign.
    const MoneyDenomination low(-2147483647 - 1, "low", true), high(2147483647, "high", false);
    EXPECT_LT(high.CompareTo(low), 0);
    EXPECT_GT(low.CompareTo(high), 0);
}

TEST(MoneyDenomination, ToStringShowsCentsForSmallCoinsAndWholeEurosOtherwise) {
    // The coin flag alone does not choose the cent form: 50 with the flag gives 50¢, while 100
    // with the flag gives €1.
    const struct {
        int value;
        bool isCoin;
        const char* text;
    } cases[] = {
        {1, true, "1¢"},   {50, true, "50¢"},  {100, true, "€1"},
        {200, true, "€2"}, {500, false, "€5"}, {50000, false, "€500"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoneyDenomination(c.value, "x", c.isCoin).ToString(), c.text) << c.value;
    }
    // Under a German culture the sign must still come first, with no separators or decimals added.
    ScopedCulture german("de-DE");
    EXPECT_EQ(MoneyTest::D(20000).ToString(), "€200");
}

TEST(MoneyDenomination, ValueInEurosIsAFractionForCoins) {
    EXPECT_FLOAT_EQ(MoneyTest::D(50).ValueInEuros(), 0.5f);
    EXPECT_FLOAT_EQ(MoneyTest::D(20000).ValueInEuros(), 200.0f);
}

TEST(MoneyDenomination, EqualityAndHashUseAllThreeFields) {
    const MoneyDenomination a(200, "€2 Coin", true);
    EXPECT_EQ(a, MoneyDenomination(200, "€2 Coin", true));
    // Each of the three comparisons changes one field, so a field left out of equality would show
    // up here.
    EXPECT_NE(a, MoneyDenomination(200, "€2 Bill", true));
    EXPECT_NE(a, MoneyDenomination(200, "€2 Coin", false));
    EXPECT_NE(a, MoneyDenomination(100, "€2 Coin", true));

    std::unordered_map<MoneyDenomination, int> counts;
    for (const auto& d : EuroDenominations::All()) counts[d] += 1;
    // The ten common entries land on keys that the full table already added, so the map stays at
    // 15 keys. 5000 is in both tables and counts 2, while 50000 is only in the full one and counts
    // 1.
    for (const auto& d : EuroDenominations::Common()) counts[d] += 1;
    EXPECT_EQ(counts.size(), 15u);
    EXPECT_EQ(counts[MoneyTest::D(5000)], 2);
    EXPECT_EQ(counts[MoneyTest::D(50000)], 1);
    EXPECT_EQ(std::hash<MoneyDenomination>{}(a),
              std::hash<MoneyDenomination>{}(MoneyDenomination(200, "€2 Coin", true)));
}

}  // namespace
