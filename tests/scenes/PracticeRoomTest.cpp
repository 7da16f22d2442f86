// The practice room played headless through the real scenes: the three minigames with their
// questions, judgements, scoring and saves, and the way in and out from the menu and the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "PracticeFixture.h"
#include "engine/core/Culture.h"
#include "engine/scene/Find.h"
#include "engine/ui/CanvasGroup.h"
#include "minigames/CountAmountMinigame.h"
#include "minigames/CountChangeMinigame.h"
#include "minigames/PayForProductMinigame.h"
#include "minigames/QuestionnaireManager.h"
#include "money/EuroDenominations.h"
#include "player/LocalSaveStorage.h"
#include "player/Player.h"
#include "scenes/PracticeRoom.h"
#include "scenes/Scenes.h"
#include "screen_flow/PanelManager.h"
#include "screen_flow/ScreenFadeManager.h"

namespace {

using Engine::UI::UiDriver;
using GameTest::FRAMES_PER_SECOND;
using PaymentEvents::Type;
using Valdrin::General::Product;
using Valdrin::General::ProductList;

// An answer's number, in either decimal form, without the euro sign.
float Parse(std::string text) {
    // The text comes in by value, so the caller's string keeps its comma. After the swap "1,55€"
    // reads "1.55€", and the cut at the first character that is neither digit nor point leaves
    // "1.55" for stof. A text without such a character is taken whole; one that does not begin
    // with a digit or point makes stof throw.
    std::replace(text.begin(), text.end(), ',', '.');
    return std::stof(text.substr(0, text.find_first_not_of("0123456789.")));
}

// One product of 3.45 € that a customer pays with a 5 € note.
ProductList OneCoffee() {
    Product coffee;
    coffee.Image = "grocery_coffee";
    coffee.Title = "Coffee";
    coffee.Cost = 3.45f;
    Money::MoneyBreakdown note(0);
    // The note is looked up by its value, so the order of the denominations does not matter here.
    // The tests rely on the fixed sums: 500 cents paid for a cost of 345 leave 155.
    for (const auto& denomination : Money::EuroDenominations::All())
        if (denomination.ValueInCents() == 500)
            note.AddDenomination(denomination, 1);
    coffee.ChangeMinigameMoneyBreakdown.push_back(note);
    return ProductList{{coffee}};
}

using PracticeTest::Find;
using PracticeTest::Practice;
using PracticeTest::Uncovered;

TEST_F(Practice, ACountQuestionHasFourAmountsOneOfThemOnTheTray) {
    OpenFromMenu();
    Choose("CountAmountChoice");
    const auto& game = Find<CountAmountMinigame>();
    // Two or three digits before the point admit both 10.00 and 100.00, the ends of the range
    // checked below. The match covers the whole text, so an answer with a euro sign would fail.
    const std::regex twoDecimals(R"(\d{2,3}\.\d\d)");
    for (int round = 0; round < 3; ++round) {
        const auto& q = Question();
        EXPECT_EQ(q.questionText, "What is the amount shown on screen?");
        ASSERT_EQ(q.answers.size(), 4u);
        // A set drops duplicates, so four entries mean that no two answers are written alike.
        std::set<std::string> distinct(q.answers.begin(), q.answers.end());
        EXPECT_EQ(distinct.size(), 4u);
        for (const std::string& answer : q.answers) {
            EXPECT_TRUE(std::regex_match(answer, twoDecimals)) << answer;
            const float value = Parse(answer);
            EXPECT_GE(value, 10.0f);
            EXPECT_LE(value, 100.0f);
            // Rounding comes before the cast because a float product can land just under the whole
            // number, and plain truncation would then lose a cent. 12.35 becomes 1235 and passes
            // the step of five cents; 12.34 would leave a remainder of 4.
            const int cents = static_cast<int>(std::lround(value * 100.0f));
            EXPECT_EQ(cents % 5, 0) << answer;
        }
        const int onTray = Zone().GetTotalValueInCents();
        // Three sources have to agree in cents: the answer marked correct, the money lying in the
        // zone and the amount the game itself reports.
        EXPECT_EQ(static_cast<int>(std::lround(Parse(q.answers[q.correctAnswerIndex]) * 100.0f)),
                  onTray);
        EXPECT_EQ(static_cast<int>(std::lround(game.AmountInEuro() * 100.0f)), onTray);
        EXPECT_TRUE(Wallet().MoneyInWallet().empty());
        // The next question, as "Continue" asks it.
        Find<CountAmountMinigame>().CreateQuestion();
    }
}

TEST_F(Practice, AmountsAreShownWithTheDecimalCommaOfAGermanCulture) {
    // The culture is set before the room opens so that the first question is already written with
    // it. The fixture's destructor puts en-US back, which keeps the comma out of the tests that
    // follow.
    Engine::Culture::SetCurrent("de-DE");
    OpenFromMenu();
    Choose("CountAmountChoice");
    for (const std::string& answer : Question().answers)
        EXPECT_TRUE(std::regex_match(answer, std::regex(R"(\d{2,3},\d\d)"))) << answer;
}

TEST_F(Practice, AWrongConfirmationCostsNothingAndACorrectOneIsScoredOnceAndSaved) {
    OpenFromMenu();
    // Four right answers before: the fifth unlocks the counting achievement.
    for (int i = 0; i < 4; ++i) Player::Stats->AddEvaluation(Type::COUNT_MONEY_MINIGAME, 1);
    Choose("CountAmountChoice");
    auto* questionnaire = QuestionnaireManager::Instance();
    // Both indexes are read before the first tap. The wrong one is the neighbour of the right one,
    // wrapping round: with 3 correct it is 0.
    const int wrong = WrongAnswer();
    const int right = Question().correctAnswerIndex;

    // An answer takes two taps: the first selects it, the second on the same button confirms it.
    // The colours checked after each tap tell the two steps apart.
    Tap(wrong);
    EXPECT_EQ(Face(wrong), questionnaire->selectedColor);
    Tap(wrong);
    EXPECT_EQ(Face(wrong), questionnaire->incorrectColor);
    EXPECT_EQ(Face(right), questionnaire->normalColor);  // not revealed
    // The four attempts are those added by hand above; a wrong confirmation adds none, opens no
    // popup and writes no save.
    EXPECT_EQ(Player::Stats->CountMoneyEvaluation.Attempts(), 4);
    EXPECT_FALSE(LargePopupUp());
    EXPECT_FALSE(LocalSaveStorage::SaveExists());
    // Takes out the sounds made so far, so that the comparison after the right answer sees just
    // what that answer played.
    TakeSounds();

    Tap(right);
    EXPECT_EQ(Face(right), questionnaire->selectedColor);
    Tap(right);
    EXPECT_EQ(Face(right), questionnaire->correctColor);
    // A third tap (a double tap, or a tap while the congratulation opens) changes nothing.
    Tap(right);
    EXPECT_EQ(Face(right), questionnaire->correctColor);
    EXPECT_EQ(Player::Stats->CountMoneyEvaluation.Attempts(), 5);
    // Four points from before and one from this answer make 5. If the third tap were scored as
    // well, attempts and total would both be 6.
    EXPECT_EQ(Player::Stats->CountMoneyEvaluation.TotalScore(), 5);
    EXPECT_EQ(Player::Stats->CountMoneyEvaluation.Actions().back().Evaluation, 1);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"sfx_perfect"});
    EXPECT_NE(
        std::find(Player::AchievementNames.begin(), Player::AchievementNames.end(), "Counting Pro"),
        Player::AchievementNames.end());
    // The file is read back while the congratulation is still to be answered, which shows that the
    // confirmation itself saves, not the press on the popup.
    const auto saved = SavedFile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Stats->CountMoneyEvaluation.Attempts(), 5);

    EXPECT_EQ(WaitForLargePopup(), "Congratulations!");
    // This has to be a copy: Question() returns a reference to the current question, and a
    // reference kept across the press could end up being compared with itself.
    const auto before = Question().answers;
    PressLarge(true);
    EXPECT_NE(Question().answers, before);
    EXPECT_FALSE(questionnaire->IsQuestionConfirmed());
    // The index still belongs to the previous question. Its button was left in the correct colour,
    // so this shows that a new question resets the faces.
    EXPECT_EQ(Face(right), questionnaire->normalColor);
    // The achievement's own popup follows the congratulation.
    EXPECT_EQ(WaitForLargePopup(), "Congratulations!");
}

TEST_F(Practice, AProductOf345PaidWithFiveEurosAsksForTheChangeOf155) {
    OpenFromMenu();
    auto& game = Find<CountChangeMinigame>();
    // The list is replaced before the choice starts the game, because the first product is drawn
    // at the start.
    game.productList = OneCoffee();
    Choose("CountChangeChoice");
    EXPECT_EQ(Zone().GetTotalValueInCents(), 500);
    EXPECT_EQ(
        UiDriver::Find("ChangeProductCard")->Find("Price")->GetComponent<Engine::UI::Text>()->text,
        "3.45€");
    const auto& q = Question();
    EXPECT_EQ(q.questionText, "What is the correct change for this purchase?");
    ASSERT_EQ(q.answers.size(), 4u);
    // 5.00 paid less 3.45 is 1.55. Unlike the answers of the counting game, these carry the euro
    // sign.
    EXPECT_EQ(q.answers[q.correctAnswerIndex], "1.55€");
    std::vector<float> values;
    for (const std::string& answer : q.answers) {
        EXPECT_TRUE(std::regex_match(answer, std::regex(R"(\d+\.\d\d€)"))) << answer;
        values.push_back(Parse(answer));
        EXPECT_GT(values.back(), 0.0f);
    }
    // Each pair is compared once by value rather than by text, so two spellings of the same amount
    // would not pass as different answers.
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t j = i + 1; j < values.size(); ++j)
            EXPECT_GE(std::fabs(values[i] - values[j]), 0.01f);

    Tap(q.correctAnswerIndex);
    Tap(q.correctAnswerIndex);
    EXPECT_EQ(Player::Stats->CountChangeEvaluation.Attempts(), 1);
    EXPECT_EQ(WaitForLargePopup(), "Congratulations!");
    ASSERT_TRUE(SavedFile());
    EXPECT_EQ(SavedFile()->Stats->CountChangeEvaluation.TotalScore(), 1);
}

TEST_F(Practice, ProductsOfTheChangeGameComeOnceEachBeforeAnyComesAgain) {
    OpenFromMenu();
    Choose("CountChangeChoice");
    auto& game = Find<CountChangeMinigame>();
    const std::size_t count = game.productList.Products.size();
    ASSERT_GE(count, 12u);
    // Choosing the game has already drawn one product, so the set begins with it and the loop
    // draws the remaining count - 1. Titles stand for the products, which therefore need different
    // ones.
    std::set<std::string> seen{game.CurrentProduct().Title};
    for (std::size_t i = 1; i < count; ++i) {
        game.StartQuestion();
        seen.insert(game.CurrentProduct().Title);
        // The zone must hold this round's payment alone; money left from the round before would
        // make the sum too high.
        EXPECT_EQ(Zone().GetTotalValueInCents(), game.CurrentPayment().TotalValueInCents());
    }
    EXPECT_EQ(seen.size(), count);
    game.StartQuestion();  // a new cycle
    // After a full cycle the list of used products starts over and holds just the product drawn
    // now.
    EXPECT_EQ(game.UsedProductIndexes().size(), 1u);
}

TEST_F(Practice, PayingTheProductExactlyIsPerfectMoreIsOverpaidLessStays) {
    OpenFromMenu();
    auto& game = Find<PayForProductMinigame>();
    game.productList = OneCoffee();
    Choose("PayChoice");
    EXPECT_EQ(game.CostInCents(), 345);
    EXPECT_EQ(
        UiDriver::Find("PayProductCard")->Find("Price")->GetComponent<Engine::UI::Text>()->text,
        "3.45€");
    // 690 is twice the cost of 345, so the deal leaves room to overpay.
    EXPECT_GE(Wallet().GetBreakdown().TotalValueInCents(), 690);
    // Kept for the last check of the test: the game deals its own money, and the player's cash
    // must come out unchanged after all three payments.
    const int playerCash = Cash();

    // Exactly: perfect.
    ASSERT_TRUE(PayExactly(345));
    TakeSounds();
    PressPayProduct();
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"sfx_perfect"});
    // The evaluations seen in this test are 2 for an exact payment, 1 for an overpaid one and 0
    // for too little.
    EXPECT_EQ(Player::Stats->PayMinigameEvaluation.Actions().back().Evaluation, 2);
    EXPECT_EQ(Player::Stats->PerfectPayments, 1);
    // A second press behind the popup judges nothing more.
    PressPayProduct();
    EXPECT_EQ(Player::Stats->PayMinigameEvaluation.Attempts(), 1);
    EXPECT_EQ(WaitForLargePopup(), Popup::PopupManager::GetPerfectPaymentInfo().Title);
    ASSERT_TRUE(SavedFile());
    EXPECT_EQ(SavedFile()->Stats->PerfectPayments, 1);
    PressLarge(true);
    EXPECT_EQ(Zone().GetTotalValueInCents(), 0);  // a new deal
    // Read while the zone is empty, so it is the whole new deal and a base for what the next
    // payment takes out.
    int dealt = Wallet().GetBreakdown().TotalValueInCents();

    // More: overpaid with 1.55 change, and no change is laid out.
    ASSERT_TRUE(PayExactly(500));
    TakeSounds();
    PressPayProduct();
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"sfx_correct"});
    EXPECT_EQ(Player::Stats->PayMinigameEvaluation.Actions().back().Evaluation, 1);
    EXPECT_EQ(WaitForLargePopup(), Popup::PopupManager::GetOverpaidInfo(1.55f).Title);
    EXPECT_TRUE(UiDriver::IsTextShown("You change is: 1.55€"));
    // The wallet is short by the full 500. Had the change been handed back, it would be short by
    // 345.
    EXPECT_EQ(Wallet().GetBreakdown().TotalValueInCents(), dealt - 500);
    EXPECT_EQ(Player::Stats->PerfectPayments, 1);
    PressLarge(true);
    // The perfect payment counts for achievements from this check on: its popup follows.
    EXPECT_EQ(WaitForLargePopup(), "Congratulations!");
    EXPECT_TRUE(UiDriver::IsTextShown("You paid an exact amount for the first time."));
    PressLarge(true);
    // The wallet was dealt again after the overpaid round, so the earlier figure no longer serves
    // as a base.
    dealt = Wallet().GetBreakdown().TotalValueInCents();

    // Too little: the same product stays, with the money, for another try.
    ASSERT_TRUE(PayExactly(300));
    TakeSounds();
    PressPayProduct();
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"sfx_failed"});
    EXPECT_EQ(WaitForLargePopup(), Popup::PopupManager::GetUnderpaidInfo().Title);
    PressLarge(true);
    EXPECT_EQ(game.CostInCents(), 345);
    EXPECT_EQ(Zone().GetTotalValueInCents(), 300);
    EXPECT_EQ(Wallet().GetBreakdown().TotalValueInCents(), dealt - 300);
    EXPECT_EQ(Player::Stats->PayMinigameEvaluation.Actions().back().Evaluation, 0);
    // Three payments were judged: exact, overpaid and too little. The extra press behind the popup
    // is not among them.
    EXPECT_EQ(SavedFile()->Stats->PayMinigameEvaluation.Attempts(), 3);
    EXPECT_EQ(Cash(), playerCash);
}

TEST_F(Practice, EndAndStartAgainArmThePayButtonWithOneAction) {
    OpenFromMenu();
    Choose("PayChoice");
    auto& game = Find<PayForProductMinigame>();
    ASSERT_TRUE(ui.Click("PayEndButton"));
    driver.AdvanceFrames(2);
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("PracticeLobby"));
    // ActiveSelf asks about the button itself; ActiveInHierarchy would also be false if just its
    // screen were hidden.
    EXPECT_FALSE(game.tryPayingButton->gameObject().ActiveSelf());
    EXPECT_EQ(game.tryPayingButton->onClick.Count(), 0u);
    Choose("PayChoice");
    EXPECT_TRUE(game.tryPayingButton->gameObject().ActiveInHierarchy());
    // A listener left over from the first game would make this 2, and one press would then be
    // judged twice.
    EXPECT_EQ(game.tryPayingButton->onClick.Count(), 1u);
}

TEST_F(Practice, AStartPressedTwiceBeforeTheScreenOpensStartsOneMinigame) {
    OpenFromMenu();
    auto& change = Find<CountChangeMinigame>();
    // Both calls come before any frame runs, while the first start is still waiting for its
    // screen.
    change.StartGame();
    change.StartGame();
    driver.AdvanceSeconds(1.2);
    // A second start that went through would draw another product and add another listener, so
    // that one right answer would count twice.
    EXPECT_EQ(change.UsedProductIndexes().size(), 1u);
    EXPECT_EQ(QuestionnaireManager::Instance()->OnCorrectAsnwerSelected.Count(), 1u);
    EXPECT_FALSE(change.IsStarting());

    auto& pay = Find<PayForProductMinigame>();
    pay.StartGame();
    pay.StartGame();
    driver.AdvanceSeconds(1.2);
    EXPECT_EQ(pay.UsedProductIndexes().size(), 1u);
}

TEST_F(Practice, LeavingLeadsBackToTheMenuWithoutTheStartScreen) {
    OpenFromMenu();
    ASSERT_TRUE(ui.Click("LeavePracticeButton"));
    ASSERT_TRUE(driver.AdvanceUntil(
        [] { return UiDriver::IsActiveInHierarchy("PlayButton") && Uncovered(); },
        FRAMES_PER_SECOND * 20));
    // The button belongs to the start screen, so its absence shows that the return skipped that
    // screen.
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("NewGameButton"));
}

TEST_F(Practice, PractisingInTheMiddleOfAMonthLeavesTheMonthAsItWas) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    AdvanceToEvent(Type::PAY_ELECTRICITY);
    // An ASSERT that fails inside a helper leaves the helper but not this test, so the test has to
    // look for the failure and stop itself.
    ASSERT_FALSE(HasFatalFailure());
    HandleEventPopup();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(WaitForLargePopup().empty());  // the next event waits
    // The marker has to be at rest before its position is noted, since the position is compared
    // for equality after the return.
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !Calendar().IsMarkerMoving(); }, 64 * 20));
    const Calendar::Month month = Calendar().CurrentMonth();
    const int day = TodayIndex();
    const int cash = Cash();
    const Engine::Vector3 marker = MarkerPosition();
    // The four bills are summed so that a repeat of whichever of them was already paid would show
    // as a higher number.
    const int attempts = Player::Stats->PayElectricityEvaluation.Attempts() +
                         Player::Stats->PayWaterEvaluation.Attempts() +
                         Player::Stats->PayInternetEvaluation.Attempts() +
                         Player::Stats->PayRentEvaluation.Attempts();
    const auto achievements = Player::AchievementNames;

    ASSERT_TRUE(ui.Click("PracticeDeskButton"));
    WaitForLobby();
    EXPECT_EQ(Launch::Practice::ReturnScene(), "Game");
    Choose("CountAmountChoice");
    Tap(Question().correctAnswerIndex);
    Tap(Question().correctAnswerIndex);
    EXPECT_EQ(WaitForLargePopup(), "Congratulations!");
    PressLarge(true);
    // The game is ended first because the way out of the room starts from the lobby.
    ASSERT_TRUE(ui.Click("CountAmountEndButton"));
    driver.AdvanceFrames(2);
    ASSERT_TRUE(ui.Click("LeavePracticeButton"));

    ASSERT_TRUE(driver.AdvanceUntil(
        [] {
            // The calendar may not exist yet while the scene loads, hence the null check before it
            // is asked for its month.
            auto* calendar = Calendar::CalendarManager::Instance();
            return calendar != nullptr && calendar->HasMonth() && Uncovered();
        },
        FRAMES_PER_SECOND * 20));
    ASSERT_FALSE(WaitForLargePopup().empty());
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !Calendar().IsMarkerMoving(); }, 64 * 20));
    EXPECT_EQ(Calendar().CurrentMonth().MonthCount, month.MonthCount);
    EXPECT_EQ(Calendar().CurrentMonth().Days.size(), month.Days.size());
    EXPECT_EQ(Calendar().CurrentMonth().FirstDay.Name, month.FirstDay.Name);
    EXPECT_EQ(TodayIndex(), day);
    EXPECT_EQ(Cash(), cash);
    EXPECT_EQ(MarkerPosition(), marker);
    EXPECT_EQ(Player::Stats->PayElectricityEvaluation.Attempts() +
                  Player::Stats->PayWaterEvaluation.Attempts() +
                  Player::Stats->PayInternetEvaluation.Attempts() +
                  Player::Stats->PayRentEvaluation.Attempts(),
              attempts);
    EXPECT_EQ(Player::Stats->CountMoneyEvaluation.Attempts(), 1);
    EXPECT_EQ(Player::AchievementNames, achievements);
    const auto saved = SavedFile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Stats->CountMoneyEvaluation.Attempts(), 1);
    // The save written in the practice room must still hold the month beside the new counting
    // result, or the game could not be continued from it.
    ASSERT_TRUE(saved->Month);
    EXPECT_EQ(saved->Month->MonthCount, month.MonthCount);
}

TEST_F(Practice, PractisingBeforeTheFirstMonthWasSavedDoesNotBeginItAgain) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    const Calendar::Month month = Calendar().CurrentMonth();
    const int cash = Cash();
    // The room is entered with the month's opening popup still unanswered, which is the case that
    // could make the return begin the month a second time.
    ASSERT_TRUE(ui.Click("PracticeDeskButton"));
    WaitForLobby();
    ASSERT_TRUE(ui.Click("LeavePracticeButton"));
    ASSERT_TRUE(driver.AdvanceUntil(
        [] {
            auto* calendar = Calendar::CalendarManager::Instance();
            return calendar != nullptr && calendar->HasMonth() && Uncovered();
        },
        FRAMES_PER_SECOND * 20));
    EXPECT_EQ(Calendar().CurrentMonth().MonthCount, month.MonthCount);
    EXPECT_EQ(Calendar().CurrentMonth().Days.size(), month.Days.size());
    EXPECT_EQ(Cash(), cash);  // one salary, not two
}

}  // namespace
