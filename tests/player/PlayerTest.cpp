/*
 * Checks the static Player state, meaning cash, statistics, achievement names, month sums and
 * history, and the event raised when the cash changes. The tests drive it through cash changes,
 * spendings, session resets, loaded saves and closed months. Many checks compare shared pointers,
 * because it matters whether Player keeps the object it was given, makes a new one or leaves the
 * old one in place. The state is shared by the whole process, so the fixture resets it before and
 * after each test. The MonthEconomics tests need no reset, as they work on objects of their own.
 */
#include "player/Player.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "money/EuroDenominations.h"
#include "money/MoneyBreakdownExtensions.h"

namespace {
using Money::MoneyBreakdown;
using PaymentEvents::Type;

// Builds cash from pairs of value in cents and count: {2000, 2} is two €20 notes, 4000 cents. A
// value that matches no euro denomination adds nothing and reports nothing, so callers must pass
// real ones.
std::shared_ptr<MoneyBreakdown> Cash(std::vector<std::pair<int, int>> valueAndCount) {
    auto breakdown = std::make_shared<MoneyBreakdown>(0);
    for (auto [value, count] : valueAndCount) {
        for (const auto& d : Money::EuroDenominations::All()) {
            if (d.ValueInCents() == value)
                breakdown->AddDenomination(d, count);
        }
    }
    return breakdown;
}

class PlayerTest : public testing::Test {
protected:
    // Resetting here as well as in TearDown keeps these tests independent of whatever ran before
    // them in the same process.
    void SetUp() override { Player::ResetForTests(); }
    void TearDown() override { Player::ResetForTests(); }

    // Records every breakdown the event is raised with.
    void Listen() {
        // The callback captures this fixture while the event is static, so the subscription must
        // not outlive the test.
        Player::OnBreakdownChange.Subscribe(
            [this](std::shared_ptr<MoneyBreakdown> b) { raised.push_back(std::move(b)); });
    }

    // Holding the pointers keeps the breakdowns alive, so tests can check which object was passed
    // and not just its value.
    std::vector<std::shared_ptr<MoneyBreakdown>> raised;
};

TEST_F(PlayerTest, FirstUseState) {
    EXPECT_FALSE(Player::ID.has_value());
    // Cash and statistics exist from the start, so they can be used before any save is loaded;
    // only the ID begins without a value.
    ASSERT_NE(Player::GetMoneyBreakdown(), nullptr);
    EXPECT_EQ(Player::GetMoneyBreakdown()->TotalValueInCents(), 0);
    EXPECT_EQ(Player::LastMonthEconomics, MonthEconomics());
    ASSERT_NE(Player::Stats, nullptr);
    EXPECT_EQ(Statistics::ToJsonText(*Player::Stats), Statistics::ToJsonText(Statistics::Stats{}));
    EXPECT_TRUE(Player::AchievementNames.empty());
    // In euros, unlike the amounts passed to AddSpenting and the history records, which are in
    // cents.
    EXPECT_EQ(Player::SALARY, 800.0f);
}

TEST_F(PlayerTest, ChangeMoneyBreakdownStoresTheObjectItselfAndRaisesWithIt) {
    Listen();
    auto cash = Cash({{2000, 2}});
    Player::ChangeMoneyBreakdown(cash);
    EXPECT_EQ(Player::GetMoneyBreakdown(), cash);  // the same object, not a copy
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], cash);
    // Adds a one-cent coin through the test's own pointer: 2 x 2000 + 1 = 4001. Player sees it
    // because both share the object.
    cash->AddDenomination(Money::EuroDenominations::All().back(), 1);
    EXPECT_EQ(Player::GetMoneyBreakdown()->TotalValueInCents(), 4001);
}

// Raising the event with nobody listening must not fail or keep the cash from being stored.
TEST_F(PlayerTest, ChangeMoneyBreakdownWithoutSubscribersJustStores) {
    auto cash = Cash({{500, 1}});
    Player::ChangeMoneyBreakdown(cash);
    EXPECT_EQ(Player::GetMoneyBreakdown(), cash);
}

TEST_F(PlayerTest, ResetSessionKeepsIdAndRaisesWithTheNewEmptyCash) {
    Player::ID = "acc-1";
    Player::ChangeMoneyBreakdown(Cash({{5000, 3}}));
    Player::AddSpenting(1250, true);
    Player::Stats->AddEvaluation(Type::PAY_RENT, 2);
    Player::AchievementNames = {"First"};
    // This pointer keeps the old statistics alive, so they can still be compared and read after
    // the reset.
    auto oldStats = Player::Stats;
    // Subscribed only after the cash was set up, so the single event counted below comes from the
    // reset.
    Listen();

    Player::ResetSession();

    EXPECT_EQ(Player::ID, "acc-1");
    EXPECT_EQ(Player::GetMoneyBreakdown()->TotalValueInCents(), 0);
    EXPECT_TRUE(Player::GetMoneyBreakdown()->Breakdown().empty());
    EXPECT_EQ(Player::LastMonthEconomics, MonthEconomics());
    // The session gets a new statistics object. Whoever still holds the old one keeps its results,
    // but no longer sees new ones.
    EXPECT_NE(Player::Stats, oldStats);
    EXPECT_EQ(Player::Stats->PayRentEvaluation.Attempts(), 0);
    EXPECT_EQ(Player::Stats->TotalSpendingsInEuro, 0.0f);
    EXPECT_EQ(oldStats->PayRentEvaluation.Attempts(), 1);  // the old object is not cleared
    EXPECT_TRUE(Player::AchievementNames.empty());
    ASSERT_EQ(raised.size(), 1u);
    // Listeners receive the very object that Player now holds.
    EXPECT_EQ(raised[0], Player::GetMoneyBreakdown());
    EXPECT_EQ(raised[0]->TotalValueInEuros(), 0.0f);
}

TEST_F(PlayerTest, AddSpentingBooksTheMonthAndTheStatistics) {
    // A starting value shows that spendings are added to the total: 100 + 12.50 + 5 = 117.50.
    // These amounts are exact in binary, so comparing floats for equality works.
    Player::Stats->TotalSpendingsInEuro = 100.0f;
    Player::AddSpenting(1250, true);
    Player::AddSpenting(500, false);
    EXPECT_EQ(Player::LastMonthEconomics.GetAmountSpent(), 17.5f);
    EXPECT_EQ(Player::LastMonthEconomics.GetOptionalSpending(), 12.5f);
    // Obligatory spending is what remains of the total without the optional part: 17.50 - 12.50 =
    // 5.
    EXPECT_EQ(Player::LastMonthEconomics.GetObligatorySpending(), 5.0f);
    EXPECT_EQ(Player::Stats->TotalSpendingsInEuro, 117.5f);
}

TEST_F(PlayerTest, LoadSaveMissingChangesNothing) {
    Player::ID = "acc";
    auto cash = Cash({{200, 1}});
    Player::ChangeMoneyBreakdown(cash);
    Player::AchievementNames = {"A"};
    auto stats = Player::Stats;
    // Subscribed after the cash change above, so raised stays empty unless LoadSave raises the
    // event.
    Listen();
    Player::LoadSave(std::shared_ptr<Save>());
    Player::LoadSave(static_cast<const Save*>(nullptr));
    EXPECT_EQ(Player::GetMoneyBreakdown(), cash);
    EXPECT_EQ(Player::Stats, stats);
    EXPECT_EQ(Player::AchievementNames, std::vector<std::string>{"A"});
    EXPECT_EQ(Player::ID, "acc");
    EXPECT_TRUE(raised.empty());
}

TEST_F(PlayerTest, LoadSaveTakesCashStatsAndAchievementsWithoutRaising) {
    Player::ID = "acc";
    // Booked before loading, so the current month differs from the 999 cents in the save and the
    // check below can tell which one was kept.
    Player::AddSpenting(300, false);
    Listen();
    auto save = std::make_shared<Save>();
    save->SerializableMoneyBreakdown =
        Money::MoneyBreakdownExtensions::ToJson(*Cash({{50, 3}, {2000, 2}}));
    save->Stats = std::make_shared<Statistics::Stats>();
    save->Stats->AddEvaluation(Type::DINNER_EVENT, 1);
    save->Achievements = {"One", "Two"};
    save->MonthEconomics = MonthEconomics(999, 1);

    Player::LoadSave(save);

    // Compares contents, not pointers: the cash is rebuilt from the save's text into another
    // object.
    EXPECT_EQ(*Player::GetMoneyBreakdown(), *Cash({{50, 3}, {2000, 2}}));
    EXPECT_EQ(Player::Stats, save->Stats);  // the save's own object: later results reach it
    Player::Stats->AddEvaluation(Type::PAY_RENT, 2);
    EXPECT_EQ(save->Stats->PayRentEvaluation.Attempts(), 1);
    EXPECT_EQ(Player::AchievementNames, (std::vector<std::string>{"One", "Two"}));
    Player::AchievementNames.push_back("Three");  // a list of its own
    EXPECT_EQ(save->Achievements.size(), 2u);
    EXPECT_EQ(Player::ID, "acc");
    // The save's month sums are not taken over by LoadSave; a caller that needs them has to set
    // them itself.
    EXPECT_EQ(Player::LastMonthEconomics, MonthEconomics(300, 0));
    EXPECT_TRUE(raised.empty());
}

// An empty cash text means there is no cash to restore, so the current cash stays. This differs
// from unreadable text, which throws.
TEST_F(PlayerTest, LoadSaveWithEmptyCashTextKeepsCashButReplacesTheRest) {
    auto cash = Cash({{1000, 1}});
    Player::ChangeMoneyBreakdown(cash);
    Player::Stats->AddEvaluation(Type::PAY_WATER, 2);
    Player::AchievementNames = {"Old"};
    auto oldStats = Player::Stats;

    Save save;  // no cash text, no statistics, no achievements
    Player::LoadSave(&save);

    EXPECT_EQ(Player::GetMoneyBreakdown(), cash);
    // The save carries no statistics, yet Player gets a fresh object, so code that uses Stats
    // after loading does not meet a null.
    EXPECT_NE(Player::Stats, nullptr);
    EXPECT_NE(Player::Stats, oldStats);
    EXPECT_EQ(Player::Stats->PayWaterEvaluation.Attempts(), 0);
    EXPECT_TRUE(Player::AchievementNames.empty());
}

TEST_F(PlayerTest, LoadSaveWithUnreadableCashTextChangesNothing) {
    auto cash = Cash({{1000, 1}});
    Player::ChangeMoneyBreakdown(cash);
    auto stats = Player::Stats;
    Save save;
    save.SerializableMoneyBreakdown = "{not json";
    save.Stats = std::make_shared<Statistics::Stats>();
    save.Achievements = {"X"};
    // The cash text has to be read before anything is assigned. If statistics or achievements were
    // replaced first, the exception would leave Player with half of the save.
    EXPECT_ANY_THROW(Player::LoadSave(&save));
    EXPECT_EQ(Player::GetMoneyBreakdown(), cash);
    EXPECT_EQ(Player::Stats, stats);
    EXPECT_TRUE(Player::AchievementNames.empty());
}

TEST(MonthEconomicsTest, SumsAndEuroFigures) {
    struct Step {
        int amount;
        bool optional;
    };
    // The steps are booked in order; the other fields are the expected sums, first in cents, then
    // in euros.
    struct Case {
        std::vector<Step> steps;
        int spent, optional;
        float euros, optionalEuros, obligatoryEuros;
    };
    for (const Case& c : std::vector<Case>{
             {{}, 0, 0, 0.0f, 0.0f, 0.0f},
             {{{1250, true}, {500, false}}, 1750, 1250, 17.5f, 12.5f, 5.0f},
             {{{1, false}, {2, true}}, 3, 2, 0.03f, 0.02f, 0.01f},
             {{{80000, false}}, 80000, 0, 800.0f, 0.0f, 800.0f},
             // A damaged save's sums stop at the limit instead of overflowing.
             {{{2147483647, true}, {10, true}},
              2147483647,
              2147483647,
              21474836.47f,
              21474836.47f,
              0.0f},
         }) {
        // A new object per case, so no sums carry over from the previous one.
        MonthEconomics economics;
        for (const Step& s : c.steps) economics.AddSpenting(s.amount, s.optional);
        EXPECT_EQ(economics.AmountSpentInCents(), c.spent);
        EXPECT_EQ(economics.OptionalSpendingInCents(), c.optional);
        EXPECT_EQ(economics.GetAmountSpent(), c.euros);
        EXPECT_EQ(economics.GetOptionalSpending(), c.optionalEuros);
        EXPECT_EQ(economics.GetObligatorySpending(), c.obligatoryEuros);
    }
}

TEST(MonthEconomicsTest, ObligatoryOfFarApartSumsDoesNotOverflow) {
    // Written as a subtraction because 2147483648 does not fit an int literal. The sums lie
    // 2147483647 - (-2147483648) = 4294967295 cents apart, more than an int can hold, so the
    // difference needs a wider type.
    MonthEconomics economics(2147483647, -2147483647 - 1);
    EXPECT_EQ(economics.GetObligatorySpending(), 4294967295.0f / 100.0f);
}

}  // namespace

namespace {

TEST_F(PlayerTest, AMonthsEndBooksTheUnspentSalaryOnceAndNothingWhenOverspent) {
    Player::AddSpenting(71234, false);
    // 71234 + 20000 = 91234 cents against a salary of 80000. The overspent month adds 0 to the
    // savings, not a negative amount, but it is still closed and recorded.
    Player::AddSpenting(20000, true);  // 912.34 € in all: more than the salary
    EXPECT_TRUE(Player::CloseMonth(0));
    EXPECT_EQ(Player::Stats->TotalSavingsPerMonth, 0);

    // Starts the second month with empty sums; otherwise the first month's spendings would count
    // again.
    Player::LastMonthEconomics = MonthEconomics();
    // 80000 - 61199 = 18801 cents are left, and the statistics count only the 188 whole euros.
    Player::AddSpenting(61199, false);  // 188.01 € left: 188 whole euros saved
    EXPECT_TRUE(Player::CloseMonth(1));
    EXPECT_EQ(Player::Stats->TotalSavingsPerMonth, 188);
    // The summary shown again for a game continued on its last day counts nothing twice.
    EXPECT_FALSE(Player::CloseMonth(1));
    EXPECT_EQ(Player::Stats->TotalSavingsPerMonth, 188);
    // The repeated close added no second record for month 1.
    ASSERT_EQ(Player::History.Months.size(), 2u);
    EXPECT_EQ(Player::History.Months[0],
              (Statistics::MonthRecord{0, 80000, 91234, 20000}));
    // The record keeps the exact cents, where the savings statistic dropped the last one.
    EXPECT_EQ(Player::History.Months[1].SavedInCents(), 18801);

    Player::ResetSession();
    EXPECT_TRUE(Player::History.Months.empty());
}

}  // namespace
