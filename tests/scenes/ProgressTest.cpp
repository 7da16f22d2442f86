// The learner's help on the payment screen, chosen in the main menu's settings, and the
// "My progress" screen from the menu and from the month summary.
#include "GameFixture.h"
#include "cash/CashHelp.h"
#include "engine/core/Culture.h"
#include "engine/core/SettingsStore.h"
#include "player/Player.h"
#include "popup/PopupManager.h"

namespace GameTest {
namespace {

using Engine::UI::UiDriver;
using PaymentEvents::Type;

// These tests reach the payment screen through the real menu and game room, then read the help
// from what is shown on screen. Help is off unless a test turns it on.
class LearnerHelp : public GameScene {
protected:
    // Starts a game, accepts the month's opening popup and waits for the next one before starting
    // its event. It must stay void, because a failing ASSERT returns from it without a value.
    void ToPayment() {
        StartNewGame();
        ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
        PressLarge(true);
        ASSERT_FALSE(WaitForLargePopup().empty());
        StartEventAndWaitForPay();
    }
    // Counts the active texts found for "×" whose direct parent is called HelpCount. A hidden
    // badge adds nothing, nor does the same sign under another parent.
    static int ShownBadges() {
        int n = 0;
        for (const auto& piece : Money::Wallet::Instance()->MoneyInWallet()) (void)piece;
        for (const char* name : {"HelpCount"})
            for (auto* text : UiDriver::FindTexts("×", false))
                n += text->gameObject().ActiveInHierarchy() &&
                             text->gameObject().Parent()->Name() == name
                         ? 1
                         : 0;
        return n;
    }
};

TEST_F(LearnerHelp, TheSettingIsRememberedAndWithHelpShowsTotalAndPileCounts) {
    OpenMainMenu();
    EXPECT_FALSE(Money::IsHelpOn());  // the game as it is, by default
    ASSERT_TRUE(ui.Click("SettingsButton"));
    ASSERT_TRUE(ui.Click("WithHelpButton"));
    EXPECT_TRUE(Money::IsHelpOn());
    // The fallback of 0 makes this fail if the key was never written, so the choice must be in the
    // settings store and not just in Money's own state.
    EXPECT_EQ(Engine::SettingsStore::Shared().GetInt(Money::HELP_SETTING, 0), 1);
    ui.PressKey(Engine::Key::Escape);

    ASSERT_TRUE(ui.Click("NewGameButton"));
    Play();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    ASSERT_FALSE(WaitForLargePopup().empty());
    StartEventAndWaitForPay();
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("HelpTotal"));
    EXPECT_GT(ShownBadges(), 0);
    // front() needs a wallet with at least one piece in it.
    Money::MoneyPiece* first = Wallet().MoneyInWallet().front().Get();
    ASSERT_NE(first, nullptr);
    DragToZone(*first);
    driver.AdvanceFrame();
    // The expected text is built from the zone's own total. Dividing by 100.0 keeps the cents:
    // 1250 becomes 12.5 and is written with two decimals, in the number format of the current
    // culture.
    EXPECT_TRUE(UiDriver::IsTextShown(
        "In the tray: " + Engine::Culture::Current().FormatFixed(Zone().GetTotalValueInCents() / 100.0, 2) +
        " €"));

    // Help is switched off while the payment screen is open. One frame must be enough to take away
    // both the total and the badges.
    Money::SetHelpOn(false);
    driver.AdvanceFrame();
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("HelpTotal"));
    EXPECT_EQ(ShownBadges(), 0);
}

// Nothing here touches the setting, so this also covers the default. A piece is laid in the tray
// first, because an empty tray would be a weaker check that no total appears.
TEST_F(LearnerHelp, WithoutHelpTheScreenShowsNoTotal) {
    ToPayment();
    Money::MoneyPiece* first = Wallet().MoneyInWallet().front().Get();
    ASSERT_NE(first, nullptr);
    DragToZone(*first);
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("HelpTotal"));
    EXPECT_EQ(ShownBadges(), 0);
}

class MyProgress : public GameScene {};

TEST_F(MyProgress, TheMonthSummaryOpensItAndComesBackAndTheMenuShowsTheSameMonths) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    // Walks through the month until no event is left, which ends at the summary popup. By then
    // exactly one month must be in the history.
    ASSERT_EQ(AdvanceToEvent(Type::NO_EVENT), Popup::PopupManager::GetMonthEconomicsInfo().Title);
    ASSERT_EQ(Player::History.Months.size(), 1u);

    PressLarge(false);  // "My progress"
    ASSERT_TRUE(driver.AdvanceUntil([] { return UiDriver::IsActiveInHierarchy("ProgressView"); },
                                    64 * 3));
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("Month1Bills"));
    EXPECT_TRUE(UiDriver::IsTextShown("Month 1"));
    // Every bill paid so far has its bar and its numbers.
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("Kind0Bar0"));
    ASSERT_TRUE(ui.Click("ProgressBackButton"));
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("ProgressView"));
    // Back on the summary, which still leads on to the next month.
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthEconomicsInfo().Title);
    // Looking at the progress and coming back must not enter the same month a second time.
    EXPECT_EQ(Player::History.Months.size(), 1u);

    // From the main menu, with the game taken up from its save.
    ASSERT_TRUE(ui.Click("PauseButton"));
    ASSERT_TRUE(ui.Click("PauseMainMenuButton"));
    ASSERT_TRUE(driver.AdvanceUntil(
        [] { return UiDriver::IsActiveInHierarchy("ContinueButton"); }, 64 * 20));
    driver.AdvanceSeconds(1.0);
    // The session is reset before Continue, so the months and achievements checked below have to
    // come from the loaded save.
    Player::ResetSession();
    ASSERT_TRUE(ui.Click("ContinueButton"));
    ASSERT_TRUE(ui.Click("ProgressButton"));
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("ProgressView"));
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("Month1Bills"));
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("Achievement0Date"));
    // Escape must close the view here just as the back button did from the summary.
    ui.PressKey(Engine::Key::Escape);
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("ProgressView"));
}

}  // namespace
}  // namespace GameTest
