// The screens of the menu and the game with the keyboard pointer alone: the settings panel
// and its language buttons, the practice room with a minigame's answer buttons, and the pause
// menu over a payment. Each screen's controls are found without any wiring of its own.
#include <algorithm>

#include "KeyboardSteps.h"
#include "PracticeFixture.h"
#include "engine/scene/Input.h"
#include "localisation/LocalisationManager.h"
#include "player/Player.h"

namespace PracticeTest {
namespace {

using Engine::Key;
using KeyboardSteps::Current;
using KeyboardSteps::PointerShown;
using Valdrin::PointerNavigation::PointerNavigationController;

class KeyboardScreens : public Practice {
protected:
    KeyboardScreens() { PointerNavigationController::ResetClassState(); }
    ~KeyboardScreens() override { PointerNavigationController::ResetClassState(); }

    void KeyPress(const char* name) {
        Engine::SceneObject* goal = UiDriver::Find(name);
        ASSERT_NE(goal, nullptr) << name;
        ASSERT_TRUE(KeyboardSteps::KeyTo(ui, *goal))
            << "cannot reach " << name << " from " << (Current() ? Current()->Name() : "nowhere");
        ui.PressKey(Key::Return);
    }
    // New Game on the start screen by key; the menu is then up.
    void MenuByKeys() {
        OpenMainMenu();
        ui.PressKey(Key::K);
        ASSERT_TRUE(PointerShown());
        KeyPress("NewGameButton");
        ASSERT_TRUE(driver.AdvanceUntil(
            [] { return UiDriver::IsActiveInHierarchy("PlayButton") && Uncovered(); },
            FRAMES_PER_SECOND * 5));
        driver.AdvanceFrame();
    }
};

TEST_F(KeyboardScreens, TheSettingsPanelAndALanguageAreChosenByKeys) {
    MenuByKeys();
    KeyPress("SettingsButton");
    driver.AdvanceFrames(2);
    ASSERT_TRUE(UiDriver::IsActiveInHierarchy("SettingsCard"));
    // The panel covers the menu: the pointer went into it and stays there.
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(Current()->IsChildOf(*UiDriver::Find("SettingsCard")));
    EXPECT_FALSE(KeyboardSteps::KeyTo(ui, *UiDriver::Find("PlayButton")));
    KeyPress("Language_de");
    driver.AdvanceFrames(2);
    EXPECT_EQ(UiDriver::TextOf("SettingsBackButton").value_or(""), "Zurück");
    // The language in use is locked: no target; the pointer went to a neighbour.
    ASSERT_NE(Current(), nullptr);
    EXPECT_FALSE(Current()->IsChildOf(*UiDriver::Find("Language_de")));
    KeyPress("SettingsBackButton");
    driver.AdvanceFrames(2);
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("SettingsCard"));
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(KeyboardSteps::KeyTo(ui, *UiDriver::Find("PlayButton")));
}

TEST_F(KeyboardScreens, AMinigameIsAnsweredByKeys) {
    MenuByKeys();
    KeyPress("PracticeButton");
    WaitForLobby();
    ASSERT_NE(Current(), nullptr);
    KeyPress("CountAmountChoice");
    driver.AdvanceSeconds(1.2);
    ASSERT_FALSE(UiDriver::IsActiveInHierarchy("PracticeLobby"));
    auto* questionnaire = QuestionnaireManager::Instance();
    const int right = Question().correctAnswerIndex;
    const std::string answer = "AnswerButton" + std::to_string(right);
    const int before = Player::Stats->CountMoneyEvaluation.Attempts();
    // Select, then confirm: two presses of the use key.
    KeyPress(answer.c_str());
    driver.AdvanceFrames(2);
    EXPECT_EQ(Face(right), questionnaire->selectedColor);
    ui.PressKey(Key::Space);
    driver.AdvanceFrames(2);
    EXPECT_EQ(Face(right), questionnaire->correctColor);
    EXPECT_EQ(Player::Stats->CountMoneyEvaluation.Attempts(), before + 1);
    // The congratulation comes over the minigame: the pointer goes onto its button.
    EXPECT_EQ(WaitForLargePopup(), "Congratulations!");
    auto& popup = *Popup::PopupManager::Instance()->largePopup;
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(Current()->IsChildOf(popup.gameObject()));
    KeyPress(popup.rightButton->gameObject().Name().c_str());
    driver.AdvanceSeconds(Popup::PopupManager::ANIMATION_DURATION + 0.1);
    EXPECT_FALSE(questionnaire->IsQuestionConfirmed());
}

TEST_F(KeyboardScreens, ThePauseMenuComesOverAPaymentAndResumesByKeys) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    ASSERT_FALSE(WaitForLargePopup().empty());
    StartEventAndWaitForPay();
    driver.AdvanceSeconds(1.0);
    ui.PressKey(Key::K);
    ASSERT_NE(Current(), nullptr);
    KeyPress("PauseButton");
    driver.AdvanceFrames(3);
    ASSERT_TRUE(UiDriver::IsActiveInHierarchy("PauseMenu"));
    // Over everything: only its buttons are targets now.
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(Current()->IsChildOf(*UiDriver::Find("PauseMenu")));
    EXPECT_FALSE(KeyboardSteps::KeyTo(ui, Payments().payButton->gameObject()));
    KeyPress("ResumeButton");
    driver.AdvanceFrames(3);
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("PauseMenu"));
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(KeyboardSteps::KeyTo(ui, Payments().payButton->gameObject()));
}

TEST_F(KeyboardScreens, TheGroceryOrderIsFilledAndOrderedByKeys) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    ASSERT_NE(AdvanceToEvent(PaymentEvents::Type::SHOPPING_EVENT),
              Popup::PopupManager::GetMonthEconomicsInfo().Title);
    ui.PressKey(Key::K);
    // "Start" on the shopping day's popup, by key.
    KeyPress(Popup::PopupManager::Instance()->largePopup->leftButton->gameObject().Name().c_str());
    ASSERT_TRUE(driver.AdvanceUntil(
        [] { return UiDriver::IsActiveInHierarchy("OrderButton") && Uncovered(); },
        FRAMES_PER_SECOND * 10));
    driver.AdvanceSeconds(5.0);  // the camera stands before the laptop
    // The laptop's controls only: the calendar has gone off screen.
    ASSERT_NE(Current(), nullptr);
    auto plus = [this](const char* cell) {
        Engine::SceneObject* item = UiDriver::Find(cell);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(KeyboardSteps::KeyTo(ui, *item->Find("PlusButton"))) << cell;
        ui.PressKey(Key::Return);
    };
    plus("GroceryItem1");
    ui.PressKey(Key::Space);  // the pointer stays on it: a second milk
    plus("GroceryItem4");
    EXPECT_EQ(UiDriver::TextOf("TotalPrice"), "5.60 €");
    ASSERT_TRUE(KeyboardSteps::KeyTo(ui, *UiDriver::Find("GroceryItem4")->Find("MinusButton")));
    ui.PressKey(Key::Return);
    EXPECT_EQ(UiDriver::TextOf("TotalPrice"), "2.50 €");
    KeyPress("OrderButton");
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] {
            return Payments().CurrentPhase() == PaymentEvents::PaymentEventManager::Phase::Open;
        },
        FRAMES_PER_SECOND * 30));
    EXPECT_EQ(Payments().CostInCents(), 250);
}

}  // namespace
}  // namespace PracticeTest
