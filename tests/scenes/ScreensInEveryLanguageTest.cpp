// Every screen of the game in every language, at 1280x720 and at the smallest window the game
// allows (800x600): no text may need more room than its box gives or lie outside the window
// (see LanguageSweep.h). Pictures of the main menu and of a payment screen in Greek,
// Bulgarian and Finnish are kept in screenshots/languages/ of the build folder.
#include <string>

#include "LanguageSweep.h"
#include "calendar_scene/MonthAdvice.h"
#include "localisation/LocalisationManager.h"
#include "minigames/QuestionnaireManager.h"
#include "popup/PopupManager.h"
#include "scenes/Scenes.h"

namespace GameTest {
namespace {

using Engine::UI::UiDriver;

class ScreensInEveryLanguage : public LanguageSweep {};

// The menus, a day's payment with what follows it, the pause menu, the New Game question, the
// progress screen and the practice room, in the order a player meets them.
TEST_P(ScreensInEveryLanguage, EveryTextFitsItsBox) {
    OpenMainMenu();
    ASSERT_EQ(Corvex::Localisation::LocalisationManager::CurrectLanguageCulture(), Code());
    Check("start screen");
    Keep("start_screen");

    ASSERT_TRUE(ui.Click("SettingsButton"));
    Check("settings");
    driver.PressKey(Engine::Key::Escape);
    driver.AdvanceFrames(2);

    ASSERT_TRUE(ui.Click("NewGameButton"));
    driver.AdvanceSeconds(1.0);
    Check("main menu");
    Keep("main_menu");
    ASSERT_TRUE(ui.Click("AchievementsButton"));
    driver.AdvanceSeconds(1.0);
    Check("achievements");
    ASSERT_TRUE(ui.Click("CloseButton"));
    driver.AdvanceSeconds(1.0);

    Play();
    ASSERT_FALSE(WaitForLargePopup().empty());
    Check("month start");
    PressLarge(true);
    ASSERT_FALSE(WaitForLargePopup().empty());
    Check("event popup on the calendar");
    StartEventAndWaitForPay();
    driver.AdvanceSeconds(1.0);
    Check("payment screen");
    Keep("payment");

    ui.PressKey(Engine::Key::Escape);
    ASSERT_TRUE(UiDriver::IsActiveInHierarchy("PauseMenu"));
    Check("pause menu");
    ASSERT_TRUE(ui.Click("ResumeButton"));

    // Paid exactly, the first payment earns an achievement, announced after the result.
    ASSERT_TRUE(PayExactly(Payments().CostInCents()));
    PressPay();
    ASSERT_FALSE(WaitForLargePopup().empty());
    Check("payment result");
    PressLarge(true);
    ASSERT_EQ(WaitForLargePopup(),
              Corvex::Localisation::LocalisationManager::T("Congratulations!"));
    Check("achievement unlocked");
    PressLarge(true);
    driver.AdvanceSeconds(1.0);
    Keep("calendar");

    ASSERT_TRUE(ui.Click("PauseButton"));
    ASSERT_TRUE(ui.Click("PauseMainMenuButton"));
    ASSERT_TRUE(driver.AdvanceUntil([] { return UiDriver::IsActiveInHierarchy("ContinueButton"); },
                                    FRAMES_PER_SECOND * 20));
    driver.AdvanceSeconds(1.0);
    ASSERT_TRUE(ui.Click("NewGameButton"));
    ASSERT_TRUE(UiDriver::IsActiveInHierarchy("NewGameQuestion"));
    Check("New Game question");
    ASSERT_TRUE(ui.Click("KeepGameButton"));
    ASSERT_TRUE(ui.Click("ContinueButton"));
    driver.AdvanceSeconds(1.0);
    ASSERT_TRUE(ui.Click("ProgressButton"));
    ASSERT_TRUE(UiDriver::IsActiveInHierarchy("ProgressView"));
    Check("progress");
    ui.PressKey(Engine::Key::Escape);
    ASSERT_FALSE(UiDriver::IsActiveInHierarchy("ProgressView"));

    // The practice room and each of its minigames, then back to the menu.
    ASSERT_TRUE(ui.Click("PracticeButton"));
    ASSERT_TRUE(
        driver.AdvanceUntil([] { return UiDriver::IsActiveInHierarchy("LeavePracticeButton"); },
                            FRAMES_PER_SECOND * 20));
    driver.AdvanceSeconds(1.0);
    Check("practice room");
    for (const char* game : {"CountAmount", "CountChange", "Pay"}) {
        ASSERT_TRUE(ui.Click(std::string(game) + "Choice"));
        driver.AdvanceSeconds(1.2);
        Check(std::string("practice ") + game);
        ASSERT_TRUE(ui.Click(std::string(game) + "EndButton"));
        driver.AdvanceSeconds(1.2);
    }
    ASSERT_TRUE(ui.Click("LeavePracticeButton"));
    ASSERT_TRUE(driver.AdvanceUntil([] { return UiDriver::IsActiveInHierarchy("PlayButton"); },
                                    FRAMES_PER_SECOND * 20));
    driver.AdvanceSeconds(1.0);
}

// The practice room's lobby, its three minigame screens and a congratulation, in every
// language: the help lines and answers fit as well as the game room's texts do.
TEST_P(ScreensInEveryLanguage, ThePracticeRoomsTextsFitTheirBoxes) {
    OpenMainMenu();
    ASSERT_TRUE(ui.Click("NewGameButton"));
    driver.AdvanceSeconds(1.0);
    ASSERT_TRUE(ui.Click("PracticeButton"));
    ASSERT_TRUE(driver.AdvanceUntil([] { return UiDriver::IsActiveInHierarchy("PracticeLobby"); },
                                    FRAMES_PER_SECOND * 20));
    driver.AdvanceSeconds(1.5);
    Check("practice room");
    Keep("practice_room");
    const std::pair<const char*, const char*> screens[] = {
        {"CountAmountChoice", "CountAmountEndButton"},
        {"CountChangeChoice", "CountChangeEndButton"},
        {"PayChoice", "PayEndButton"}};
    for (const auto& [choice, end] : screens) {
        ASSERT_TRUE(ui.Click(choice));
        driver.AdvanceSeconds(1.5);
        Check(choice);
        Keep(choice);
        if (std::string(choice) == "CountChangeChoice") {
            auto* questionnaire = QuestionnaireManager::Instance();
            const int right = questionnaire->CurrentQuestion().correctAnswerIndex;
            questionnaire->SelectAnswer(right);
            questionnaire->SelectAnswer(right);
            ASSERT_FALSE(WaitForLargePopup().empty());
            Check("congratulation");
            PressLarge(true);
        }
        ASSERT_TRUE(ui.Click(end));
        driver.AdvanceFrames(2);
    }
}

// The game's standard messages in the large popup over the calendar, the month summary with
// each kind of advice, and the small popup that says the game could not be saved.
TEST_P(ScreensInEveryLanguage, TheStandardMessagesFitThePopups) {
    StartNewGame();
    ASSERT_FALSE(WaitForLargePopup().empty());
    Popup::PopupManager::ClosePopups();
    driver.AdvanceSeconds(1.0);
    using Popup::PopupManager;
    const std::pair<const char*, Popup::PopupCreateInfo> messages[] = {
        {"underpaid", PopupManager::GetUnderpaidInfo()},
        {"overpaid", PopupManager::GetOverpaidInfo(187.55f)},
        {"insufficient funds", PopupManager::GetInsufficientFundsInfo()},
        {"congratulations", PopupManager::GetCongratulationsInfo()},
    };
    for (const auto& [name, info] : messages) {
        PopupManager::ShowPopup(info);
        ASSERT_FALSE(WaitForLargePopup().empty()) << name;
        Check(name);
        PressLarge(true);
    }
    // The month summary with each kind of month's advice, the longest texts of the game.
    const Statistics::MonthRecord months[] = {
        {1, 80000, 91050, 24000},  // overspent: nothing left
        {1, 80000, 60000, 30000},  // a large share on extras
        {1, 80000, 40000, 5000},   // a quarter or more kept
        {1, 80000, 70000, 5000},   // bills took most of it
    };
    for (const Statistics::MonthRecord& month : months) {
        Popup::PopupCreateInfo summary = PopupManager::GetMonthEconomicsInfo();
        summary.Content.push_back(Popup::PopupContent::MakeText(Calendar::SavedLine(month)));
        summary.Content.push_back(Popup::PopupContent::MakeText(Calendar::MonthAdvice(month)));
        PopupManager::ShowPopup(summary);
        ASSERT_FALSE(WaitForLargePopup().empty());
        Check("month summary with \"" + Calendar::MonthAdvice(month) + "\"");
        if (&month == &months[0])
            Keep("month_summary_overspent");
        PressLarge(true);
    }

    PopupManager::ShowPopup(PopupManager::GetSaveFailedInfo());
    driver.AdvanceSeconds(1.0);
    ASSERT_TRUE(PopupManager::Instance()->smallPopup->gameObject().ActiveInHierarchy());
    Check("save failed");
    Keep("save_failed");
}

// The gallery of notes and coins, opened as its own scene, down to the smallest window.
TEST_P(ScreensInEveryLanguage, TheGallerysTextsFitTheirBoxes) {
    ASSERT_TRUE(driver.LoadSceneNow(Launch::GALLERY_SCENE));
    driver.AdvanceSeconds(1.0);
    ASSERT_EQ(Corvex::Localisation::LocalisationManager::CurrectLanguageCulture(), Code());
    Check("gallery");
    Keep("gallery");
}

INSTANTIATE_LANGUAGE_SWEEP(ScreensInEveryLanguage);

}  // namespace
}  // namespace GameTest
