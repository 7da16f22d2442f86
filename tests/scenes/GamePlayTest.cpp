// A new offline game played through the real scenes: the first month, the payments at the
// door, the grocery order on the laptop, the month summary and the next month, and a game
// left to the main menu and continued from its save.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "GameFixture.h"
#include "calendar_scene/CalendarManager.h"
#include "engine/core/Culture.h"
#include "engine/ui/Text.h"
#include "money/SerializableMoneyBreakdown.h"
#include "payment_flow/PaymentExplanation.h"
#include "player/LocalSaveStorage.h"
#include "player/Player.h"
#include "popup/PopupManager.h"

namespace GameTest {
namespace {

using Engine::UI::UiDriver;
using PaymentEvents::Type;
using Phase = PaymentEvents::PaymentEventManager::Phase;

// Compares each axis on its own within a thousandth, since a moving transform may not land on the
// exact float.
bool Near(Engine::Vector3 a, Engine::Vector3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f &&
           std::abs(a.z - b.z) < 1e-3f;
}

// Searches by the action type each evaluation reports. A type without an evaluation, such as
// NO_EVENT, throws, which gtest reports as a failed test.
const Statistics::EventEvaluation& EvaluationOf(Type type) {
    const Statistics::Stats& s = *Player::Stats;
    const Statistics::EventEvaluation* all[] = {&s.PayElectricityEvaluation, &s.PayWaterEvaluation,
                                                &s.PayInternetEvaluation,    &s.PayRentEvaluation,
                                                &s.DinnerEvaluation,         &s.FoodOrderEvaluation,
                                                &s.ShoppingEvaluation,       &s.TravelEvaluation};
    for (const auto* e : all)
        if (e->ActionType() == type)
            return *e;
    throw std::invalid_argument("no evaluation of that kind");
}

// Sums all eight evaluations, so a test can show that nothing was judged without knowing which
// kind of event was up.
int TotalAttempts() {
    const Statistics::Stats& s = *Player::Stats;
    return s.PayElectricityEvaluation.Attempts() + s.PayWaterEvaluation.Attempts() +
           s.PayInternetEvaluation.Attempts() + s.PayRentEvaluation.Attempts() +
           s.DinnerEvaluation.Attempts() + s.FoodOrderEvaluation.Attempts() +
           s.ShoppingEvaluation.Attempts() + s.TravelEvaluation.Attempts();
}

// Looks for the text anywhere inside a single content line; text split over two lines is not
// found. The large popup must exist.
bool ContentHas(const std::string& text) {
    for (const auto& item : Popup::PopupManager::Instance()->largePopup->popupCreateInfo().Content)
        if (item.Text.find(text) != std::string::npos)
            return true;
    return false;
}

class GamePlay : public GameScene {
protected:
    // New game, "Continue" on the month-start message, and on to the first event's popup.
    void BeginFirstMonth() {
        StartNewGame();
        ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
        PressLarge(true);
        // The marker has glided to the first event day by now, and that event's popup is left open
        // for the caller.
        ASSERT_FALSE(WaitForLargePopup().empty());
    }
};

TEST_F(GamePlay, NewGameBeginsOnMondayAndTheFirstExactPaymentIsBookedAndSaved) {
    StartNewGame();
    const Calendar::Month& month = Calendar().CurrentMonth();
    EXPECT_EQ(month.MonthCount, 0);
    EXPECT_EQ(month.Days.size(), 31u);
    EXPECT_EQ(month.FirstDay.Name, "Monday");
    // The first salary is 800.00 €, counted in cents like every amount in these tests.
    EXPECT_EQ(Cash(), 80000);
    EXPECT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    // The marker waits for "Continue".
    driver.AdvanceSeconds(3.0);
    EXPECT_EQ(TodayIndex(), 0);
    EXPECT_FALSE(Calendar().IsMarkerMoving());

    // Worked out before the click, so that the glide can be measured against it.
    const int eventDay = NextEventAfter(0);
    // Does not wait for the popup to shrink: that takes over a second, and the marker's first
    // frames would be missed.
    PressLarge(true, false);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return Calendar().IsMarkerMoving(); }, 4));
    int glide = 0;
    // The cap of 40 seconds ends the loop if the marker never stops; the bounds below then fail.
    while (Calendar().IsMarkerMoving() && glide < 64 * 40) {
        driver.AdvanceFrame();
        ++glide;
    }
    // Half a second a day, plus at most a frame a step.
    EXPECT_GE(glide, eventDay * 32);
    // For an event on index 3 the glide must take 96 to 100 frames: 3 * 32 at least, 3 * 33 + 1 at
    // most.
    EXPECT_LE(glide, eventDay * 33 + 1);
    EXPECT_EQ(TodayIndex(), eventDay);
    EXPECT_TRUE(
        Near(MarkerPosition(), Calendar().dayContainers[eventDay]->transform().GetPosition()));
    ASSERT_FALSE(WaitForLargePopup().empty());
    const Type kind = month.Days[eventDay].PaymentEventType;

    // "Start": the camera travels four seconds to the door.
    PressLarge(false, false);
    const Engine::Vector3 door = PlacePosition("DoorPlace");
    int travel = 0;
    // Counts frames until the camera arrives. Near already accepts a position a thousandth away,
    // so arrival can be seen slightly before the move ends; the window is 252 to 258 frames.
    while (!Near(CameraPosition(), door) && travel < 64 * 10) {
        driver.AdvanceFrame();
        ++travel;
    }
    EXPECT_GE(travel, 4 * 64 - 4);
    EXPECT_LE(travel, 4 * 64 + 2);
    // The screen comes in with the whole cash in the wallet and no pay button yet.
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] { return Wallet().GetBreakdown().TotalValueInCents() == 80000; }, 64 * 10));
    EXPECT_EQ(Zone().GetTotalValueInCents(), 0);
    EXPECT_EQ(Wallet().GetBreakdown(), *Player::GetMoneyBreakdown());
    int wait = 0;
    // The pay button follows about six seconds after the wallet is filled: 383 to 386 frames are
    // accepted.
    while (!Payments().payButton->gameObject().ActiveInHierarchy() && wait < 64 * 10) {
        driver.AdvanceFrame();
        ++wait;
    }
    EXPECT_GE(wait, 6 * 64 - 1);
    EXPECT_LE(wait, 6 * 64 + 2);
    ASSERT_EQ(Payments().CurrentPhase(), Phase::Open);
    driver.AdvanceSeconds(1.0);  // the fade of the screen's arrival is over

    const int cost = Payments().CostInCents();
    ASSERT_TRUE(PayExactly(cost)) << "the salary cannot make " << cost << " cents exactly";
    // Throws away the sounds of the drags, so the list taken after paying holds just what the
    // payment played.
    TakeSounds();
    PressPay();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetPerfectPaymentInfo().Title);
    EXPECT_TRUE(ContentHas("You made a perfect payment!"));
    const auto sounds = TakeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sfx_perfect"), sounds.end());
    EXPECT_EQ(EvaluationOf(kind).Attempts(), 1);
    // An exact payment scores 2, an overpayment 1 and an underpayment 0, as this and the next two
    // tests show.
    EXPECT_EQ(EvaluationOf(kind).TotalScore(), 2);
    EXPECT_EQ(Player::Stats->PerfectPayments, 1);
    EXPECT_EQ(Player::LastMonthEconomics.AmountSpentInCents(), cost);
    // The budget panel beside the calendar shows the booking at once.
    driver.AdvanceFrame();
    // Built with the current culture, so the decimal sign matches what the panel prints.
    const std::string amount = Engine::Culture::Current().FormatFixed(cost / 100.0, 2) + "€";
    // The panel keeps optional and obligatory spending in separate lines, so the expected line
    // depends on the kind of event drawn.
    const auto booked = UiDriver::TextOf(PaymentEvents::IsOptionalKind(kind) ? "Extras" : "Bills");
    ASSERT_TRUE(booked.has_value());
    EXPECT_NE(booked->find(amount), std::string::npos) << *booked;
    const auto left = UiDriver::TextOf("Left");
    ASSERT_TRUE(left.has_value());
    EXPECT_NE(left->find(Engine::Culture::Current().FormatFixed((80000 - cost) / 100.0, 2)),
              std::string::npos)
        << *left;

    // "Continue": back to the calendar, and the offline file holds the new state.
    PressLarge(true);
    const Engine::Vector3 wall = PlacePosition("CalendarPlace");
    // The return is judged by the camera's place, which also gives the save time to be written
    // before it is read below.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return Near(CameraPosition(), wall); }, 64 * 20));
    EXPECT_EQ(Cash(), 80000 - cost);
    // Reads the file rather than the player's statics, so the checks below prove what a later
    // Continue would find.
    auto save = LocalSaveStorage::Load();
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->Month.has_value());
    EXPECT_EQ(save->Month->MonthCount, 0);
    // The saved day is the index of the paid event, not of the day after it.
    EXPECT_EQ(save->CurrentDay, eventDay);
    ASSERT_TRUE(save->MonthEconomics.has_value());
    EXPECT_EQ(save->MonthEconomics->AmountSpentInCents(), cost);
    // The money is stored as JSON, so it is turned back into a breakdown before its total is
    // compared.
    EXPECT_EQ(Money::SerializableMoneyBreakdown::FromJson(save->SerializableMoneyBreakdown)
                  .ToMoneyBreakdown()
                  .TotalValueInCents(),
              80000 - cost);
    ASSERT_NE(save->Stats, nullptr);
    EXPECT_EQ(save->Stats->PerfectPayments, 1);
}

TEST_F(GamePlay, AnOverpaymentBringsTheChangeBackAsPiecesInTheWallet) {
    BeginFirstMonth();
    StartEventAndWaitForPay();
    const int cost = Payments().CostInCents();
    // One cent more than the price rules out an exact payment, whichever pieces the wallet holds.
    PayAtLeast(cost + 1);
    const int paid = Zone().GetTotalValueInCents();
    ASSERT_GT(paid, cost);
    TakeSounds();
    PressPay();
    ASSERT_FALSE(WaitForLargePopup().empty());
    EXPECT_TRUE(ContentHas("You paid enough money!"));
    const auto sounds = TakeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sfx_correct"), sounds.end());
    // Checked while the result popup is still open: the paid pieces have left the zone and the
    // change is already in the wallet.
    EXPECT_EQ(Zone().GetTotalValueInCents(), 0);
    EXPECT_EQ(Wallet().GetBreakdown().TotalValueInCents(), 80000 - cost);
    int pieces = 0;
    const Money::MoneyBreakdown content = Wallet().GetBreakdown();
    for (const auto& entry : content.Breakdown()) pieces += entry.count;
    // The breakdown counts notes and coins by value, the list holds the piece objects. Equal
    // numbers show that each counted coin has a piece and no spent piece has stayed behind.
    EXPECT_EQ(static_cast<int>(Wallet().MoneyInWallet().size()), pieces);
    const Type kind = Calendar().CurrentMonth().Days[TodayIndex()].PaymentEventType;
    EXPECT_EQ(EvaluationOf(kind).TotalScore(), 1);
    PressLarge(true);
    // The click already waited for the popup to shrink, so one more second must be enough for the
    // payment to close.
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !Payments().IsBusy(); }, 64));
    EXPECT_EQ(Cash(), 80000 - cost);
}

TEST_F(GamePlay, AnUnderpaymentLeavesTheMoneyInTheZoneForAnotherTry) {
    BeginFirstMonth();
    StartEventAndWaitForPay();
    const int cost = Payments().CostInCents();
    // The smallest piece pays too little.
    Money::MoneyPiece* smallest = nullptr;
    // The strict comparison keeps the first of equal pieces, which does not matter here because
    // only the value counts.
    for (const auto& held : Wallet().MoneyInWallet())
        if (held && (smallest == nullptr || held->MoneyDenomination().ValueInCents() <
                                                smallest->MoneyDenomination().ValueInCents()))
            smallest = held.Get();
    ASSERT_NE(smallest, nullptr);
    // The test makes sense only if one piece is too little, so this is required before anything is
    // dragged.
    ASSERT_LT(smallest->MoneyDenomination().ValueInCents(), cost);
    DragToZone(*smallest);
    const int laid = Zone().GetTotalValueInCents();
    // Clears the sound log, so the loop below judges what was played from the press on the pay
    // button.
    TakeSounds();
    PressPay();
    EXPECT_EQ(WaitForLargePopup(), Popup::PopupManager::GetUnderpaidInfo().Title);
    // No result sound for an underpayment.
    for (const std::string& sound : TakeSounds()) EXPECT_EQ(sound, "sfx_pick");
    EXPECT_EQ(Zone().GetTotalValueInCents(), laid);
    // The payment stays open after the underpayment, which is what allows the second try without
    // starting the event again.
    EXPECT_EQ(Payments().CurrentPhase(), Phase::Open);
    PressLarge(true);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !LargePopupUp(); }, 64 * 3));

    // Another try with the rest.
    PayAtLeast(cost);
    PressPay();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetPerfectPaymentInfo().Title);
    const Type kind = Calendar().CurrentMonth().Days[TodayIndex()].PaymentEventType;
    // The failed try counts as an attempt, and the first entry of the action list is that try with
    // a score of 0.
    EXPECT_EQ(EvaluationOf(kind).Attempts(), 2);
    EXPECT_EQ(EvaluationOf(kind).Actions().front().Evaluation, 0);
}

TEST_F(GamePlay, AnOptionalEventCanBeSkipped) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    // Stops at the first optional event of whatever kind, where AdvanceToEvent would need one
    // particular kind. The bound keeps a month without one from looping forever.
    for (int guard = 0; guard < 40; ++guard) {
        ASSERT_FALSE(WaitForLargePopup().empty());
        if (PaymentEvents::IsOptionalKind(
                Calendar().CurrentMonth().Days[TodayIndex()].PaymentEventType))
            break;
        HandleEventPopup();
        ASSERT_FALSE(HasFatalFailure());
    }
    // Taken before the skip, since the marker moves on at once and the day index with it.
    const int day = TodayIndex();
    const int attempts = TotalAttempts();
    const int cash = Cash();
    const Engine::Vector3 wall = PlacePosition("CalendarPlace");
    const int next = NextEventAfter(day);
    // Returns right after the click, so that the marker can be caught starting to move.
    PressLarge(true, false);  // "Skip"
    ASSERT_TRUE(driver.AdvanceUntil([this] { return Calendar().IsMarkerMoving(); }, 64 * 2));
    // Skipping must start no payment and no camera trip, so both are checked while the marker is
    // already moving.
    EXPECT_FALSE(Payments().IsBusy());
    EXPECT_TRUE(Near(CameraPosition(), wall));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !Calendar().IsMarkerMoving(); }, 64 * 20));
    EXPECT_EQ(TodayIndex(), next);
    EXPECT_EQ(TotalAttempts(), attempts);
    EXPECT_EQ(Cash(), cash);
}

TEST_F(GamePlay, TheShoppingDayOpensTheGroceryOrderWhoseTotalIsPaid) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    // The summary's title would mean that the month ended without a shopping day. An empty title
    // passes this line, so the day's type is checked next.
    ASSERT_NE(AdvanceToEvent(Type::SHOPPING_EVENT),
              Popup::PopupManager::GetMonthEconomicsInfo().Title);
    ASSERT_EQ(Calendar().CurrentMonth().Days[TodayIndex()].PaymentEventType, Type::SHOPPING_EVENT);
    PressLarge(false, false);  // "Start"
    const Engine::Vector3 laptop = PlacePosition("LaptopPlace");
    ASSERT_TRUE(driver.AdvanceUntil([&] { return Near(CameraPosition(), laptop); }, 64 * 10));
    // Shopping goes to the laptop first; the payment begins once the order is placed, because its
    // price depends on the basket.
    EXPECT_FALSE(Payments().IsBusy());
    EXPECT_EQ(UiDriver::TextOf("TotalPrice"), "0.00 €");

    // Two milk at 1.25 € and one cheese at 3.10 €.
    auto plus = [this](const char* cell) {
        auto* item = UiDriver::Find(cell);
        ASSERT_NE(item, nullptr);
        // Looks inside the cell, as each grocery cell has its own button of that name.
        ASSERT_TRUE(ui.Click(*item->Find("PlusButton")));
    };
    plus("GroceryItem1");
    plus("GroceryItem1");
    plus("GroceryItem4");
    // 2 * 1.25 + 3.10 = 5.60, the 560 cents the payment must then ask for.
    EXPECT_EQ(UiDriver::TextOf("TotalPrice"), "5.60 €");
    ASSERT_TRUE(ui.Click("OrderButton"));
    ASSERT_TRUE(
        driver.AdvanceUntil([this] { return Payments().CurrentPhase() == Phase::Open; }, 64 * 30));
    EXPECT_EQ(Payments().CostInCents(), 560);
    // The order has taken the camera from the laptop to the door, where this payment is made like
    // the others.
    EXPECT_TRUE(Near(CameraPosition(), PlacePosition("DoorPlace")));
    driver.AdvanceSeconds(1.0);
    PayAtLeast(560);
    PressPay();
    ASSERT_FALSE(WaitForLargePopup().empty());
    PressLarge(true);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !Payments().IsBusy(); }, 64));
    // AdvanceToEvent skipped the optional events before this day, so the grocery order is the
    // whole optional spending.
    EXPECT_EQ(Player::LastMonthEconomics.OptionalSpendingInCents(), 560);
    EXPECT_EQ(EvaluationOf(Type::SHOPPING_EVENT).Attempts(), 1);
}

TEST_F(GamePlay, TheLastDayShowsTheSummaryAndContinueMakesAThirtyDayMonthThatFollowsOn) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    // No event popup can match NO_EVENT, so the walk pays or skips its way through the month until
    // the summary ends it.
    ASSERT_EQ(AdvanceToEvent(Type::NO_EVENT), Popup::PopupManager::GetMonthEconomicsInfo().Title);
    EXPECT_EQ(TodayIndex(), 30);
    // Copied, because the current month is replaced when "Continue" is pressed.
    const std::string lastDay = Calendar().CurrentMonth().LastDay.Name;
    const int cash = Cash();
    PressLarge(true);
    ASSERT_TRUE(
        driver.AdvanceUntil([this] { return Calendar().CurrentMonth().MonthCount == 1; }, 64 * 3));
    const Calendar::Month& next = Calendar().CurrentMonth();
    EXPECT_EQ(next.Days.size(), 30u);
    static const char* week[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};
    const int column = Calendar::CalendarManager::GetContainerIndexForDayName(lastDay);
    // A 31-day month that begins on a Monday ends on a Wednesday, column 2, so the next one begins
    // on week[3], Thursday. The remainder wraps a Sunday, column 6, to Monday.
    EXPECT_EQ(next.FirstDay.Name, week[(column + 1) % 7]);
    // The new salary is added to what was left, so unspent money carries over.
    EXPECT_EQ(Cash(), cash + 80000);
    EXPECT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
}

// No cent goes missing in a month: bills paid, a grocery order of 3.74 € overpaid (its change
// is no multiple of 5 cents), and at the end the cash and everything spent add up to the
// salary. The month's end books what was left of the salary as savings, once.
TEST_F(GamePlay, AMonthKeepsEveryCentAndBooksWhatWasSaved) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    ASSERT_NE(AdvanceToEvent(Type::SHOPPING_EVENT),
              Popup::PopupManager::GetMonthEconomicsInfo().Title);
    PressLarge(false, false);  // "Start"
    const Engine::Vector3 laptop = PlacePosition("LaptopPlace");
    ASSERT_TRUE(driver.AdvanceUntil([&] { return Near(CameraPosition(), laptop); }, 64 * 10));
    for (const char* cell : {"GroceryItem0", "GroceryItem1"})  // bread 2.49 €, milk 1.25 €
        ASSERT_TRUE(ui.Click(*UiDriver::Find(cell)->Find("PlusButton")));
    ASSERT_TRUE(ui.Click("OrderButton"));
    ASSERT_TRUE(
        driver.AdvanceUntil([this] { return Payments().CurrentPhase() == Phase::Open; }, 64 * 30));
    ASSERT_EQ(Payments().CostInCents(), 374);
    driver.AdvanceSeconds(1.0);
    // Asks for 5.00 € against a price of 3.74 €, so the change is at least 1.26 € and needs single
    // cents.
    PayAtLeast(500);
    const int paid = Zone().GetTotalValueInCents();
    ASSERT_GT(paid, 374);
    // Read with the pieces already in the zone: the booked cash still includes them until the
    // payment is made.
    const int before = Cash();
    PressPay();
    ASSERT_FALSE(WaitForLargePopup().empty());
    EXPECT_EQ(Wallet().GetBreakdown().TotalValueInCents(), before - 374);
    PressLarge(true);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !Payments().IsBusy(); }, 64));
    EXPECT_EQ(Cash(), before - 374);

    ASSERT_EQ(AdvanceToEvent(Type::NO_EVENT), Popup::PopupManager::GetMonthEconomicsInfo().Title);
    const int spent = Player::LastMonthEconomics.AmountSpentInCents();
    // Whatever was paid, skipped or given back as change, cash and spending must add up to the one
    // salary received so far.
    EXPECT_EQ(Cash() + spent, 80000);
    // The month is booked when the summary appears, before "Continue" is pressed, and it must be
    // there a single time.
    ASSERT_EQ(Player::History.Months.size(), 1u);
    EXPECT_EQ(Player::History.Months[0].SpentInCents, spent);
    // Savings are counted in whole euros and the cents are cut off: 18766 cents left would give
    // 187.
    EXPECT_EQ(Player::Stats->TotalSavingsPerMonth, (80000 - spent) / 100);
    // The month end is saved with its history.
    const auto saved = LocalSaveStorage::Load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->History.Months, Player::History.Months);
    EXPECT_EQ(saved->Stats->TotalSavingsPerMonth, (80000 - spent) / 100);

    PressLarge(true);
    ASSERT_TRUE(
        driver.AdvanceUntil([this] { return Calendar().CurrentMonth().MonthCount == 1; }, 64 * 3));
    // The second salary raises the sum to 160000. The spending is the value read before the month
    // changed, so it stays that of the first month.
    EXPECT_EQ(Cash() + spent, 2 * 80000);
}

// Every judgement is explained: the event's popup names the price the payment then charges,
// an underpayment says what is missing, an overpayment what was paid, the price and the
// change; the month summary says what was saved and gives one line of advice.
TEST_F(GamePlay, ThePriceIsShownBeforehandAndEveryJudgementIsExplained) {
    BeginFirstMonth();
    // A grocery order has no price until the basket is filled, so this test needs another kind of
    // event first.
    ASSERT_NE(Calendar().CurrentMonth().Days[TodayIndex()].PaymentEventType, Type::SHOPPING_EVENT);
    // The price is the last content line of the event's popup. It is copied here, because the
    // large popup shows other content later on.
    const std::string priceLine = Popup::PopupManager::Instance()
                                      ->largePopup->popupCreateInfo()
                                      .Content.back()
                                      .Text;
    StartEventAndWaitForPay();
    const int cost = Payments().CostInCents();
    EXPECT_EQ(priceLine, "Price: " + PaymentEvents::FormatEuros(cost));

    Money::MoneyPiece* smallest = nullptr;
    for (const auto& held : Wallet().MoneyInWallet())
        if (held && (smallest == nullptr || held->MoneyDenomination().ValueInCents() <
                                                smallest->MoneyDenomination().ValueInCents()))
            smallest = held.Get();
    ASSERT_NE(smallest, nullptr);
    DragToZone(*smallest);
    const int first = Zone().GetTotalValueInCents();
    ASSERT_LT(first, cost);
    PressPay();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetUnderpaidInfo().Title);
    // Both amounts and their difference must stand in one line: 5.00 € paid for 40.00 € leaves
    // 35.00 € missing.
    EXPECT_TRUE(ContentHas("You paid " + PaymentEvents::FormatEuros(first) + ", the price is " +
                           PaymentEvents::FormatEuros(cost) + ": " +
                           PaymentEvents::FormatEuros(cost - first) + " is still missing."));
    PressLarge(true);
    // The piece from the first try still counts, and the extra cent forces an overpayment so that
    // there is change to explain.
    PayAtLeast(cost + 1);
    const int paid = Zone().GetTotalValueInCents();
    PressPay();
    ASSERT_FALSE(WaitForLargePopup().empty());
    if (paid > cost) {
        EXPECT_TRUE(ContentHas("You paid " + PaymentEvents::FormatEuros(paid) +
                               ", the price was " + PaymentEvents::FormatEuros(cost) +
                               ": your change is " + PaymentEvents::FormatEuros(paid - cost)));
    }
    PressLarge(true);

    ASSERT_EQ(AdvanceToEvent(Type::NO_EVENT), Popup::PopupManager::GetMonthEconomicsInfo().Title);
    // The summary is up, so the last entry of the history is the month that has just ended.
    const auto& month = Player::History.Months.back();
    // Which sentence is due depends on the bills drawn, so the expected text is chosen from the
    // booked savings.
    EXPECT_TRUE(ContentHas(month.SavedInCents() > 0
                               ? "You saved " + PaymentEvents::FormatEuros(month.SavedInCents())
                               : std::string("Nothing was left")));
    EXPECT_GE(Popup::PopupManager::Instance()->largePopup->popupCreateInfo().Content.size(), 3u);
}

TEST_F(GamePlay, ContinueFromTheMainMenuRestoresTheGameWhereItWasLeft) {
    BeginFirstMonth();
    const int day = TodayIndex();
    StartEventAndWaitForPay();
    const int cost = Payments().CostInCents();
    ASSERT_TRUE(PayExactly(cost));
    PressPay();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetPerfectPaymentInfo().Title);
    // Waits for the popup to shrink, so that the next wait finds the achievement and not this
    // result. Both carry the same title, so the title could not tell them apart.
    PressLarge(true);  // the payment closes and the game is saved
    const int cash = Cash();
    const int attempts = TotalAttempts();
    // A copy, like the numbers around it, because the session is cleared before they are compared.
    const auto achievements = Player::AchievementNames;
    // The first perfect payment unlocks an achievement, announced next.
    ASSERT_EQ(achievements.size(), 1u);
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetPerfectPaymentInfo().Title);
    // The achievement has to be dismissed before the menu button is pressed.
    PressLarge(true);
    const std::int32_t spent = Player::LastMonthEconomics.AmountSpentInCents();
    LeaveToMainMenu();

    // A fresh start: nothing of the game is left but the file.
    Player::ResetSession();
    // LeaveToMainMenu has ended on the start screen, so the game can be continued without opening
    // the menu again.
    ContinueGame();
    EXPECT_EQ(Calendar().CurrentMonth().MonthCount, 0);
    EXPECT_EQ(TodayIndex(), day);
    EXPECT_EQ(Cash(), cash);
    EXPECT_EQ(TotalAttempts(), attempts);
    EXPECT_EQ(Player::Stats->PerfectPayments, 1);
    EXPECT_EQ(Player::AchievementNames, achievements);
    EXPECT_EQ(Player::LastMonthEconomics.AmountSpentInCents(), spent);
    // The saved day counts as done: the marker moves on from it.
    const int next = NextEventAfter(day);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return Calendar().IsMarkerMoving(); }, 64 * 20));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !Calendar().IsMarkerMoving(); }, 64 * 20));
    EXPECT_EQ(TodayIndex(), next);
}


// A player who answers the first popups at once presses "Start" while the camera still makes
// its opening journey to the calendar: the trip to the door waits for it instead of being
// refused, so the payment screen is never shown with the camera elsewhere.
TEST_F(GamePlay, StartPressedDuringTheOpeningCameraJourneyStillGoesToTheDoor) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    // Neither BeginFirstMonth nor StartEventAndWaitForPay is used: the first waits for the popup
    // to shrink and the second for the camera to rest, and either would let the journey end before
    // "Start" is pressed.
    PressLarge(true, false);
    ASSERT_FALSE(WaitForLargePopup().empty());
    PressLarge(false, false);
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] {
            return Payments().CurrentPhase() == PaymentEvents::PaymentEventManager::Phase::Open;
        },
        64 * 30));
    // An open payment alone is not enough, since it could open with the camera still at the
    // calendar; the place is checked as well.
    EXPECT_TRUE(Near(CameraPosition(), PlacePosition("DoorPlace")));
}

}  // namespace
}  // namespace GameTest
