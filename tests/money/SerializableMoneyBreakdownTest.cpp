/*
 * Checks the JSON form of a money breakdown in both directions, sending breakdowns through ToJson
 * and text through FromJson. Make turns (value, count) pairs into a breakdown and Entries turns
 * one back, so expectations stay plain numbers. Odd but readable text must come out as a valid
 * breakdown, while broken text and wrongly typed members must throw.
 */
#include "money/SerializableMoneyBreakdown.h"

#include <gtest/gtest.h>

#include "MoneyTestSupport.h"
#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "money/MoneyBreakdownExtensions.h"
#include "money/MoneyRandomizer.h"

using Money::MoneyBreakdown;
using Money::SerializableMoneyBreakdown;
using MoneyTest::D;
using MoneyTest::Entries;
using MoneyTest::Make;
using Pairs = std::vector<std::pair<int, int>>;
namespace Ext = Money::MoneyBreakdownExtensions;

namespace {

// Make is given 2000 before 50, yet 50 is written first: it adds through AddDenomination, which
// keeps entries ordered by value. The whole string is compared, so a change of indentation, member
// order or final newline fails here.
TEST(BreakdownJson, WritesTheIndentedFormInBreakdownOrder) {
    EXPECT_EQ(Ext::ToJson(Make({{2000, 2}, {50, 3}})),
              "{\n"
              "    \"denominations\": [\n"
              "        {\n"
              "            \"valueInCents\": 50,\n"
              "            \"count\": 3\n"
              "        },\n"
              "        {\n"
              "            \"valueInCents\": 2000,\n"
              "            \"count\": 2\n"
              "        }\n"
              "    ]\n"
              "}");
}

// The text holds no total, so the stored total of 0 is supplied by the reading side.
TEST(BreakdownJson, EmptyBreakdownWritesAnEmptyArrayAndReadsBackEmpty) {
    const std::string text = Ext::ToJson(MoneyBreakdown(0));
    EXPECT_EQ(text, "{\n    \"denominations\": []\n}");
    MoneyBreakdown back = Ext::FromJson(text);
    EXPECT_TRUE(back.Breakdown().empty());
    EXPECT_EQ(back.StoredTotalInCents(), 0);
}

// Seeding inside the loop makes a failure repeatable from the printed seed alone. The total is
// checked separately because equality would still hold if the random draw itself had missed 123456
// cents.
TEST(BreakdownJson, RandomBreakdownsSurviveTheRoundTrip) {
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        Engine::Random::Seed(seed);
        MoneyBreakdown b = Money::MoneyRandomizer::BreakdownMoney(
            123456, Money::EuroDenominations::All(), {0.4f, 0.4f, 0.2f});
        MoneyBreakdown back = Ext::FromJson(Ext::ToJson(b));
        EXPECT_EQ(back, b) << seed;
        EXPECT_EQ(back.TotalValueInCents(), 123456);
    }
}

// Uses the list constructor instead of Make, which would have sorted the entries. The record must
// copy 2000 before 50 as it stands.
TEST(BreakdownJson, FromMoneyBreakdownKeepsPreparedOrder) {
    MoneyBreakdown prepared({{D(2000), 1}, {D(50), 2}}, 0);
    const auto record = SerializableMoneyBreakdown::FromMoneyBreakdown(prepared);
    EXPECT_EQ(record.denominations,
              (std::vector<Money::SerializableDenominationCount>{{2000, 1}, {50, 2}}));
}

// Entries that name no denomination or have a count below one vanish without an error, and their
// neighbours survive: of the values 300, 0, -50 and 1, the 1 remains. Two entries of 500 with
// counts 1 and 2 become one with count 3. A missing value or count drops its entry in the same
// way.
TEST(BreakdownJson, ReadingNormalisesThroughAddDenomination) {
    const struct {
        const char* name;
        const char* json;
        Pairs entries;
    } cases[] = {
        {"ordered by value",
         R"({"denominations":[{"valueInCents":2000,"count":1},{"valueInCents":50,"count":4}]})",
         {{50, 4}, {2000, 1}}},
        {"repeated value merged",
         R"({"denominations":[{"valueInCents":500,"count":1},{"valueInCents":500,"count":2}]})",
         {{500, 3}}},
        {"no such denomination",
         R"({"denominations":[{"valueInCents":300,"count":1},{"valueInCents":0,"count":5},
                               {"valueInCents":-50,"count":5},{"valueInCents":1,"count":1}]})",
         {{1, 1}}},
        {"count below one",
         R"({"denominations":[{"valueInCents":100,"count":0},{"valueInCents":200,"count":-3},
                               {"valueInCents":5,"count":2}]})",
         {{5, 2}}},
        {"missing denominations", R"({})", {}},
        {"null denominations", R"({"denominations":null})", {}},
        {"missing count", R"({"denominations":[{"valueInCents":100}]})", {}},
        {"missing value", R"({"denominations":[{"count":3}]})", {}},
        {"names ignore case, unknown members ignored",
         R"({"Denominations":[{"VALUEINCENTS":20,"Count":2,"name":"fake"}],"extra":[1,2]})",
         {{20, 2}}},
        {"any white space",
         " \n\t{ \"denominations\" :\r\n [ { \"count\" : 1 ,\n"
         " \"valueInCents\" : 10 } ] }\n",
         {{10, 1}}},
    };
    for (const auto& c : cases) {
        MoneyBreakdown b = Ext::FromJson(c.json);
        EXPECT_EQ(Entries(b), c.entries) << c.name;
        EXPECT_TRUE(b.IsValid()) << c.name;
    }
}

// The text calls the 200 coin "Gold" and denies that it is a coin; comparing with D(200) proves
// that the table's own record is used.
TEST(BreakdownJson, NamesAndKindsComeFromTheTableNotTheText) {
    MoneyBreakdown b = Ext::FromJson(
        R"({"denominations":[{"valueInCents":200,"count":1,"name":"Gold","isCoin":false}]})");
    ASSERT_EQ(b.Breakdown().size(), 1u);
    EXPECT_EQ(b.Breakdown()[0].denomination, D(200));
}

// Expects std::exception, so these syntax errors are not tied to one error class. Complete JSON
// followed by extra text counts as malformed too.
TEST(BreakdownJson, MalformedTextRaisesTheReadersError) {
    for (const char* text : {"", "{", "{\"denominations\":[", "not json", "{\"a\":1,}",
                             "{\"denominations\":[{\"valueInCents\":5,\"count\":1}]} trailing"}) {
        EXPECT_THROW(Ext::FromJson(text), std::exception) << text;
    }
}

// These texts parse, but their shape is wrong, hence the narrower ReadError. One good entry before
// a bad one must not yield a partial breakdown. The count 4294967296 is 2^32: cut to 32 bits it
// would become 0 and the entry would be dropped silently.
TEST(BreakdownJson, WrongMemberTypesAreRefusedRatherThanHalfRead) {
    for (const char* text : {
             "[]",
             "null",
             "5",
             R"({"denominations":5})",
             R"({"denominations":{"valueInCents":5,"count":1}})",
             R"({"denominations":[5]})",
             R"({"denominations":[null]})",
             R"({"denominations":[{"valueInCents":5,"count":1},{"valueInCents":"10","count":1}]})",
             R"({"denominations":[{"valueInCents":5,"count":2.5}]})",
             R"({"denominations":[{"valueInCents":5,"count":true}]})",
             R"({"denominations":[{"valueInCents":5,"count":4294967296}]})",
         }) {
        EXPECT_THROW(Ext::FromJson(text), Engine::Json::ReadError) << text;
    }
}

}  // namespace
