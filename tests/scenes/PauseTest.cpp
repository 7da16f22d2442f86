// The pause, at any moment of the game: during a payment, while the pay button is still
// waiting to come up, and with a result popup up; and leaving from it with the save kept
// consistent.
#include "GameFixture.h"
#include "engine/core/Culture.h"
#include "engine/scene/Input.h"
#include "engine/ui/EventSystem.h"
#include "support/TempDir.h"
#include "engine/scene/Time.h"
#include "money/EuroDenominations.h"
#include "money/MoneyBreakdownExtensions.h"
#include "player/LocalSaveStorage.h"
#include "player/Player.h"
#include "popup/PopupManager.h"

namespace GameTest {
namespace {

using Engine::UI::UiDriver;
using Phase = PaymentEvents::PaymentEventManager::Phase;

class Pause : public GameScene {
protected:
    void BeginFirstMonth() {
        StartNewGame();
        ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
        PressLarge(true);
        ASSERT_FALSE(WaitForLargePopup().empty());
    }
    static bool MenuShown() { return UiDriver::IsActiveInHierarchy("PauseMenu"); }
    static int SavedCash() {
        const auto save = LocalSaveStorage::Load();
        return save ? Money::MoneyBreakdownExtensions::FromJson(save->SerializableMoneyBreakdown)
                          .TotalValueInCents()
                    : -1;
    }
};

TEST_F(Pause, EscapeDuringAPaymentStandsItStillAndResumeGoesOnFromThere) {
    BeginFirstMonth();
    StartEventAndWaitForPay();
    const int cost = Payments().CostInCents();
    Money::MoneyPiece* first = Wallet().MoneyInWallet().front().Get();
    ASSERT_NE(first, nullptr);
    DragToZone(*first);
    const int inZone = Zone().GetTotalValueInCents();

    ui.PressKey(Engine::Key::Escape);
    ASSERT_TRUE(MenuShown());
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("PauseButton"));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    // Nothing under the menu takes a press: the pay button is covered.
    const auto pay = UiDriver::ScreenCenter(Payments().payButton->gameObject());
    ASSERT_TRUE(pay.has_value());
    EXPECT_EQ(UiDriver::TopmostAt(*pay)->Name(), "PauseMenu");
    driver.AdvanceSeconds(20.0);
    EXPECT_EQ(Payments().CurrentPhase(), Phase::Open);
    EXPECT_EQ(Zone().GetTotalValueInCents(), inZone);

    ASSERT_TRUE(ui.Click("ResumeButton"));
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Zone().GetTotalValueInCents(), inZone);
    PayAtLeast(cost);
    PressPay();
    EXPECT_EQ(WaitForLargePopup(), Popup::PopupManager::GetPerfectPaymentInfo().Title);
}

TEST_F(Pause, ThePayButtonsWaitStandsStillToo) {
    BeginFirstMonth();
    PressLarge(false);  // "Start"
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] { return Wallet().GetBreakdown().TotalValueInCents() > 0; }, 64 * 30));
    ASSERT_EQ(Payments().CurrentPhase(), Phase::Presenting);
    ASSERT_TRUE(ui.Click("PauseButton"));
    ASSERT_TRUE(MenuShown());
    driver.AdvanceSeconds(30.0);
    EXPECT_EQ(Payments().CurrentPhase(), Phase::Presenting);
    ui.PressKey(Engine::Key::Escape);  // Escape resumes as well
    EXPECT_FALSE(MenuShown());
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] { return Payments().CurrentPhase() == Phase::Open; }, 64 * 7));
}

TEST_F(Pause, MainMenuFromThePauseBooksAPaidPaymentAndSavesIt) {
    BeginFirstMonth();
    StartEventAndWaitForPay();
    const int cost = Payments().CostInCents();
    const int before = Cash();
    PayAtLeast(cost);
    PressPay();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetPerfectPaymentInfo().Title);
    // The result popup is up; the player leaves without pressing "Continue".
    ASSERT_TRUE(ui.Click("PauseButton"));
    ASSERT_TRUE(ui.Click("PauseMainMenuButton"));
    ASSERT_TRUE(driver.AdvanceUntil(
        [] { return UiDriver::IsActiveInHierarchy("ContinueButton"); }, 64 * 20));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Engine::Time::RealTimersHeld());
    EXPECT_EQ(Cash(), before - cost);
    EXPECT_EQ(SavedCash(), before - cost);
    const auto save = LocalSaveStorage::Load();
    ASSERT_TRUE(save && save->MonthEconomics);
    EXPECT_EQ(save->MonthEconomics->AmountSpentInCents(), cost);
}

TEST_F(Pause, MainMenuDuringAnOpenPaymentKeepsTheCashTheZoneHeld) {
    BeginFirstMonth();
    StartEventAndWaitForPay();
    const int before = Cash();
    Money::MoneyPiece* first = Wallet().MoneyInWallet().front().Get();
    ASSERT_NE(first, nullptr);
    DragToZone(*first);
    ui.PressKey(Engine::Key::Escape);
    ASSERT_TRUE(ui.Click("PauseMainMenuButton"));
    ASSERT_TRUE(driver.AdvanceUntil(
        [] { return UiDriver::IsActiveInHierarchy("ContinueButton"); }, 64 * 20));
    // Nothing was paid: the cash is whole, and the game continues before this event.
    EXPECT_EQ(Cash(), before);
    EXPECT_EQ(Player::LastMonthEconomics.AmountSpentInCents(), 0);
}

}  // namespace
}  // namespace GameTest

namespace GameTest {
namespace {

class NewGameQuestion : public GameScene {};

TEST_F(NewGameQuestion, NamesWhatIsLostAndKeepMyGameKeepsIt) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    ASSERT_FALSE(WaitForLargePopup().empty());
    StartEventAndWaitForPay();
    PayAtLeast(Payments().CostInCents());
    PressPay();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetPerfectPaymentInfo().Title);
    PressLarge(true);  // booked and saved
    // The first perfect payment's achievement is announced next.
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetPerfectPaymentInfo().Title);
    PressLarge(true);
    const std::string saved = TestSupport::ReadFile(LocalSaveStorage::SaveFilePath());
    const int cash = Cash();
    LeaveToMainMenu();

    ASSERT_TRUE(ui.Click("NewGameButton"));
    ASSERT_TRUE(UiDriver::IsActiveInHierarchy("NewGameQuestion"));
    const std::string details = UiDriver::TextOf("NewGameDetails").value_or("");
    EXPECT_NE(details.find("month 1"), std::string::npos) << details;
    EXPECT_NE(details.find(Engine::Culture::Current().FormatFixed(cash / 100.0, 2) + "\u00A0€"),
              std::string::npos)
        << details;
    EXPECT_NE(details.find("achievements: 1"), std::string::npos) << details;
    // The default answer keeps the game: it is the selection, so Return would press it.
    ASSERT_NE(Engine::UI::EventSystem::Current(), nullptr);
    EXPECT_EQ(Engine::UI::EventSystem::Current()->CurrentSelectedGameObject()->Name(),
              "Face");
    ASSERT_TRUE(ui.Click("KeepGameButton"));
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("NewGameQuestion"));
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("ContinueButton"));
    EXPECT_EQ(TestSupport::ReadFile(LocalSaveStorage::SaveFilePath()), saved);

    // Escape keeps it too; only the explicit answer deletes it.
    ASSERT_TRUE(ui.Click("NewGameButton"));
    ui.PressKey(Engine::Key::Escape);
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("NewGameQuestion"));
    EXPECT_TRUE(LocalSaveStorage::SaveExists());
    ASSERT_TRUE(ui.Click("NewGameButton"));
    driver.AdvanceSeconds(1.0);  // the question read: its delete answer takes presses now
    ASSERT_TRUE(ui.Click("StartAnewButton"));
    EXPECT_FALSE(LocalSaveStorage::SaveExists());
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("PlayButton"));
    EXPECT_TRUE(Player::AchievementNames.empty());
}

// A double click on New Game puts its second click where the question's delete answer now
// stands; that click is not an answer. Return gives the default answer, as Escape does.
TEST_F(NewGameQuestion, ADoubleClickOnNewGameOrReturnKeepsTheGame) {
    Money::MoneyBreakdown cash(0);
    cash.AddDenomination(Money::EuroDenominations::All().at(4), 2);
    Save save;
    save.SerializableMoneyBreakdown = Money::MoneyBreakdownExtensions::ToJson(cash);
    ASSERT_TRUE(LocalSaveStorage::Write(&save));
    const std::string saved = TestSupport::ReadFile(LocalSaveStorage::SaveFilePath());
    OpenMainMenu();

    ASSERT_TRUE(ui.Click("NewGameButton"));
    ASSERT_TRUE(ui.Click("StartAnewButton"));  // the double click's second press
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("NewGameQuestion"));
    EXPECT_EQ(TestSupport::ReadFile(LocalSaveStorage::SaveFilePath()), saved);
    ui.PressKey(Engine::Key::Return);
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("NewGameQuestion"));
    EXPECT_EQ(TestSupport::ReadFile(LocalSaveStorage::SaveFilePath()), saved);
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("ContinueButton"));
}

}  // namespace
}  // namespace GameTest
