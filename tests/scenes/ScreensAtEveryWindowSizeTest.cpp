// Every screen of the game at six window sizes from 800x600 to 3840x2160 and from 4:3 to
// 21:9, headless through the real scenes with the real font measuring the labels: no label or
// control may be cut by the window's edge, no label may need more room than its box, and no
// two labels may overlap. The controls a player needs on each screen must be wholly in the
// window. Pictures of the main screens are kept in screenshots/window_sizes/ of the build
// folder (or $EB_KEEP_SCREENSHOTS).
#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "GameFixture.h"
#include "RealTextMeasure.h"
#include "ScreenShot.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Device.h"
#include "engine/ui/Canvas.h"
#include "minigames/QuestionnaireManager.h"
#include "popup/PopupManager.h"
#include "scenes/LayoutCheck.h"

namespace GameTest {
namespace {

using Engine::UI::UiDriver;
using PaymentEvents::Type;

struct Size {
    int width;
    int height;
};

void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

class ScreensAtEveryWindowSize : public GameScene, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override { Engine::Screen::SetSize(GetParam().width, GetParam().height); }

    std::string SizeName() const {
        return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    }
    // The screen as it is now has no layout fault, and the named controls are wholly in the
    // window.
    void Check(const std::string& screen, const std::vector<std::string>& controls = {}) {
        driver.AdvanceFrames(2);
        CheckCornerButtonsCoverNothing(screen);
        for (const auto& problem : Launch::FindLayoutProblems())
            ADD_FAILURE() << SizeName() << ", " << screen << ": " << problem.where << " \""
                          << problem.text << "\" " << problem.what;
        const float w = static_cast<float>(GetParam().width);
        const float h = static_cast<float>(GetParam().height);
        for (const std::string& name : controls) {
            const Engine::SceneObject* control = UiDriver::Find(name);
            ASSERT_NE(control, nullptr) << screen << ": no " << name;
            EXPECT_TRUE(control->ActiveInHierarchy()) << screen << ": " << name << " is hidden";
            const auto r = UiDriver::ScreenRect(*control);
            ASSERT_TRUE(r.has_value()) << screen << ": " << name << " has no place on screen";
            EXPECT_TRUE(r->XMin() >= -1.0f && r->YMin() >= -1.0f && r->XMax() <= w + 1.0f &&
                        r->YMax() <= h + 1.0f && r->width > 8.0f && r->height > 8.0f)
                << SizeName() << ", " << screen << ": " << name << " at " << r->x << "," << r->y
                << " size " << r->width << "x" << r->height;
        }
    }
    // The sorting order of the canvas an object is drawn with.
    static int DrawOrderOf(const Engine::SceneObject& object) {
        for (const Engine::SceneObject* o = &object; o != nullptr; o = o->Parent()) {
            if (const auto* canvas = o->GetComponent<Engine::UI::Canvas>())
                return canvas->RootCanvas().sortingOrder;
        }
        return 0;
    }
    // The buttons the game room keeps in the top right corner over the room and its popups
    // (pause, practice) lie over no part of a card or popup that is shown beneath them.
    void CheckCornerButtonsCoverNothing(const std::string& screen) {
        for (const char* button : {"PauseButton", "PracticeDeskButton"}) {
            const Engine::SceneObject* b = UiDriver::Find(button);
            if (b == nullptr || !b->ActiveInHierarchy())
                continue;
            const auto br = UiDriver::ScreenRect(*b);
            for (const char* card : {"ProgressCard", "SmallPopup", "LargePopup"}) {
                const Engine::SceneObject* c = UiDriver::Find(card);
                if (c == nullptr || !c->ActiveInHierarchy() || DrawOrderOf(*c) > DrawOrderOf(*b))
                    continue;
                const auto cr = UiDriver::ScreenRect(*c);
                ASSERT_TRUE(br && cr) << screen << ": " << button << " or " << card;
                const float overlapX =
                    std::min(br->XMax(), cr->XMax()) - std::max(br->XMin(), cr->XMin());
                const float overlapY =
                    std::min(br->YMax(), cr->YMax()) - std::max(br->YMin(), cr->YMin());
                EXPECT_FALSE(overlapX > 1.0f && overlapY > 1.0f)
                    << SizeName() << ", " << screen << ": " << button << " lies over " << card
                    << " by " << overlapX << "x" << overlapY;
            }
        }
    }
    void Keep(const std::string& name) {
        ShootScreen(driver, assets, std::filesystem::current_path() / "screenshots/window_sizes",
                    name + "_" + SizeName());
    }
    void ToCalendar() {
        StartNewGame();
        ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
        Check("month start popup", {"PauseButton"});
        PressLarge(true);
        ASSERT_FALSE(WaitForLargePopup().empty());
    }

    RealTextMeasure measure{assets};
};

TEST_P(ScreensAtEveryWindowSize, TheMenusFit) {
    OpenMainMenu();
    Check("start screen", {"NewGameButton", "SettingsButton"});
    Keep("start");
    ASSERT_TRUE(ui.Click("SettingsButton"));
    Check("settings", {"SettingsBackButton", "ResetSettingsButton"});
    Keep("settings");
    ASSERT_TRUE(ui.Click("ResetSettingsButton"));
    Check("reset settings", {"ResetConfirmButton", "ResetCancelButton"});
    ASSERT_TRUE(ui.Click("ResetCancelButton"));
    driver.PressKey(Engine::Key::Escape);
    driver.AdvanceFrames(2);

    ASSERT_TRUE(ui.Click("NewGameButton"));
    driver.AdvanceSeconds(1.0);
    Check("main menu",
          {"PlayButton", "PracticeButton", "ProgressButton", "AchievementsButton", "QuitButton"});
    Keep("main_menu");
    ASSERT_TRUE(ui.Click("AchievementsButton"));
    driver.AdvanceSeconds(1.0);
    Check("achievements", {"CloseButton"});
    ASSERT_TRUE(ui.Click("CloseButton"));
    driver.AdvanceSeconds(1.0);
    ASSERT_TRUE(ui.Click("ProgressButton"));
    driver.AdvanceSeconds(0.5);
    Check("my progress", {"ProgressBackButton"});
    ASSERT_TRUE(ui.Click("ProgressBackButton"));
    driver.AdvanceSeconds(0.5);
}

TEST_P(ScreensAtEveryWindowSize, ThePracticeRoomFits) {
    OpenMainMenu();
    ASSERT_TRUE(ui.Click("NewGameButton"));
    driver.AdvanceSeconds(1.0);
    ASSERT_TRUE(ui.Click("PracticeButton"));
    ASSERT_TRUE(driver.AdvanceUntil([] { return UiDriver::IsActiveInHierarchy("PracticeLobby"); },
                                    FRAMES_PER_SECOND * 20));
    driver.AdvanceSeconds(1.5);
    Check("practice room",
          {"CountAmountChoice", "CountChangeChoice", "PayChoice", "LeavePracticeButton"});
    Keep("practice_room");
    for (const char* game : {"CountAmount", "CountChange", "Pay"}) {
        ASSERT_TRUE(ui.Click(std::string(game) + "Choice"));
        driver.AdvanceSeconds(1.5);
        Check(std::string("practice ") + game, {std::string(game) + "EndButton"});
        Keep(std::string("practice_") + game);
        if (std::string(game) == "CountChange") {
            auto* questionnaire = QuestionnaireManager::Instance();
            const int right = questionnaire->CurrentQuestion().correctAnswerIndex;
            questionnaire->SelectAnswer(right);
            questionnaire->SelectAnswer(right);
            ASSERT_FALSE(WaitForLargePopup().empty());
            Check("congratulation");
            PressLarge(true);
        }
        ASSERT_TRUE(ui.Click(std::string(game) + "EndButton"));
        driver.AdvanceSeconds(1.2);
    }
}

TEST_P(ScreensAtEveryWindowSize, TheCalendarThePaymentAndThePauseFit) {
    ToCalendar();
    Check("event popup on the calendar", {"PauseButton"});
    Keep("calendar_popup");
    PressLarge(false, false);  // "Start" of the first event (bills are never skipped)
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] { return Payments().payButton->gameObject().ActiveInHierarchy(); },
        FRAMES_PER_SECOND * 20));
    driver.AdvanceSeconds(1.0);
    Check("payment screen", {"PayButton", "PauseButton"});
    Keep("payment");
    ui.PressKey(Engine::Key::Escape);
    Check("pause menu", {"ResumeButton", "PauseMainMenuButton", "PauseQuitButton"});
    Keep("pause");
    ASSERT_TRUE(ui.Click("ResumeButton"));
    PayAtLeast(Payments().CostInCents() + 1);
    PressPay();
    ASSERT_FALSE(WaitForLargePopup().empty());
    Check("payment result");
    Keep("payment_result");
}

TEST_P(ScreensAtEveryWindowSize, TheGroceryOrderAndTheMonthSummaryFit) {
    ToCalendar();
    ASSERT_NE(AdvanceToEvent(Type::SHOPPING_EVENT),
              Popup::PopupManager::GetMonthEconomicsInfo().Title);
    PressLarge(false);  // "Start"
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] { return std::abs(CameraPosition().x - PlacePosition("LaptopPlace").x) < 1e-3f; },
        FRAMES_PER_SECOND * 10));
    driver.AdvanceSeconds(1.0);
    ASSERT_TRUE(ui.Click("PlusButton"));
    Check("grocery order", {"OrderButton", "PlusButton", "MinusButton"});
    Keep("grocery_order");
    ASSERT_TRUE(ui.Click("OrderButton"));
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] { return Payments().payButton->gameObject().ActiveInHierarchy(); },
        FRAMES_PER_SECOND * 20));
    PayAtLeast(Payments().CostInCents());
    PressPay();
    ASSERT_FALSE(WaitForLargePopup().empty());
    PressLarge(true);
    ASSERT_EQ(AdvanceToEvent(Type::NO_EVENT), Popup::PopupManager::GetMonthEconomicsInfo().Title);
    Check("month summary", {"PauseButton"});
    Keep("month_summary");
    // My progress from the summary, with the month's bars and columns in it.
    PressLarge(false, false);
    ASSERT_TRUE(driver.AdvanceUntil([] { return UiDriver::IsActiveInHierarchy("ProgressView"); },
                                    FRAMES_PER_SECOND * 3));
    driver.AdvanceSeconds(0.5);
    Check("my progress after a month", {"ProgressBackButton"});
    Keep("progress");
    ASSERT_TRUE(ui.Click("ProgressBackButton"));
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthEconomicsInfo().Title);

    // The New Game question over the start screen, with this month's save to lose.
    ASSERT_TRUE(ui.Click("PauseButton"));
    ASSERT_TRUE(ui.Click("PauseMainMenuButton"));
    ASSERT_TRUE(driver.AdvanceUntil([] { return UiDriver::IsActiveInHierarchy("ContinueButton"); },
                                    FRAMES_PER_SECOND * 20));
    driver.AdvanceSeconds(1.0);
    ASSERT_TRUE(ui.Click("NewGameButton"));
    ASSERT_TRUE(UiDriver::IsActiveInHierarchy("NewGameQuestion"));
    Check("new game question", {"KeepGameButton", "StartAnewButton"});
    Keep("new_game_question");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreensAtEveryWindowSize,
                         ::testing::Values(Size{800, 600}, Size{1024, 768}, Size{1280, 720},
                                           Size{1920, 1080}, Size{2560, 1080}, Size{3840, 2160}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace GameTest

namespace GameTest {
namespace {

// A window of other proportions than the room's (3:2, 4:3, 21:9) shows the calendar place
// whole: the month's grid on the calendar's paper (which is part of the wall's picture), the
// budget panel and the way back to the menu inside the window.
class CalendarInOtherProportions : public GameScene, public ::testing::WithParamInterface<Size> {};

TEST_P(CalendarInOtherProportions, TheGridStaysOnItsPaperAndThePanelIsWhole) {
    Engine::Screen::SetSize(GetParam().width, GetParam().height);
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    driver.AdvanceSeconds(1.0);
    const auto wall = UiDriver::ScreenRect(*UiDriver::Find("CalendarWall"));
    const auto sheet = UiDriver::ScreenRect(*UiDriver::Find("CalendarSheet"));
    ASSERT_TRUE(wall && sheet);
    // The paper as the wall's picture draws it: from 24 % to 76 % of its width, from 9 % to
    // 85 % of its height from the top.
    const Engine::Rect paper{wall->x + wall->width * 0.24f, wall->y + wall->height * 0.15f,
                             wall->width * 0.52f, wall->height * 0.76f};
    EXPECT_GE(sheet->XMin(), paper.XMin() - 1.0f);
    EXPECT_LE(sheet->XMax(), paper.XMax() + 1.0f);
    EXPECT_GE(sheet->YMin(), paper.YMin() - 1.0f);
    EXPECT_LE(sheet->YMax(), paper.YMax() + 1.0f);
    const float w = static_cast<float>(GetParam().width);
    const float h = static_cast<float>(GetParam().height);
    for (const char* name : {"BudgetPanel", "MainMenuButton", "CalendarSheet"}) {
        const auto r = UiDriver::ScreenRect(*UiDriver::Find(name));
        ASSERT_TRUE(r) << name;
        EXPECT_TRUE(r->XMin() >= -1.0f && r->YMin() >= -1.0f && r->XMax() <= w + 1.0f &&
                    r->YMax() <= h + 1.0f)
            << name << " at " << r->x << "," << r->y << " size " << r->width << "x" << r->height;
    }
}

INSTANTIATE_TEST_SUITE_P(Proportions, CalendarInOtherProportions,
                         ::testing::Values(Size{900, 600}, Size{800, 600}, Size{2560, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace GameTest

namespace GameTest {
namespace {

// The calendar as it is seen between two popups, while the marker walks on, in English and in
// German (the longest weekday names) at the window sizes where the names are the most
// cramped: every weekday name in its column, no two touching, no event name or figure of the
// budget panel running into the next.
class CalendarBetweenPopups : public GameScene,
                              public ::testing::WithParamInterface<std::tuple<const char*, Size>> {
};

TEST_P(CalendarBetweenPopups, WeekdaysAndFiguresKeepToTheirBoxes) {
    const auto& [language, size] = GetParam();
    Engine::Screen::SetSize(size.width, size.height);
    Engine::SettingsStore::Shared().SetString("Language", language);
    RealTextMeasure measure{assets};
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    ASSERT_FALSE(WaitForLargePopup().empty());
    // The calendar as it is between popups: the popups' layer put aside for the look (what it
    // covers is laid out the same whether it is there or not).
    Engine::SceneObject* popups = Engine::UI::UiDriver::Find("PopupCanvas");
    ASSERT_NE(popups, nullptr);
    popups->SetActive(false);
    driver.AdvanceFrames(2);
    const auto problems = Launch::FindLayoutProblems();
    for (const auto& problem : problems)
        ADD_FAILURE() << language << " at " << size.width << "x" << size.height << ": "
                      << problem.where << " \"" << problem.text << "\" " << problem.what;
    ShootScreen(driver, assets, std::filesystem::current_path() / "screenshots/window_sizes",
                std::string("calendar_") + language + "_" + std::to_string(size.width) + "x" +
                    std::to_string(size.height));
    popups->SetActive(true);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, CalendarBetweenPopups,
                         ::testing::Combine(::testing::Values("en", "de"),
                                            ::testing::Values(Size{1280, 720}, Size{800, 600},
                                                              Size{2560, 1080})),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, Size>>& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param).width) + "x" +
                                    std::to_string(std::get<1>(info.param).height);
                         });

}  // namespace
}  // namespace GameTest
