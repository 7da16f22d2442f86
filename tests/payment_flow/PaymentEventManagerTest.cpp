/*
 * Drives the payment event manager through whole payments and checks what the player sees, hears,
 * keeps and has booked afterwards. The first tests feed the cost randomiser fixed draws; the
 * others run inside the PaymentScene fixture. There a payment is started with some cash, pieces
 * are dragged from the wallet to the drop zone, the pay button is clicked and the large popup is
 * awaited and dismissed. Results are read from the manager's phase, the wallet and zone, and the
 * static Player and save state, so the order of those steps matters in each test.
 */
#include "payment_flow/PaymentEventManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "PaymentSceneFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Find.h"
#include "money/MoneyBreakdownExtensions.h"
#include "player/LocalSaveStorage.h"
#include "player/Player.h"
#include "save/SaveManager.h"
#include "screen_flow/CameraMovementManager.h"

namespace {

using PaymentEvents::PaymentEventManager;
using PaymentTest::Cash;
using PaymentTest::Pieces;
using Phase = PaymentEventManager::Phase;

// --- The randomised cost --------------------------------------------------------------------

struct CostCase {
    // In cents, like the expected result.
    int cost;
    float draw;  // the shared source's value in [0, 1]
    int expected;
};

// Each case fixes both the cost and the draw, so the expected result can be worked out by hand.
class RandomCostRangeTest : public ::testing::TestWithParam<CostCase> {};

TEST_P(RandomCostRangeTest, SpreadsByThirtyPercentInFiveCentSteps) {
    const CostCase c = GetParam();
    // The scripted source has to be in place before RandomCostRange is called, because the
    // function takes its random value from the shared source and not from an argument.
    Engine::Random::ScriptedValues draw({c.draw});
    EXPECT_EQ(PaymentEventManager::RandomCostRange(c.cost), c.expected);
}

// The first three cases pin the two ends and the middle of the spread: 30 % of 5000 is 1500, so a
// draw of 0 gives 3500, 0.5 gives 5000 and 1 gives 6500. A cost of 0 has no spread and stays 0
// whatever is drawn.
INSTANTIATE_TEST_SUITE_P(
    Draws, RandomCostRangeTest,
    ::testing::Values(CostCase{5000, 0.0f, 3500}, CostCase{5000, 1.0f, 6500},
                      CostCase{5000, 0.5f, 5000},
                      // 5000 - 1500 + 3000 * 0.4321 = 4796.3: down to 4795.
                      CostCase{5000, 0.4321f, 4795},
                      // 20 - 6 + 12 * 0.875 = 24.5 halves to 24 (even), hence 20, not 25.
                      CostCase{20, 0.875f, 20}, CostCase{0, 0.7f, 0}));

// 30 % of 2350 is 705, which gives the bounds 1645 and 3055. Both are multiples of five, so
// rounding down to a five cent step cannot push a result below the lower one. The fixed seed makes
// the 2000 draws repeatable.
TEST(RandomCostRangeBoundsTest, StaysWithinTheSpreadOnMultiplesOfFive) {
    Engine::Random::Seed(7);
    for (int i = 0; i < 2000; ++i) {
        const int cost = PaymentEventManager::RandomCostRange(2350);
        ASSERT_EQ(cost % 5, 0) << cost;
        ASSERT_GE(cost, 1645);
        ASSERT_LE(cost, 3055);
    }
}

// --- Whole payments -------------------------------------------------------------------------

class PaymentEventManagerTest : public PaymentTest::PaymentScene {
protected:
    // 20 €, 10 €, 2 €, 1 € and 50 ct: 33.50 €.
    static Money::MoneyBreakdown Purse() { return Cash({2000, 1000, 200, 100, 50}); }

    // The evaluation that payments of type PAY_WATER are scored in, which is the type WaterBill()
    // sets.
    static const Statistics::EventEvaluation& Water() { return Player::Stats->PayWaterEvaluation; }
    // One score per judged press of the pay button, oldest first. The tests expect 2 for an exact
    // payment, 1 for an overpayment and 0 for an underpayment.
    static std::vector<int> Scores(const Statistics::EventEvaluation& evaluation) {
        std::vector<int> scores;
        for (const auto& action : evaluation.Actions()) scores.push_back(action.Evaluation);
        return scores;
    }
    // Reads the save back from storage instead of asking Player, so it shows what was really
    // written. Without a save it returns -1, which no cash total in these tests can equal.
    static int SavedCashInCents() {
        const auto save = LocalSaveStorage::Load();
        if (!save)
            return -1;
        return Money::MoneyBreakdownExtensions::FromJson(save->SerializableMoneyBreakdown)
            .TotalValueInCents();
    }
};

TEST_F(PaymentEventManagerTest, InstanceIsTheScenesManagerWhileItLives) {
    EXPECT_EQ(PaymentEventManager::Instance(), manager);
    // The instance has to be gone as soon as the object is destroyed; no frame is advanced before
    // the next check.
    Engine::Destroy(manager->gameObject());
    EXPECT_EQ(PaymentEventManager::Instance(), nullptr);
}

TEST_F(PaymentEventManagerTest, AnExactPaymentIsPerfectAndClosesWithASave) {
    StartAndOpen(PaymentTest::WaterBill(2350), Purse());
    EXPECT_EQ(manager->CurrentPhase(), Phase::Open);
    EXPECT_TRUE(payButton->gameObject().ActiveSelf());
    EXPECT_EQ(bills->costText->text, "23.5€");
    // 2000 + 200 + 100 + 50 is exactly 2350, which leaves the 10 € note in the wallet.
    DragToZone({2000, 200, 100, 50});
    // Discards whatever the opening and the drags have played, so that the later check sees the
    // payment's own sound alone.
    TakeSounds();

    Pay();
    ASSERT_TRUE(LargePopupShows("Congratulations!"));
    EXPECT_TRUE(Engine::UI::UiDriver::IsTextShown("You made a perfect payment!"));
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{PaymentTest::PERFECT_CLIP}));
    EXPECT_EQ(Scores(Water()), (std::vector<int>{2}));
    EXPECT_EQ(Player::Stats->PerfectPayments, 1);
    EXPECT_EQ(Player::LastMonthEconomics.AmountSpentInCents(), 2350);
    EXPECT_EQ(Player::LastMonthEconomics.OptionalSpendingInCents(), 0);
    // The achievement check ran after the statistics had the payment.
    EXPECT_EQ(Player::AchievementNames, (std::vector<std::string>{"First perfect payment"}));

    int told = 0;
    // Added after the payment was judged, so the count of one shows that the event is raised by
    // closing the result popup.
    manager->OnGameEnd.AddListener([&] { ++told; });
    // The capture has to exist before Continue(), since the save is logged while the payment
    // closes.
    Engine::LogCapture log;
    Continue();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(manager->CurrentPhase(), Phase::Idle);
    EXPECT_FALSE(payButton->gameObject().ActiveSelf());
    // The player's breakdown is compared piece by piece: the untouched 10 € note is what remains
    // of 33.50 € after 23.50 € were paid.
    EXPECT_EQ(Pieces(*Player::GetMoneyBreakdown()), (std::vector<int>{1000}));
    EXPECT_TRUE(cash.manager->ActiveMoneyObjects().empty());
    EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Offline save completed"));
    EXPECT_EQ(SavedCashInCents(), 1000);
}

TEST_F(PaymentEventManagerTest, AnOverpaymentBringsTheChangeBackAsPieces) {
    StartAndOpen(PaymentTest::WaterBill(2350), Purse());
    // 3000 paid for 2350 makes 650 of change, while 200 + 100 + 50 = 350 stays behind in the
    // wallet.
    DragToZone({2000, 1000});
    TakeSounds();

    Pay();
    ASSERT_TRUE(LargePopupShows("Congratulations!"));
    EXPECT_TRUE(Engine::UI::UiDriver::IsTextShown("You change is: 6.5€"));
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{PaymentTest::CORRECT_CLIP}));
    EXPECT_EQ(Scores(Water()), (std::vector<int>{1}));
    EXPECT_EQ(Player::Stats->PerfectPayments, 0);
    // What is booked is the cost of 2350, not the 3000 that lay in the zone.
    EXPECT_EQ(Player::LastMonthEconomics.AmountSpentInCents(), 2350);
    // The zone is cleared; the wallet holds what was left plus 6.50 € of change.
    EXPECT_EQ(ZoneTotal(), 0);
    EXPECT_EQ(WalletContent().TotalValueInCents(), 350 + 650);
    for (int piece : {200, 100, 50})
        EXPECT_GE(WalletContent().GetCount(PaymentTest::Denomination(piece)), 1) << piece;

    // Copied before the popup is dismissed, because closing the payment clears the money objects
    // away. The copy then shows that the player gets the very pieces that were on display, not
    // just the same total.
    const Money::MoneyBreakdown inWallet = WalletContent();
    Continue();
    EXPECT_EQ(*Player::GetMoneyBreakdown(), inWallet);
    EXPECT_EQ(Player::GetMoneyBreakdown()->TotalValueInCents(), 1000);
    EXPECT_EQ(SavedCashInCents(), 1000);
}

TEST_F(PaymentEventManagerTest, ChangeIsWorthWhatWasPaidTooMuchToTheCent) {
    // A grocery-like price that is no multiple of 5 cents: 20 € for 14.68 € gives 5.32 €,
    // which the common table alone would hand out as 5.30 €.
    StartAndOpen(PaymentTest::Dinner(1468), Cash({2000, 100}));
    DragToZone(2000);
    Pay();
    ASSERT_TRUE(LargePopupShows("Congratulations!"));
    // 2000 - 1468 = 532 of change joins the 1 € coin that was never dragged, which makes 632.
    EXPECT_EQ(WalletContent().TotalValueInCents(), 100 + 532);
    Continue();
    // Nothing vanished: the cash and what was spent add up to what the player had.
    EXPECT_EQ(Player::GetMoneyBreakdown()->TotalValueInCents() +
                  Player::LastMonthEconomics.AmountSpentInCents(),
              2100);
    EXPECT_EQ(SavedCashInCents(), 632);
}

// Covers the retry path: a payment that falls short is scored 0 but books nothing, and the same
// payment can then be completed by adding the missing pieces.
TEST_F(PaymentEventManagerTest, AnUnderpaymentLeavesTheMoneyInTheZoneForAnotherTry) {
    StartAndOpen(PaymentTest::WaterBill(2350), Purse());
    DragToZone(2000);
    TakeSounds();

    Pay();
    ASSERT_TRUE(LargePopupShows("Try Again"));
    EXPECT_TRUE(Engine::UI::UiDriver::IsTextShown("Not enough money!"));
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(Scores(Water()), (std::vector<int>{0}));
    EXPECT_EQ(Player::LastMonthEconomics.AmountSpentInCents(), 0);
    EXPECT_EQ(ZoneTotal(), 2000);
    EXPECT_EQ(manager->CurrentPhase(), Phase::Open);
    EXPECT_TRUE(payButton->gameObject().ActiveSelf());

    Continue();  // only closes the popup
    // Runs on past the closing of the popup, to show that dismissing it does not end the payment
    // as it does after a success.
    driver.AdvanceSeconds(1.2);
    EXPECT_EQ(manager->CurrentPhase(), Phase::Open);
    // The 2000 from the first try still lies in the zone, so adding 350 reaches 2350 exactly.
    DragToZone({200, 100, 50});
    Pay();
    ASSERT_TRUE(LargePopupShows("Congratulations!"));
    // Both attempts stay on record; the successful one does not replace the 0.
    EXPECT_EQ(Scores(Water()), (std::vector<int>{0, 2}));
    EXPECT_EQ(Player::LastMonthEconomics.AmountSpentInCents(), 2350);
}

// The player owns 1000 and owes 2350, so the payment cannot succeed. It is started by hand instead
// of through StartAndOpen(), because the piece has to be dragged in the time between the money
// appearing and the button coming up.
TEST_F(PaymentEventManagerTest, InsufficientFundsCloseUnpaidWithTheZonesMoneyBackInCash) {
    Player::ChangeMoneyBreakdown(std::make_shared<Money::MoneyBreakdown>(Cash({1000})));
    manager->StartEvent(PaymentTest::WaterBill(2350));
    // The pieces come out after the screen is in; the button only 6000 ms later.
    ASSERT_TRUE(
        driver.AdvanceUntil([&] { return WalletContent().TotalValueInCents() == 1000; }, 60 * 20));
    EXPECT_FALSE(payButton->gameObject().ActiveSelf());
    DragToZone(1000);
    TakeSounds();

    // Pay() is never called here: the popup comes by itself once the wait for the button is over.
    ASSERT_TRUE(LargePopupShows("Insufficient Funds"));
    EXPECT_TRUE(payButton->gameObject().ActiveSelf());
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{PaymentTest::FAILED_CLIP}));
    int told = 0;
    manager->OnGameEnd.AddListener([&] { ++told; });
    Continue();

    EXPECT_EQ(told, 1);
    // The note was in the drop zone when the payment closed, so this fails if only the wallet's
    // content is handed back to the player.
    EXPECT_EQ(Pieces(*Player::GetMoneyBreakdown()), (std::vector<int>{1000}));
    EXPECT_EQ(SavedCashInCents(), 1000);
    // Nothing was judged or booked.
    EXPECT_TRUE(Water().Actions().empty());
    EXPECT_EQ(Player::LastMonthEconomics.AmountSpentInCents(), 0);
}

// The stray 10 € note is in neither the zone's total nor the payment, yet it must be counted when
// the player's cash is put together at the end. The 2350 in the zone keep the payment itself
// exact.
TEST_F(PaymentEventManagerTest, APieceLetGoOutsideBothAreasStaysThePlayers) {
    StartAndOpen(PaymentTest::WaterBill(2350), Purse());
    DragToZone({2000, 200, 100, 50});
    DragOutside(1000);
    Pay();
    ASSERT_TRUE(LargePopupShows("Congratulations!"));
    Continue();
    EXPECT_EQ(Pieces(*Player::GetMoneyBreakdown()), (std::vector<int>{1000}));
}

TEST_F(PaymentEventManagerTest, ASecondStartWhileOneRunsIsIgnored) {
    // StartAndOpen() would wait until the presentation is over, so cash and start are done by hand
    // to get a second start in between.
    Player::ChangeMoneyBreakdown(std::make_shared<Money::MoneyBreakdown>(Purse()));
    manager->StartEvent(PaymentTest::WaterBill(2350));
    driver.AdvanceSeconds(1.0);  // the camera is travelling
    Engine::LogCapture log;
    const Engine::TaskHandle second = manager->StartEvent(PaymentTest::Dinner(1200));
    // The refused start hands back a task that is already finished, so a caller waiting on it is
    // not held up.
    EXPECT_TRUE(second.IsDone());
    EXPECT_TRUE(log.HasContaining(Engine::LogLevel::Warning, "already under way"));
    EXPECT_EQ(manager->CostInCents(), 2350);
    // Dinner would fill the optional card; its blank cost shows that the refused event never
    // reached the screen.
    EXPECT_EQ(optionals->costText->text, "");

    ASSERT_TRUE(
        driver.AdvanceUntil([&] { return manager->CurrentPhase() == Phase::Open; }, 60 * 30));
    DragToZone({2000, 200, 100, 50});
    Pay();
    ASSERT_TRUE(LargePopupShows("Congratulations!"));
    // The first payment runs to its end as if nothing had happened, and the score goes to water
    // and not to dinner.
    EXPECT_EQ(Scores(Water()), (std::vector<int>{2}));
    EXPECT_TRUE(Player::Stats->DinnerEvaluation.Actions().empty());
}

TEST_F(PaymentEventManagerTest, AScreenThatCannotComeInStillOpensThePayment) {
    // No camera place for the payment screens: the transition fails at once.
    auto* moves = Engine::FindFirstObjectOfType<Valdrin::General::CameraMovementManager>();
    ASSERT_NE(moves, nullptr);
    // Relies on BuildScreenFlow() adding the door place last. If the order of the places there
    // changes, this removes a different one.
    moves->positions.pop_back();  // DOOR
    Engine::LogCapture log;
    StartAndOpen(PaymentTest::WaterBill(500), Cash({500}));
    EXPECT_TRUE(log.HasContaining(Engine::LogLevel::Error, "The payment screen did not come in"));
    EXPECT_EQ(manager->CurrentPhase(), Phase::Open);
    // The error is logged, but the money is still laid out, so the player is not left without a
    // way to pay.
    EXPECT_EQ(WalletContent().TotalValueInCents(), 500);
}

TEST_F(PaymentEventManagerTest, AManagerSwitchedOffWhilePresentingTakesTheNextPayment) {
    Player::ChangeMoneyBreakdown(std::make_shared<Money::MoneyBreakdown>(Cash({500})));
    manager->StartEvent(PaymentTest::WaterBill(500));
    driver.AdvanceSeconds(1.0);
    // Deactivating the object abandons the running presentation, and IsBusy() has to report that
    // at once, without another frame.
    manager->gameObject().SetActive(false);
    EXPECT_FALSE(manager->IsBusy());
    manager->gameObject().SetActive(true);
    driver.AdvanceSeconds(5.0);  // the first camera move ends
    StartAndOpen(PaymentTest::WaterBill(300), Cash({200, 100}));
    // The 300 must come from the second event; 500 would mean the abandoned one had left its cost
    // behind.
    EXPECT_EQ(manager->CostInCents(), 300);
    EXPECT_EQ(manager->CurrentPhase(), Phase::Open);
}

TEST_F(PaymentEventManagerTest, TheKindDecidesTheCardAndTheBooking) {
    // A rent bill flagged optional is still a bill.
    PaymentEvents::PaymentEvent rent = PaymentTest::WaterBill(500);
    // Only the type, the flag and the amount matter here; title and panel are still those of the
    // water bill.
    rent.Type = PaymentEvents::Type::PAY_RENT;
    rent.IsEventOptional = true;
    StartAndOpen(rent, Cash({500}));
    EXPECT_EQ(bills->costText->text, "5€");
    EXPECT_EQ(optionals->costText->text, "");
    DragToZone(500);
    Pay();
    ASSERT_TRUE(LargePopupShows("Congratulations!"));
    // The flag alone would have booked 500 as optional spending. The event's type wins, so the sum
    // stays at 0.
    EXPECT_EQ(Player::LastMonthEconomics.OptionalSpendingInCents(), 0);
    Continue();
    // The first perfect payment also unlocked an achievement, announced next.
    ASSERT_TRUE(driver.AdvanceUntil(
        [] { return Engine::UI::UiDriver::IsTextShown("You paid exactly."); }, 60 * 5));
    // The achievement notice uses the large popup too, so the same helper dismisses it. It has to
    // be gone before the next payment puts its own result there.
    Continue();
    driver.AdvanceSeconds(1.2);

    StartAndOpen(PaymentTest::Dinner(1200), Cash({1000, 200}));
    EXPECT_EQ(optionals->costText->text, "12€");
    DragToZone({1000, 200});
    Pay();
    ASSERT_TRUE(LargePopupShows("Congratulations!"));
    // Both payments count as spent, 500 + 1200 = 1700, while the dinner's 1200 alone are optional.
    EXPECT_EQ(Player::LastMonthEconomics.AmountSpentInCents(), 1700);
    EXPECT_EQ(Player::LastMonthEconomics.OptionalSpendingInCents(), 1200);
}

// Press() reaches the button directly, without the pointer and so without the popup in its way.
// The manager itself has to ignore such presses, or the scores, the amount spent and the perfect
// count would grow with each one.
TEST_F(PaymentEventManagerTest, APressBehindTheResultPopupIsNotJudgedAgain) {
    StartAndOpen(PaymentTest::WaterBill(2350), Purse());
    DragToZone({2000, 200, 100, 50});
    Pay();
    ASSERT_TRUE(LargePopupShows("Congratulations!"));
    // As the keyboard's Return would press it, past the popup's backdrop.
    payButton->Press();
    payButton->Press();
    EXPECT_EQ(Scores(Water()), (std::vector<int>{2}));
    EXPECT_EQ(Player::LastMonthEconomics.AmountSpentInCents(), 2350);
    EXPECT_EQ(Player::Stats->PerfectPayments, 1);
}

// With a cost of 0 the empty zone matches exactly, so it counts as perfect rather than as too
// little money, and the player's coin stays untouched.
TEST_F(PaymentEventManagerTest, AFreePaymentIsPerfectWithAnEmptyZone) {
    StartAndOpen(PaymentTest::WaterBill(0), Cash({100}));
    Pay();
    ASSERT_TRUE(LargePopupShows("Congratulations!"));
    EXPECT_EQ(Scores(Water()), (std::vector<int>{2}));
    Continue();
    EXPECT_EQ(Pieces(*Player::GetMoneyBreakdown()), (std::vector<int>{100}));
}

}  // namespace
