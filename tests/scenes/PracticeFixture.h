#pragma once
// The practice room as a player meets it, headless: on top of the game fixture, the way in
// from the menu, the lobby's choices and the questionnaire's answers.
#include <memory>
#include <string>

#include "GameFixture.h"
#include "engine/core/Culture.h"
#include "engine/scene/Find.h"
#include "engine/ui/CanvasGroup.h"
#include "minigames/QuestionnaireManager.h"
#include "player/LocalSaveStorage.h"
#include "screen_flow/ScreenFadeManager.h"

namespace PracticeTest {

using Engine::UI::UiDriver;
using GameTest::FRAMES_PER_SECOND;

template <typename T>
T& Find() {
    T* found = Engine::FindFirstObjectOfType<T>();
    EXPECT_NE(found, nullptr);
    return *found;
}

// Nothing covers the screen: the application-wide fade is gone.
inline bool Uncovered() {
    auto* fade = Valdrin::General::ScreenFadeManager::Instance();
    if (fade == nullptr)
        return true;
    auto* cover = fade->fadeCanvas.Get();
    return cover == nullptr || (cover->alpha <= 0.0f && !cover->blocksRaycasts);
}

class Practice : public GameTest::GameScene {
protected:
    ~Practice() override { Engine::Culture::SetCurrent("en-US"); }

    // New Game on the start screen, then Practice on the menu.
    void OpenFromMenu() {
        OpenMainMenu();
        ASSERT_TRUE(ui.Click("NewGameButton"));
        ASSERT_TRUE(driver.AdvanceUntil(
            [] { return UiDriver::IsActiveInHierarchy("PracticeButton"); }, FRAMES_PER_SECOND));
        ASSERT_TRUE(ui.Click("PracticeButton"));
        WaitForLobby();
    }
    void WaitForLobby() {
        ASSERT_TRUE(driver.AdvanceUntil(
            [] { return UiDriver::IsActiveInHierarchy("PracticeLobby") && Uncovered(); },
            FRAMES_PER_SECOND * 20));
        driver.AdvanceSeconds(1.0);
    }

    // A choice of the lobby; runs until its screen has come in.
    void Choose(const char* choice) {
        ASSERT_TRUE(ui.Click(choice));
        driver.AdvanceSeconds(1.2);
        ASSERT_FALSE(UiDriver::IsActiveInHierarchy("PracticeLobby"));
    }
    void Tap(int answer) {
        ASSERT_TRUE(ui.Click("AnswerButton" + std::to_string(answer)));
        driver.AdvanceFrames(2);
    }
    const Valdrin::General::CreateQuestionInfo& Question() {
        return QuestionnaireManager::Instance()->CurrentQuestion();
    }
    int WrongAnswer() { return (Question().correctAnswerIndex + 1) % 4; }
    Engine::Color Face(int answer) {
        return QuestionnaireManager::Instance()->answerButtons[answer]->colors.normalColor;
    }
    void PressPayProduct() { ASSERT_TRUE(ui.Click("PayProductButton")); }

    static std::shared_ptr<Save> SavedFile() { return LocalSaveStorage::Load(); }
};

}  // namespace PracticeTest
