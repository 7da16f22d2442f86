/*
 * Runs the login scene's start and its two offline buttons against a save file on disk, without a
 * window. BuildScene wires a LoginManager to bare panels by hand, and the first AdvanceFrame lets
 * it pick the opening panel and set up the buttons. A test that needs a file therefore writes it
 * before that frame. Clicks then go through the UiDriver, and the results are read from the
 * panels, from Player and from SaveManager::Save, which are shared static state.
 */
#include "signin/LoginManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SigninFixture.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "money/MoneyBreakdownExtensions.h"
#include "money/MoneyTestSupport.h"
#include "player/LocalSaveStorage.h"
#include "support/TempDir.h"

namespace {
using Engine::SceneObject;
using Engine::UI::Button;

// A three-day month with one rent day, built anew on each call, so a loaded month can be compared
// by value with a second call.
Calendar::Month SavedMonth() {
    Calendar::Month month;
    month.MonthCount = 3;
    month.Days = {{"Monday", 1, PaymentEvents::Type::NO_EVENT},
                  {"Tuesday", 2, PaymentEvents::Type::PAY_RENT},
                  {"Wednesday", 3, PaymentEvents::Type::NO_EVENT}};
    // Both are copies of list entries, so they have to be taken after Days is filled; front() and
    // back() on an empty list are undefined.
    month.FirstDay = month.Days.front();
    month.LastDay = month.Days.back();
    return month;
}

// The login scene as the offline build uses it: panels and the two start buttons on a canvas.
class LoginManagerTest : public SigninTest::SigninFixture {
protected:
    // Builds the scene but runs no frame, so a test can still change things before the manager
    // starts. The engine object comes first because its offline setting decides which screen the
    // manager opens.
    void BuildScene(bool offline) {
        MakeEngine(offline);
        Engine::CreateObject("EventSystem").AddComponent<Engine::UI::EventSystem>();
        auto& canvasObject = Engine::CreateObject("Canvas");
        canvasObject.AddComponent<Engine::UI::RectTransform>();
        canvasObject.AddComponent<Engine::UI::Canvas>();
        // Panels are created under the canvas and start out active, so a panel found hidden later
        // was hidden by the manager.
        auto panel = [&](const char* name) -> SceneObject& {
            auto& object = Engine::CreateObject(name, &canvasObject);
            object.AddComponent<Engine::UI::RectTransform>();
            return object;
        };
        auto& login = Engine::CreateObject("LoginManager").AddComponent<LoginManager>();
        login.loginCover = &panel("LoginCover");
        login.settingsPanel = &panel("SettingsPanel");
        login.userSelectionPanel = &panel("UserSelectionPanel");
        login.loginPanel = &panel("LoginPanel");
        login.mainMenuPanel = &panel("MainMenuPanel");
        auto& start = panel("OfflineStartPanel");
        login.offlineStartPanel = &start;
        // Buttons are children of the start panel and vanish with it. Their positions are 400
        // apart and each is 200 wide, which leaves a gap of 200, so a click on one cannot land on
        // the other.
        auto button = [&](const char* name, float x) -> Button* {
            auto& object = Engine::CreateObject(name, &start);
            auto& rect = object.AddComponent<Engine::UI::RectTransform>();
            rect.SetSizeDelta({200.0f, 80.0f});
            rect.SetAnchoredPosition({x, 0.0f});
            object.AddComponent<Engine::UI::Image>();
            return &object.AddComponent<Button>();
        };
        login.continueButton = button("ContinueButton", -200.0f);
        login.newGameButton = button("NewGameButton", 200.0f);
        // The scene owns the component; the fixture keeps a plain pointer that is good for as long
        // as the LoginManager object lives.
        login_ = &login;
    }

    // Writes a save whose parts are all different from a fresh player's, so that loading it leaves
    // visible traces. The money is one piece each of 10000, 2000, 200 and 50 cents, which makes
    // 12250. A failed write ends only this helper, though the test is still marked as failed.
    static void WriteSave() {
        Save save(SavedMonth(), 1, MonthEconomics(4500, 1200),
                  Money::MoneyBreakdownExtensions::ToJson(
                      MoneyTest::Make({{10000, 1}, {2000, 1}, {200, 1}, {50, 1}})),
                  {"First pay"}, std::make_shared<Statistics::Stats>());
        // One evaluation makes the stats differ from an empty set.
        save.Stats->AddEvaluation(PaymentEvents::Type::PAY_RENT, 2);
        ASSERT_TRUE(LocalSaveStorage::Write(&save));
    }

    static bool Active(const char* name) { return Engine::UI::UiDriver::IsActiveInHierarchy(name); }

    LoginManager* login_ = nullptr;
};

TEST_F(LoginManagerTest, OfflineStartWithoutSaveDisablesContinue) {
    BuildScene(true);
    driver_.AdvanceFrame();
    EXPECT_TRUE(Active("OfflineStartPanel"));
    for (const char* hidden :
         {"LoginCover", "LoginPanel", "SettingsPanel", "MainMenuPanel", "UserSelectionPanel"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    // Continue depends on the save file being there, while New Game can be used either way.
    EXPECT_FALSE(login_->continueButton->interactable);
    EXPECT_TRUE(login_->newGameButton->interactable);
    EXPECT_EQ(Player::ID, std::optional<std::string>("OfflinePlayer"));

    // A press of the disabled button does nothing.
    Engine::UI::UiDriver ui(driver_);
    // Click reports true here although the button is disabled, so its result says nothing about
    // whether an action ran; the panels checked next do.
    ASSERT_TRUE(ui.Click("ContinueButton"));
    EXPECT_TRUE(Active("OfflineStartPanel"));
    EXPECT_FALSE(Active("MainMenuPanel"));
}

TEST_F(LoginManagerTest, NewGameClearsTheOfflineFileAndOpensTheMainMenuWithAFreshPlayer) {
    WriteSave();
    BuildScene(true);
    driver_.AdvanceFrame();
    EXPECT_TRUE(login_->continueButton->interactable);
    // Spending and a loaded record are put in place first, so that the checks below show New Game
    // clearing them and not merely finding them empty.
    Player::AddSpenting(999, true);
    SaveManager::Save = LocalSaveStorage::Load();

    Engine::UI::UiDriver ui(driver_);
    ASSERT_TRUE(ui.Click("NewGameButton"));
    EXPECT_FALSE(LocalSaveStorage::SaveExists());
    EXPECT_FALSE(SaveManager::Save);
    // The save was worth 12250, so a total of 0 shows that no money came from the file.
    EXPECT_EQ(Player::GetMoneyBreakdown()->TotalValueInCents(), 0);
    EXPECT_EQ(Player::LastMonthEconomics, MonthEconomics());
    EXPECT_EQ(Player::ID, std::optional<std::string>("OfflinePlayer"));
    EXPECT_TRUE(Active("MainMenuPanel"));
    EXPECT_FALSE(Active("OfflineStartPanel"));
}

TEST_F(LoginManagerTest, ContinueTakesUpTheSaveAsTheCurrentRecordAndLoadsThePlayer) {
    WriteSave();
    BuildScene(true);
    driver_.AdvanceFrame();
    Engine::UI::UiDriver ui(driver_);
    ASSERT_TRUE(ui.Click("ContinueButton"));

    ASSERT_TRUE(SaveManager::Save);
    EXPECT_EQ(SaveManager::Save->Month, SavedMonth());
    EXPECT_EQ(SaveManager::Save->CurrentDay, 1);
    // 10000 + 2000 + 200 + 50, the four pieces WriteSave put into the file.
    EXPECT_EQ(Player::GetMoneyBreakdown()->TotalValueInCents(), 12250);
    EXPECT_EQ(Player::AchievementNames, (std::vector<std::string>{"First pay"}));
    // This compares the two shared pointers, not their contents: stats added through the player
    // later are then in the record as well.
    EXPECT_EQ(Player::Stats, SaveManager::Save->Stats);  // the save carries the live stats
    EXPECT_EQ(Player::ID, std::optional<std::string>("OfflinePlayer"));
    EXPECT_TRUE(Active("MainMenuPanel"));
    EXPECT_FALSE(Active("OfflineStartPanel"));
    EXPECT_TRUE(LocalSaveStorage::SaveExists());  // continuing keeps the file
}

TEST_F(LoginManagerTest, ContinueWithAnUnreadableSaveDisablesTheButtonAndStays) {
    // The JSON breaks off before its closing brace. The start looks only at whether the file
    // exists, so Continue is offered, and the damage shows when the button tries to load it.
    TestSupport::WriteFile(LocalSaveStorage::SaveFilePath(), "{\"Month\": 12");
    BuildScene(true);
    driver_.AdvanceFrame();
    ASSERT_TRUE(login_->continueButton->interactable);  // the file exists

    Engine::LogCapture log;
    // A marker in the player: with false the 700 goes into the first figure of MonthEconomics, and
    // it must still be there after the failed load.
    Player::AddSpenting(700, false);
    Engine::UI::UiDriver ui(driver_);
    ASSERT_TRUE(ui.Click("ContinueButton"));
    EXPECT_FALSE(login_->continueButton->interactable);
    EXPECT_TRUE(Active("OfflineStartPanel"));
    EXPECT_FALSE(Active("MainMenuPanel"));
    EXPECT_FALSE(SaveManager::Save);
    EXPECT_EQ(Player::LastMonthEconomics, MonthEconomics(700, 0));  // the player is untouched
}

// The save is written on purpose: with a file to continue from, the offline panel can stay hidden
// only because of the online setting.
TEST_F(LoginManagerTest, TheOnlineBuildDoesNotOpenTheOfflineScreen) {
    WriteSave();
    BuildScene(false);
    driver_.AdvanceFrame();
    EXPECT_TRUE(Active("LoginPanel"));
    EXPECT_FALSE(Active("OfflineStartPanel"));  // the online build signs in instead
    EXPECT_FALSE(login_->continueButton->onClick.HasSubscribers());
    // Offline the first frame already sets the ID to "OfflinePlayer"; online there is none until
    // somebody has signed in.
    EXPECT_FALSE(Player::ID.has_value());
}

// No frame is run, so the manager has not started and the listener added here is the one to be
// replaced. A single press then has to count once for the new action and not at all for the old
// one.
TEST_F(LoginManagerTest, ConfigureButtonLeavesOnlyTheNewAction) {
    BuildScene(true);
    int old = 0;
    int fresh = 0;
    login_->newGameButton->onClick.AddListener([&] { ++old; });
    LoginManager::ConfigureButton(login_->newGameButton.Get(), [&] { ++fresh; });
    login_->newGameButton->Press();
    EXPECT_EQ(old, 0);
    EXPECT_EQ(fresh, 1);
    LoginManager::ConfigureButton(nullptr, [] {});  // a missing button is skipped
    LoginManager::SetPanelActive(nullptr, true);
}

}  // namespace
