// Months of play without a lost cent: a bot plays the real scenes headless at the fixed step
// with random but seeded choices (exact payments, overpayments with change, underpayments and
// another try, extras skipped and taken, grocery orders of random goods, a question of the
// counting minigame at the practice desk, and now and then the game left to the main menu and
// continued from its save). After every payment it checks that
// the cash is every salary received minus everything spent, to the cent; that the save file
// loads and equals the live state; and that the statistics hold one evaluation per judged
// payment. Resident memory is noted at the end of the second month and at the end.
//
// The number of months comes from EB_SOAK_MONTHS; without it a length for the test suite
// (shorter under the sanitizers, whose LeakSanitizer checks the whole run for leaks at exit).
// scripts/soak.sh runs the long version in a release build, where the memory after the last
// month must be within 1 MB of the memory after the second.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "minigames/QuestionnaireManager.h"
#include "money/SerializableMoneyBreakdown.h"
#include "player/LocalSaveStorage.h"
#include "player/Player.h"
#include "popup/PopupManager.h"
#include "save/SaveManager.h"

namespace GameTest {
namespace {

using PaymentEvents::Type;
using Phase = PaymentEvents::PaymentEventManager::Phase;

// A debug month takes some 5 to 7 s, a month under the sanitizers several times that.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSuiteMonths = 3;
constexpr bool kMeasuresMemory = false;
#elif defined(NDEBUG)
constexpr int kSuiteMonths = 24;
constexpr bool kMeasuresMemory = true;
#else
constexpr int kSuiteMonths = 6;
constexpr bool kMeasuresMemory = false;
#endif

constexpr int kSalary = 80000;

int MonthsToPlay() {
    if (const char* months = std::getenv("EB_SOAK_MONTHS"); months && *months)
        return std::max(1, std::atoi(months));
    return kSuiteMonths;
}

// Resident memory of this process in bytes.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// What a payment of this kind may cost at most (its average and the random spread), for a bot
// that takes an extra only when the month's bills stay payable.
int MostItMayCost(Type kind) {
    switch (kind) {
        case Type::PAY_ELECTRICITY:
            return 7800;
        case Type::PAY_WATER:
            return 3900;
        case Type::PAY_INTERNET:
            return 3500;
        case Type::PAY_RENT:
            return 40000;
        default:
            return 0;
    }
}

int TotalAttempts() {
    const Statistics::Stats& s = *Player::Stats;
    return s.PayElectricityEvaluation.Attempts() + s.PayWaterEvaluation.Attempts() +
           s.PayInternetEvaluation.Attempts() + s.PayRentEvaluation.Attempts() +
           s.DinnerEvaluation.Attempts() + s.FoodOrderEvaluation.Attempts() +
           s.ShoppingEvaluation.Attempts() + s.TravelEvaluation.Attempts();
}

class Soak : public GameScene {
protected:
    Soak() : random(20261224u) { Engine::SetStderrLevel(Engine::LogLevel::Error); }
    ~Soak() override { Engine::SetStderrLevel(Engine::LogLevel::Info); }

    bool Chance(double p) { return std::bernoulli_distribution(p)(random); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    bool EventPopupUp() const {
        auto& popup = *Popup::PopupManager::Instance()->largePopup;
        return popup.leftButton && popup.leftButton->gameObject().ActiveInHierarchy();
    }
    Type TodaysKind() const {
        return Calendar()
            .CurrentMonth()
            .Days[static_cast<std::size_t>(TodayIndex())]
            .PaymentEventType;
    }

    // The bills still to come this month after today, at their dearest.
    int BillsStillToCome() const {
        int total = 0;
        const auto& days = Calendar().CurrentMonth().Days;
        for (std::size_t d = static_cast<std::size_t>(TodayIndex()) + 1; d < days.size(); ++d)
            total += MostItMayCost(days[d].PaymentEventType);
        return total;
    }

    // Random goods on the laptop, then the order; runs until the payment screen is open.
    void OrderGroceries() {
        int cells = 0;
        while (Engine::UI::UiDriver::Find("GroceryItem" + std::to_string(cells)) != nullptr)
            ++cells;
        ASSERT_GT(cells, 0);
        const int presses = 1 + Pick(6);
        for (int i = 0; i < presses; ++i) {
            auto* cell = Engine::UI::UiDriver::Find("GroceryItem" + std::to_string(Pick(cells)));
            ASSERT_TRUE(ui.Click(*cell->Find("PlusButton")));
        }
        ASSERT_TRUE(ui.Click("OrderButton"));
        ++groceryOrders;
    }

    // "Start" on the event popup, then to the open payment screen (through the laptop for a
    // grocery order).
    void StartPayment() {
        const bool groceries = TodaysKind() == Type::SHOPPING_EVENT;
        PressLarge(false);
        if (groceries) {
            ASSERT_TRUE(driver.AdvanceUntil(
                [] { return Engine::UI::UiDriver::IsActiveInHierarchy("OrderButton"); },
                FRAMES_PER_SECOND * 20));
            driver.AdvanceSeconds(1.0);
            OrderGroceries();
            if (HasFatalFailure())
                return;
        }
        ASSERT_TRUE(driver.AdvanceUntil(
            [this] { return Payments().CurrentPhase() == Phase::Open && !LargePopupUp(); },
            FRAMES_PER_SECOND * 30));
        driver.AdvanceSeconds(1.0);
    }

    // Pays the open payment in one of the ways a player does; returns the cost that left
    // the cash.
    int Pay() {
        const int cost = Payments().CostInCents();
        const int cash = Wallet().GetBreakdown().TotalValueInCents();
        if (cash < cost) {  // the game says so and closes the payment unpaid
            PressPay();
            ++insufficient;
            return 0;
        }
        const int way = Pick(3);
        if (way == 2) {  // too little first: the smallest piece, if it is too little
            Money::MoneyPiece* smallest = nullptr;
            for (const auto& held : Wallet().MoneyInWallet())
                if (held &&
                    (smallest == nullptr || held->MoneyDenomination().ValueInCents() <
                                                smallest->MoneyDenomination().ValueInCents()))
                    smallest = held.Get();
            if (smallest != nullptr && smallest->MoneyDenomination().ValueInCents() < cost) {
                DragToZone(*smallest);
                PressPay();
                ++judged;
                EXPECT_EQ(WaitForLargePopup(), Popup::PopupManager::GetUnderpaidInfo().Title);
                PressLarge(true);
                EXPECT_TRUE(
                    driver.AdvanceUntil([this] { return !LargePopupUp(); }, FRAMES_PER_SECOND * 3));
                ++underpayments;
            }
            PayAtLeast(cost);
        } else if (way == 0 && PayExactly(cost)) {
            ++exactPayments;
        } else {
            PayAtLeast(cost + 1);
            ++overpayments;
        }
        if (HasFatalFailure())
            return 0;
        PressPay();
        ++judged;
        return cost;
    }

    // Everything the bot can check after a payment has closed and been saved.
    void CheckBooks() {
        ++paymentsChecked;
        ASSERT_EQ(Cash(), salaries - spent)
            << "month " << Calendar().CurrentMonth().MonthCount << " day " << TodayIndex();
        ASSERT_EQ(TotalAttempts(), judged);

        const auto saved = LocalSaveStorage::Load();
        ASSERT_TRUE(saved) << "the save does not load";
        ASSERT_TRUE(SaveManager::Save);
        ASSERT_EQ(saved->ToJson(), SaveManager::Save->ToJson());
        ASSERT_TRUE(saved->Month);
        EXPECT_EQ(*saved->Month, Calendar().CurrentMonth());
        EXPECT_EQ(saved->CurrentDay, TodayIndex());
        ASSERT_TRUE(saved->MonthEconomics);
        EXPECT_EQ(saved->MonthEconomics->AmountSpentInCents(),
                  Player::LastMonthEconomics.AmountSpentInCents());
        EXPECT_EQ(Money::SerializableMoneyBreakdown::FromJson(saved->SerializableMoneyBreakdown)
                      .ToMoneyBreakdown(),
                  *Player::GetMoneyBreakdown());
        ASSERT_TRUE(saved->Stats);
        EXPECT_EQ(Statistics::ToJson(*saved->Stats), Statistics::ToJson(*Player::Stats));
        EXPECT_EQ(saved->Achievements, Player::AchievementNames);
    }

    // Once a month, while the day's event waits: the practice desk, one question of the
    // counting minigame answered right, and back to the calendar. Practice costs no cash and
    // changes no payment's statistics.
    void PractiseOnce() {
        const int cash = Cash();
        const int month = Calendar().CurrentMonth().MonthCount;
        ASSERT_TRUE(ui.Click("PracticeDeskButton"));
        ASSERT_TRUE(driver.AdvanceUntil(
            [] { return Engine::UI::UiDriver::IsActiveInHierarchy("PracticeLobby"); },
            FRAMES_PER_SECOND * 20));
        driver.AdvanceSeconds(1.0);
        ASSERT_TRUE(ui.Click("CountAmountChoice"));
        driver.AdvanceSeconds(1.2);
        auto* questions = QuestionnaireManager::Instance();
        ASSERT_NE(questions, nullptr);
        const std::string answer =
            "AnswerButton" + std::to_string(questions->CurrentQuestion().correctAnswerIndex);
        for (int tap = 0; tap < 2; ++tap) {  // pick, then confirm
            ASSERT_TRUE(ui.Click(answer));
            driver.AdvanceFrames(2);
        }
        ++minigameAnswers;
        while (!WaitForLargePopup(FRAMES_PER_SECOND * 3).empty())
            PressLarge(true);  // the congratulation, and an achievement it unlocked
        ASSERT_TRUE(ui.Click("CountAmountEndButton"));
        driver.AdvanceFrames(2);
        ASSERT_TRUE(ui.Click("LeavePracticeButton"));
        ASSERT_TRUE(driver.AdvanceUntil(
            [] {
                auto* calendar = Calendar::CalendarManager::Instance();
                return calendar != nullptr && calendar->HasMonth();
            },
            FRAMES_PER_SECOND * 20));
        // The calendar comes back from the save and its marker moves on to the next event.
        ASSERT_FALSE(WaitForLargePopup().empty());
        ASSERT_TRUE(driver.AdvanceUntil([this] { return !Calendar().IsMarkerMoving(); },
                                        FRAMES_PER_SECOND * 20));
        ++practices;
        ASSERT_EQ(Cash(), cash);
        ASSERT_EQ(Calendar().CurrentMonth().MonthCount, month);
        ASSERT_EQ(Player::Stats->CountMoneyEvaluation.Attempts(), minigameAnswers);
        ASSERT_EQ(TotalAttempts(), judged);
    }

    // Leaves to the main menu, forgets the session as a new run would, and continues. The
    // achievements a payment unlocked are acknowledged first (they cover the menu button).
    void QuitAndContinue() {
        driver.AdvanceSeconds(Popup::PopupManager::ANIMATION_DURATION + 0.2);
        while (LargePopupUp() && !EventPopupUp()) {
            ASSERT_FALSE(WaitForLargePopup().empty());
            PressLarge(true);
        }
        if (LargePopupUp())
            return;  // the next day's event is already asking; another time
        const int cash = Cash();
        const int day = TodayIndex();
        const int month = Calendar().CurrentMonth().MonthCount;
        LeaveToMainMenu();
        if (HasFatalFailure())
            return;
        Player::ResetSession();
        ContinueGame();
        if (HasFatalFailure())
            return;
        ++continues;
        ASSERT_EQ(Calendar().CurrentMonth().MonthCount, month);
        ASSERT_EQ(TodayIndex(), day);
        ASSERT_EQ(Cash(), cash);
        ASSERT_EQ(TotalAttempts(), judged);
    }

    std::mt19937 random;
    int salaries = 0, spent = 0, judged = 0;
    int paymentsChecked = 0, exactPayments = 0, overpayments = 0, underpayments = 0;
    int extrasTaken = 0, extrasSkipped = 0, groceryOrders = 0, insufficient = 0, continues = 0;
    int practices = 0, minigameAnswers = 0;
};

TEST_F(Soak, MonthsOfPlayKeepEveryCentTheSaveAndTheStatistics) {
    const int months = MonthsToPlay();
    StartNewGame();
    salaries = kSalary;
    int monthsDone = 0;
    long memoryAfterMonth2 = 0;
    bool quitThisMonth = false;
    bool practisedThisMonth = false;
    for (int guard = 0; monthsDone < months; ++guard) {
        ASSERT_LT(guard, months * 200) << "the bot is going round in circles";
        const std::string title = WaitForLargePopup();
        ASSERT_FALSE(title.empty()) << "no popup came; month " << monthsDone;
        SCOPED_TRACE("month " + std::to_string(monthsDone) + " day " +
                     std::to_string(TodayIndex()) + " after " + std::to_string(practices) +
                     " practices, " + std::to_string(continues) + " continues: " + title);
        if (title == Popup::PopupManager::GetMonthEconomicsInfo().Title) {
            const int count = Calendar().CurrentMonth().MonthCount;
            ++monthsDone;
            if (monthsDone == 2)
                memoryAfterMonth2 = ResidentBytes();
            if (monthsDone == months)
                break;
            PressLarge(true);
            ASSERT_TRUE(driver.AdvanceUntil(
                [&] { return Calendar().CurrentMonth().MonthCount == count + 1; },
                FRAMES_PER_SECOND * 5));
            salaries += kSalary;
            ASSERT_EQ(Cash(), salaries - spent) << "the salary of month " << count + 1;
            quitThisMonth = false;
            practisedThisMonth = false;
            continue;
        }
        if (!EventPopupUp() || TodaysKind() == Type::NO_EVENT) {
            PressLarge(true);  // month start, an achievement
            continue;
        }
        if (!practisedThisMonth && Chance(0.3)) {
            practisedThisMonth = true;
            PractiseOnce();
            ASSERT_FALSE(HasFatalFailure());
            continue;  // the day's event asks again
        }
        const Type kind = TodaysKind();
        if (PaymentEvents::IsOptionalKind(kind) &&
            (Chance(0.4) || Cash() < BillsStillToCome() + 12000)) {
            PressLarge(true);  // skip
            ++extrasSkipped;
            continue;
        }
        if (PaymentEvents::IsOptionalKind(kind))
            ++extrasTaken;
        StartPayment();
        ASSERT_FALSE(HasFatalFailure());
        const int cost = Pay();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(WaitForLargePopup().empty()) << "no answer to the payment";
        PressLarge(true);
        ASSERT_TRUE(
            driver.AdvanceUntil([this] { return !Payments().IsBusy(); }, FRAMES_PER_SECOND * 10));
        spent += cost;
        CheckBooks();
        ASSERT_FALSE(HasFatalFailure());
        if (!quitThisMonth && Chance(0.25)) {
            quitThisMonth = true;
            QuitAndContinue();
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    const long memoryAtEnd = ResidentBytes();

    std::printf(
        "soak: %d months, %d payments checked (%d exact, %d over, %d first too little, %d "
        "without the money), %d extras taken, %d skipped, %d grocery orders, %d continues, "
        "%d practices; "
        "spent %d.%02d EUR of %d.%02d; resident memory %.2f MB after month 2, %.2f MB after "
        "month %d\n",
        monthsDone, paymentsChecked, exactPayments, overpayments, underpayments, insufficient,
        extrasTaken, extrasSkipped, groceryOrders, continues, practices, spent / 100, spent % 100,
        salaries / 100, salaries % 100, memoryAfterMonth2 / 1048576.0, memoryAtEnd / 1048576.0,
        monthsDone);
    RecordProperty("months", monthsDone);
    RecordProperty("payments_checked", paymentsChecked);
    RecordProperty("memory_month_2", std::to_string(memoryAfterMonth2));
    RecordProperty("memory_end", std::to_string(memoryAtEnd));
    EXPECT_GT(exactPayments, 0);
    EXPECT_GT(overpayments, 0);
    if (months >= 3) {
        EXPECT_GT(underpayments, 0);
        EXPECT_GT(extrasTaken, 0);
        EXPECT_GT(continues, 0);
        EXPECT_GT(practices, 0);
    }
    if (kMeasuresMemory && months > 2) {
        EXPECT_LE(memoryAtEnd - memoryAfterMonth2, 1L << 20)
            << "resident memory grew from month 2 to month " << monthsDone;
    }
}

}  // namespace
}  // namespace GameTest
