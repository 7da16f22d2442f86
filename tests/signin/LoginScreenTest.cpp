/*
 * Builds the login screen with SignIn::BuildLoginScreen, as opposed to wiring panels by hand, and
 * uses it offline through clicks and visible texts. Build makes the engine, event system, canvas
 * and main menu panel first, because the screen takes the canvas and the menu as arguments, and
 * then runs one frame so the manager can start. The tests look up objects by name, so the names
 * given to the objects are part of what is checked.
 */
#include "signin/LoginScreen.h"

#include <gtest/gtest.h>

#include "SigninFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "localisation/LocalisationManager.h"
#include "player/LocalSaveStorage.h"

namespace {

// The screen as a login scene builds it, clicked through the event system.
class LoginScreenTest : public SigninTest::SigninFixture {
protected:
    void Build() {
        MakeEngine(true);
        Engine::CreateObject("EventSystem").AddComponent<Engine::UI::EventSystem>();
        auto& canvas = Engine::CreateObject("Canvas");
        canvas.AddComponent<Engine::UI::RectTransform>();
        canvas.AddComponent<Engine::UI::Canvas>();
        // The menu belongs to the caller and not to the login screen, which is only handed a
        // pointer to show it with.
        auto& menu = Engine::CreateObject("MainMenuPanel", &canvas);
        menu.AddComponent<Engine::UI::RectTransform>();
        screen_ = SignIn::BuildLoginScreen(canvas, &menu);
        driver_.AdvanceFrame();
    }

    SignIn::LoginScreen screen_;
    // Bound to the base class's driver_, which is constructed before this member, so the reference
    // is good from the start.
    Engine::UI::UiDriver ui_{driver_};
};

TEST_F(LoginScreenTest, WithoutASaveOnlyNewGameLeadsOnToTheMainMenu) {
    Build();
    EXPECT_TRUE(Engine::UI::UiDriver::IsActiveInHierarchy("OfflineStartPanel"));
    EXPECT_FALSE(Engine::UI::UiDriver::IsActiveInHierarchy("MainMenuPanel"));
    EXPECT_FALSE(screen_.continueButton->IsInteractable());
    ASSERT_TRUE(ui_.Click("ContinueButton"));
    // The start panel staying open is the proof that the disabled button did nothing, since Click
    // succeeds either way.
    EXPECT_TRUE(Engine::UI::UiDriver::IsActiveInHierarchy("OfflineStartPanel"));

    ASSERT_TRUE(ui_.Click("NewGameButton"));
    EXPECT_FALSE(Engine::UI::UiDriver::IsActiveInHierarchy("OfflineStartPanel"));
    EXPECT_TRUE(Engine::UI::UiDriver::IsActiveInHierarchy("MainMenuPanel"));
    EXPECT_EQ(Player::ID, std::optional<std::string>("OfflinePlayer"));
    EXPECT_FALSE(SaveManager::Save);
}

TEST_F(LoginScreenTest, TheButtonLabelsFollowTheLanguage) {
    Build();
    EXPECT_TRUE(Engine::UI::UiDriver::IsTextShown("Continue"));
    EXPECT_TRUE(Engine::UI::UiDriver::IsTextShown("New Game"));
    // No frame runs between loading the dictionary and the check, so the label has to change
    // during the load itself.
    Corvex::Localisation::LocalisationManager::LoadDicionary("de");
    EXPECT_TRUE(Engine::UI::UiDriver::IsTextShown("Weiter"));
}

}  // namespace
