/*
 * Tests the manager that turns euro amounts into random sets of bills and coins. An amount in
 * euros may first be raised by a threshold, then becomes whole cents, is refused if that is not
 * above zero, and is finally broken down with the common or the full table under the manager's
 * chances. The exact variant takes cents and must hand out the full amount. The remaining tests
 * cover range checks on edited settings and the global instance, which managers set when
 * constructed and clear when destroyed.
 */
#include "money/MoneyManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MoneyTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using Engine::LogCapture;
using Engine::LogLevel;
using Money::MoneyManager;
using Settings = Money::MoneyRandomizer::RandomizerSettings;

namespace {

TEST(MoneyManager, EurosBecomeCentsWithHalvesToEven) {
    // The small cases depend on single-precision multiplication: 0.015f is stored slightly below
    // 0.015 and 0.025f slightly above 0.025, but their products with 100 round to exactly 1.5 and
    // 2.5. In double precision they would come out as 1 and 3. NaN becomes 0, and amounts beyond
    // the int range stop at its limits.
    const struct {
        float euros;
        int cents;
    } cases[] = {
        {0.004f, 0},
        {0.005f, 0},  // 0.5 cents goes to the even 0
        {0.015f, 2},  // 1.5 goes to 2
        {0.025f, 2},  // 2.5 goes to 2
        {0.125f, 12},
        {0.135f, 14},
        {3.47f, 347},
        {800.0f, 80000},
        {-1.0f, -100},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e12f, std::numeric_limits<int>::max()},
        {-1e12f, std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(MoneyManager::EurosToCents(c.euros), c.cents) << c.euros;
}

class MoneyManagerBreakdown : public ::testing::Test {
protected:
    MoneyManager manager;
    LogCapture log;
};

TEST_F(MoneyManagerBreakdown, AmountsBelowOneCentGiveNothingAndAWarning) {
    // 0.005 is positive but rounds to 0 cents, so it is refused like zero and negative amounts.
    // The test is on the cents, not on the euros.
    for (float euros : {0.004f, 0.005f, 0.0f, -3.0f}) {
        // Clearing the log for each amount ensures that the warning found belongs to this call.
        log.Clear();
        EXPECT_EQ(manager.GenerateRandomBreakdown(euros, false), nullptr) << euros;
        EXPECT_TRUE(log.Has(LogLevel::Warning, "Amount must be greater than 0")) << euros;
    }
    log.Clear();
    // The full table is needed here, since the smallest common piece is 5 cents and could not make
    // 2.
    manager.useCommonDenominations = false;
    auto twoCents = manager.GenerateRandomBreakdown(0.015f, false);
    ASSERT_NE(twoCents, nullptr);
    EXPECT_EQ(twoCents->TotalValueInCents(), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(MoneyManagerBreakdown, TheTableFollowsUseCommonDenominations) {
    // The total must not depend on the draws, so several seeds are tried. Every common piece is a
    // multiple of 5 cents, so 347 always ends at 345 with 2 cents dropped, while the full table
    // reaches 347.
    for (std::uint32_t seed : {3u, 4u, 5u}) {
        Engine::Random::Seed(seed);
        manager.useCommonDenominations = true;
        EXPECT_EQ(manager.GenerateRandomBreakdown(3.47f, false)->TotalValueInCents(), 345);
        manager.useCommonDenominations = false;
        EXPECT_EQ(manager.GenerateRandomBreakdown(3.47f, false)->TotalValueInCents(), 347);
    }
    // Common: a 2 cent amount is above zero but cannot be made, giving an empty breakdown.
    manager.useCommonDenominations = true;
    auto empty = manager.GenerateRandomBreakdown(0.02f, false);
    // Callers have to tell two results apart: a null pointer for an amount that was refused, and
    // an empty breakdown for one that no piece fits.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Breakdown().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(MoneyManagerBreakdown, ThresholdsRaiseAmountsInsideTheirBracket) {
    manager.useCommonDenominations = false;
    // A threshold pairs the lower end of a bracket with the value that amounts inside it are
    // raised to.
    manager.thresholds = {{4.5f, 5.0f}};
    // The lower end is inclusive, so 4.5 becomes 5.00. 4.4 lies below the bracket and 6.0 above
    // it, so both keep their value, as does 4.7 when thresholds are switched off.
    const struct {
        float euros;
        bool useThreshold;
        int cents;
    } cases[] = {
        {4.7f, true, 500}, {4.5f, true, 500},  {5.0f, true, 500},
        {4.4f, true, 440}, {4.7f, false, 470}, {6.0f, true, 600},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager.GenerateRandomBreakdown(c.euros, c.useThreshold)->TotalValueInCents(),
                  c.cents)
            << c.euros << " " << c.useThreshold;
    }
    // Tried in order: the first bracket that matches wins, even if a later one is tighter.
    manager.thresholds = {{4.0f, 6.0f}, {4.5f, 5.0f}};
    // 4.7 fits both brackets, and 6.00 comes from the one listed first. The order of the list is
    // therefore part of the configuration.
    EXPECT_EQ(manager.GenerateRandomBreakdown(4.7f, true)->TotalValueInCents(), 600);
    // A bracket can lift an amount that would otherwise be refused.
    manager.thresholds = {{0.0f, 1.0f}};
    // 0.001 euros would round to 0 cents and be refused. It gives 100 because the threshold is
    // applied before the check for zero.
    EXPECT_EQ(manager.GenerateRandomBreakdown(0.001f, true)->TotalValueInCents(), 100);
}

TEST_F(MoneyManagerBreakdown, UsesTheManagersSettings) {
    manager.useCommonDenominations = false;
    manager.SetRandomizerSettings({1.0f, 0.0f, 0.0f});  // always the largest that fits
    // Taking the largest piece that fits uses each of the fifteen once: 500 + 200 + 100 + 50 + 20
    // + 10 + 5 + 2 + 1 makes 888 euros, and 50 + 20 + 10 + 5 + 2 + 1 makes the 88 cents. Entries
    // come out in ascending value.
    auto b = manager.GenerateRandomBreakdown(888.88f, false);
    EXPECT_EQ(MoneyTest::Entries(*b), (std::vector<std::pair<int, int>>{{1, 1},
                                                                        {2, 1},
                                                                        {5, 1},
                                                                        {10, 1},
                                                                        {20, 1},
                                                                        {50, 1},
                                                                        {100, 1},
                                                                        {200, 1},
                                                                        {500, 1},
                                                                        {1000, 1},
                                                                        {2000, 1},
                                                                        {5000, 1},
                                                                        {10000, 1},
                                                                        {20000, 1},
                                                                        {50000, 1}}));
}

TEST_F(MoneyManagerBreakdown, MoneyHandedOutIsWorthTheAmountToTheCent) {
    // Change of a grocery total: the common table stops at 5 cents, the smallest coins make
    // up the rest, and only they are added.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        Engine::Random::Seed(seed);
        // The amounts 1 to 4 lie below the smallest common piece, so they are made of small coins
        // alone. 532 leaves 2 cents after the common pieces, and 9 leaves at least 4.
        for (int cents : {532, 1, 2, 3, 4, 9, 347, 1999, 80000}) {
            auto b = manager.GenerateExactBreakdown(cents);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->TotalValueInCents(), cents) << cents;
            // At most 4 cents can remain, and 4 is 2 + 2 while 3 is 2 + 1. More than two 2 cent
            // coins or one 1 cent coin would mean that the rest was not made with the fewest
            // coins.
            EXPECT_LE(b->GetCount(MoneyTest::D(2)), 2) << cents;
            EXPECT_LE(b->GetCount(MoneyTest::D(1)), 1) << cents;
        }
    }
    log.Clear();
    EXPECT_EQ(manager.GenerateExactBreakdown(0), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Amount must be greater than 0"));
}

TEST(MoneyManager, SetRandomizerSettingsIsNotRangeChecked) {
    MoneyManager manager;
    // 1.0 is above the 0.9 that Validate allows for the highest chance, but the setter keeps it.
    // This is what lets other tests force the largest piece every time.
    manager.SetRandomizerSettings({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(manager.randomizerSettings, (Settings{1.0f, 0.0f, 0.0f}));
}

TEST(MoneyManager, ValidateHoldsEditedSettingsInRange) {
    // Each chance is first limited to its own range: 0.4 to 0.9, 0.1 to 0.4 and 0.05 to 0.3. Only
    // a sum above 1 is then scaled down, so 1.0, 0.5, 0.5 becomes 0.9, 0.4, 0.3 and is divided by
    // 1.6. The zeros rise to their minimums, which add up to 0.55 and are not scaled up.
    const struct {
        Settings in;
        Settings out;
    } cases[] = {
        {{0.7f, 0.2f, 0.1f}, {0.7f, 0.2f, 0.1f}},  // defaults add up to exactly 1 in float
        {{0.0f, 0.0f, 0.0f}, {0.4f, 0.1f, 0.05f}},
        {{0.5f, 0.2f, 0.1f}, {0.5f, 0.2f, 0.1f}},  // below 1: left as they are
        {{1.0f, 0.5f, 0.5f}, {0.9f / 1.6f, 0.4f / 1.6f, 0.3f / 1.6f}},
        {{0.8f, 0.3f, 0.2f}, {0.8f / 1.3f, 0.3f / 1.3f, 0.2f / 1.3f}},
    };
    for (const auto& c : cases) {
        MoneyManager manager;
        manager.randomizerSettings = c.in;
        manager.Validate();
        const auto& s = manager.randomizerSettings;
        EXPECT_NEAR(s.highestChance, c.out.highestChance, 1e-6f);
        EXPECT_NEAR(s.secondChance, c.out.secondChance, 1e-6f);
        EXPECT_NEAR(s.thirdChance, c.out.thirdChance, 1e-6f);
        // The tolerance allows for rounding in the three divisions.
        EXPECT_LE(s.highestChance + s.secondChance + s.thirdChance, 1.0f + 1e-6f);
    }
    MoneyManager manager;
    manager.euroAmount = -5.0f;
    manager.Validate();
    EXPECT_EQ(manager.euroAmount, 0.0f);
    manager.euroAmount = 12.5f;
    manager.Validate();
    EXPECT_EQ(manager.euroAmount, 12.5f);
}

TEST(MoneyManager, InstanceIsTheManagerRegisteredLastAndAbsentOnceDestroyed) {
    auto first = std::make_unique<MoneyManager>();
    EXPECT_EQ(MoneyManager::Instance(), first.get());
    {
        MoneyManager second;
        EXPECT_EQ(MoneyManager::Instance(), &second);
    }
    // Destroying the registered manager does not bring back the earlier one, although it still
    // exists. It has to be registered again by hand.
    EXPECT_EQ(MoneyManager::Instance(), nullptr);
    MoneyManager::SetInstance(first.get());
    EXPECT_EQ(MoneyManager::Instance(), first.get());
    first.reset();
    EXPECT_EQ(MoneyManager::Instance(), nullptr);
}

TEST(MoneyManager, StartsWithTheDocumentedDefaults) {
    MoneyManager manager;
    EXPECT_EQ(manager.euroAmount, 75.0f);
    EXPECT_TRUE(manager.useCommonDenominations);
    EXPECT_EQ(manager.randomizerSettings, Settings::Default());
    EXPECT_TRUE(manager.thresholds.empty());
}

}  // namespace
