/*
 * Checks the conversion of money values to and from JSON data. Values go out through the ToData
 * calls and come back through the FromData calls, and equality on the result shows that nothing
 * was lost. Further cases cover data whose stored total disagrees with its pieces, absent members,
 * and members of the wrong type, which must throw.
 */
#include "money/MoneyData.h"

#include <gtest/gtest.h>

#include "MoneyTestSupport.h"

using Money::MoneyBreakdown;
using Money::MoneyDenomination;
using MoneyTest::D;
using MoneyTest::Entries;
namespace Data = Money::MoneyData;
namespace Json = Engine::Json;

namespace {

TEST(MoneyData, DenominationRoundTripsWithAllThreeFields) {
    // 300 is not a value in the euro table, so the record has to be rebuilt from the data's own
    // fields.
    const MoneyDenomination odd(300, "€3 Token", true);
    EXPECT_EQ(Data::DenominationFromData(Data::DenominationToData(odd)), odd);
    EXPECT_EQ(Json::Dump(Data::DenominationToData(D(2000))),
              R"({"valueInCents":2000,"name":"€20 Bill","isCoin":false})");
}

TEST(MoneyData, PreparedBreakdownKeepsDataOrderCountsAndStoredTotal) {
    const auto data = Json::Parse(R"({
        "breakdown": [
            {"denomination": {"valueInCents": 2000, "name": "€20 Bill", "isCoin": false}, "count": 1},
            {"denomination": {"valueInCents": 50, "name": "50¢ Coin", "isCoin": true}, "count": 3},
            {"denomination": {"valueInCents": 2000, "name": "€20 Bill", "isCoin": false}, "count": 1}
        ],
        "totalValueInCents": 100
    })");
    MoneyBreakdown b = Data::BreakdownFromData(data);
    EXPECT_EQ(Entries(b), (std::vector<std::pair<int, int>>{{2000, 1}, {50, 3}, {2000, 1}}));
    EXPECT_EQ(b.StoredTotalInCents(), 100);
    // The pieces are worth 2000 + 3 * 50 + 2000 = 4150, yet the stored total stays 100. Reading
    // neither corrects the total nor merges the two equal bills.
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(b.TotalValueInCents(), 4150);
    EXPECT_EQ(b.Breakdown()[1].denomination, D(50));
    EXPECT_EQ(Data::BreakdownFromData(Data::BreakdownToData(b)), b);
}

TEST(MoneyData, MissingMembersReadEmptyAndWrongTypesAreRefused) {
    MoneyBreakdown empty = Data::BreakdownFromData(Json::Parse("{}"));
    EXPECT_TRUE(empty.Breakdown().empty());
    EXPECT_EQ(empty.StoredTotalInCents(), 0);
    // Member names match regardless of case, and an entry without a denomination gets the
    // default-constructed one.
    MoneyBreakdown bare = Data::BreakdownFromData(Json::Parse(R"({"Breakdown":[{"COUNT":2}]})"));
    ASSERT_EQ(bare.Breakdown().size(), 1u);
    EXPECT_EQ(bare.Breakdown()[0].denomination, MoneyDenomination());
    EXPECT_EQ(bare.Breakdown()[0].count, 2);

    for (const char* text :
         {"[]", R"({"breakdown":3})", R"({"breakdown":[1]})", R"({"totalValueInCents":"5"})",
          R"({"breakdown":[{"denomination":{"isCoin":1}}]})"}) {
        EXPECT_THROW(Data::BreakdownFromData(Json::Parse(text)), Json::ReadError) << text;
    }
}

}  // namespace
