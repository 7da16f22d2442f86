/*
 * Tests the algorithm that splits an amount in cents into random pieces. Each round lists the
 * denominations that still fit, highest first, gives chances to the first three, and lets one
 * random draw choose among them; the chosen piece is subtracted until nothing fits or a thousand
 * pieces are reached. Scripted draws check single choices exactly, and fixed seeds check totals
 * and frequencies over many runs.
 */
#include "money/MoneyRandomizer.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "MoneyTestSupport.h"
#include "engine/core/Random.h"
#include "money/EuroDenominations.h"

using Money::EuroDenominations;
using Money::MoneyBreakdown;
using Money::MoneyDenomination;
using Money::MoneyRandomizer;
using Settings = Money::MoneyRandomizer::RandomizerSettings;
using MoneyTest::D;
using MoneyTest::Entries;

namespace {

// The list holds pointers to denominations, so it is reduced to plain values that can be compared
// with a literal list.
std::vector<int> Values(const std::vector<const MoneyDenomination*>& list) {
    std::vector<int> out;
    for (const auto* d : list) out.push_back(d->ValueInCents());
    return out;
}

TEST(MoneyRandomizer, ProbabilitiesGiveTheThirdTheRemainderAndTheRestNothing) {
    // The third chance of 0.25 is never used as such: with three or more pieces the third gets 1 -
    // 0.6 - 0.3, about 0.1. With two pieces the second gets 0.4 instead of its own 0.3.
    const Settings s{0.6f, 0.3f, 0.25f};
    EXPECT_EQ(MoneyRandomizer::CalculateProbabilities(1, s), (std::vector<float>{1.0f}));
    EXPECT_EQ(MoneyRandomizer::CalculateProbabilities(2, s),
              (std::vector<float>{0.6f, 1.0f - 0.6f}));
    // The floats are compared exactly, so the expected remainder is written with the same order of
    // subtraction as the result. Another order could round differently.
    EXPECT_EQ(MoneyRandomizer::CalculateProbabilities(5, s),
              (std::vector<float>{0.6f, 0.3f, 1.0f - 0.6f - 0.3f, 0.0f, 0.0f}));
}

TEST(MoneyRandomizer, AvailableDenominationsFitAndRunHighestFirst) {
    const auto& all = EuroDenominations::All();
    EXPECT_EQ(Values(MoneyRandomizer::GetAvailableDenominations(7, all)),
              (std::vector<int>{5, 2, 1}));
    // A piece equal to the amount still fits, so 500 is included.
    EXPECT_EQ(Values(MoneyRandomizer::GetAvailableDenominations(500, all)),
              (std::vector<int>{500, 200, 100, 50, 20, 10, 5, 2, 1}));
    EXPECT_TRUE(MoneyRandomizer::GetAvailableDenominations(0, all).empty());
    // The smallest common piece is 5 cents, so nothing fits into 4. An empty list is what ends a
    // breakdown with cents left over.
    EXPECT_TRUE(MoneyRandomizer::GetAvailableDenominations(4, EuroDenominations::Common()).empty());

    // A table in another order is sorted; equal values keep their table order.
    const std::vector<MoneyDenomination> mixed{
        {1, "a", true}, {50, "first fifty", true}, {20, "b", true}, {50, "second fifty", true}};
    // All four pieces fit into 60. The two fifties differ only by name, which shows whether the
    // sort is stable.
    auto sorted = MoneyRandomizer::GetAvailableDenominations(60, mixed);
    ASSERT_EQ(Values(sorted), (std::vector<int>{50, 50, 20, 1}));
    EXPECT_EQ(sorted[0]->Name(), "first fifty");
    EXPECT_EQ(sorted[1]->Name(), "second fifty");
}

// Which of the fitting denominations a single draw selects.
struct DrawCase {
    // Must be listed highest first, because the selection goes by position and does not sort.
    std::vector<int> available;
    Settings settings;
    // The one value that the random source will return for this case.
    float draw;
    int expected;
};

TEST(MoneyRandomizer, SelectionWalksTheRunningSumWithBoundariesToTheLarger) {
    const Settings def = Settings::Default();
    // A piece is chosen when the draw is at or below the running sum. With the defaults the sums
    // are 0.7, 0.9 and 1, so 0.7 still takes the first piece, and the next float above it takes
    // the second. With chances of 0.4 and 0.4 and only two pieces, 0.45 passes the first sum and
    // takes the second piece.
    const DrawCase cases[] = {
        // Two fit: the larger with highestChance, the smaller with the rest.
        {{5, 2}, def, 0.0f, 5},
        {{5, 2}, def, 0.7f, 5},
        {{5, 2}, def, 0.7000001f, 2},
        {{5, 2}, def, 1.0f, 2},
        {{5, 2}, {0.4f, 0.4f, 0.2f}, 0.45f, 2},
        // Three or more: 70 / 20 / remainder; the fourth is never reached.
        {{5, 2, 1}, def, 0.9f, 2},
        {{5, 2, 1}, def, 0.9000001f, 1},
        {{5000, 2000, 1000, 500}, def, 0.95f, 1000},
        // A draw of exactly 1.0 lands where the running sum reaches 1: the third largest.
        {{5000, 2000, 1000, 500, 200}, def, 1.0f, 1000},
        // Here the single-precision running sum peaks just below 1 (0.99999994), so a draw of
        // 1.0 matches nothing and falls back to the largest.
        {{5000, 2000, 1000, 500}, {0.1f, 0.1f, 0.1f}, 1.0f, 5000},
        // Only one fits: taken without a draw (the scripted draw would say otherwise).
        {{20}, def, 1.0f, 20},
    };
    for (const auto& c : cases) {
        std::vector<const MoneyDenomination*> available;
        // Only the address is kept, so D has to return a reference that stays valid beyond this
        // loop.
        for (int v : c.available) available.push_back(&D(v));
        // Created anew for each case, so that a draw left unused by one case cannot reach the
        // next.
        Engine::Random::ScriptedValues draw({c.draw});
        EXPECT_EQ(MoneyRandomizer::SelectRandomDenomination(available, c.settings).ValueInCents(),
                  c.expected)
            << "draw " << c.draw << " of " << c.available.size();
    }
}

TEST(MoneyRandomizer, ScriptedDrawsBuildTheExpectedMix) {
    // 3.47 with All, one draw per pick: 2€ | 1€ | 20¢ | 0.8 takes the second of 20/10/5 ¢:
    // 10¢ | 10¢ | 5¢ | 2¢ (2 and 1 fit, the larger at 0.0).
    Engine::Random::ScriptedValues draws({0.0f, 0.0f, 0.0f, 0.8f, 0.0f, 0.0f, 0.0f});
    MoneyBreakdown b =
        MoneyRandomizer::BreakdownMoney(347, EuroDenominations::All(), Settings::Default());
    // The two picks of 10 cents are merged into one entry with a count of 2, and entries are
    // ordered by ascending value rather than by pick.
    EXPECT_EQ(Entries(b), (std::vector<std::pair<int, int>>{
                              {2, 1}, {5, 1}, {10, 2}, {20, 1}, {100, 1}, {200, 1}}));
    EXPECT_EQ(b.TotalValueInCents(), 347);
}

TEST(MoneyRandomizer, ZeroSettingsBehaveExactlyLikeTheDefaults) {
    for (std::uint32_t seed : {1u, 7u, 99u, 12345u}) {
        Engine::Random::Seed(seed);
        MoneyBreakdown zero = MoneyRandomizer::BreakdownMoney(80000, EuroDenominations::All(), {});
        // Seeding again gives both runs the same draws, so any difference would come from the
        // settings.
        Engine::Random::Seed(seed);
        MoneyBreakdown def =
            MoneyRandomizer::BreakdownMoney(80000, EuroDenominations::All(), Settings::Default());
        EXPECT_EQ(zero, def) << seed;
        // Any non-zero chance is a real setting: all-highest takes the largest every time.
        MoneyBreakdown greedy =
            MoneyRandomizer::BreakdownMoney(80000, EuroDenominations::All(), {1.0f, 0.0f, 0.0f});
        EXPECT_EQ(Entries(greedy),
                  (std::vector<std::pair<int, int>>{{10000, 1}, {20000, 1}, {50000, 1}}));
    }
}

TEST(MoneyRandomizer, SalaryWithCommonIsExactAndUsesOnlyEverydayPieces) {
    const auto& common = EuroDenominations::Common();
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        Engine::Random::Seed(seed);
        // This overload takes no table and uses the common one. 80000 is a multiple of 5 cents and
        // can be made without a rest. The largest piece is 5000, so at least 16 pieces are needed,
        // and the total also shows that the limit of a thousand is not reached.
        MoneyBreakdown b = MoneyRandomizer::BreakdownMoney(80000, Settings::Default());
        ASSERT_EQ(b.TotalValueInCents(), 80000) << seed;
        ASSERT_TRUE(b.IsValid());
        for (const auto& e : b.Breakdown()) {
            EXPECT_NE(std::find(common.begin(), common.end(), e.denomination), common.end())
                << seed << ": " << e.denomination.Name();
        }
    }
}

TEST(MoneyRandomizer, CommonDropsTheCentsItCannotMake) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        Engine::Random::Seed(seed);
        // After the common pieces have made 345, the 2 cents left are below the smallest piece and
        // are dropped without an error.
        EXPECT_EQ(MoneyRandomizer::BreakdownMoney(347, Settings::Default()).TotalValueInCents(),
                  345);
        EXPECT_EQ(
            MoneyRandomizer::BreakdownMoney(347, EuroDenominations::All(), Settings::Default())
                .TotalValueInCents(),
            347);
    }
    // An amount too small for the table, zero and a negative amount all give an empty breakdown,
    // not a failure.
    EXPECT_TRUE(MoneyRandomizer::BreakdownMoney(4, Settings::Default()).Breakdown().empty());
    EXPECT_TRUE(MoneyRandomizer::BreakdownMoney(0, Settings::Default()).Breakdown().empty());
    EXPECT_TRUE(MoneyRandomizer::BreakdownMoney(-300, Settings::Default()).Breakdown().empty());
}

TEST(MoneyRandomizer, NeverMoreThanAThousandPieces) {
    // With only 1 cent pieces, the number of pieces equals the number of cents, which makes the
    // limit easy to hit.
    const std::vector<MoneyDenomination> cents{D(1)};
    MoneyBreakdown b = MoneyRandomizer::BreakdownMoney(5000, cents, Settings::Default());
    EXPECT_EQ(b.TotalItems(), 1000);
    // The 4000 cents beyond the limit are left out, so the total can fall short of the amount
    // asked for.
    EXPECT_EQ(b.TotalValueInCents(), 1000);
    // Exactly 1000 pieces are still complete, and 999 stay below the limit.
    EXPECT_EQ(MoneyRandomizer::BreakdownMoney(1000, cents, Settings::Default()).TotalItems(), 1000);
    EXPECT_EQ(MoneyRandomizer::BreakdownMoney(999, cents, Settings::Default()).TotalValueInCents(),
              999);
}

TEST(MoneyRandomizer, DefaultChancesShowInTheMixOverManyDraws) {
    // Seeded, so the figures are fixed; the bands are wide enough for any decent source.
    Engine::Random::Seed(2024);
    std::vector<const MoneyDenomination*> available{&D(5000), &D(2000), &D(1000), &D(500)};
    std::map<int, int> picks;
    for (int i = 0; i < 20000; ++i)
        ++picks[MoneyRandomizer::SelectRandomDenomination(available, Settings::Default())
                    .ValueInCents()];
    // For 20000 draws at 0.7 the standard deviation of the share is about 0.003, so a band of 0.02
    // is roughly six times that.
    EXPECT_NEAR(picks[5000] / 20000.0, 0.7, 0.02);
    EXPECT_NEAR(picks[2000] / 20000.0, 0.2, 0.02);
    EXPECT_NEAR(picks[1000] / 20000.0, 0.1, 0.02);
    // The fourth piece has a chance of 0, so it is never picked while three larger ones fit.
    EXPECT_EQ(picks[500], 0);
}

}  // namespace
