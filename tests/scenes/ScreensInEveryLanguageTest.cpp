// Every screen of the game in every language, at 1280x720 and at the smallest window the game
// allows (800x600), headless through the real scenes with the real font measuring the labels:
// no text may need more room than its box gives or lie outside the window. Pictures of the
// main menu and of a payment screen in Greek, Bulgarian and Finnish are kept in
// screenshots/languages/ of the build folder (or $EB_KEEP_SCREENSHOTS).
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "ScreenShot.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Device.h"
#include "engine/sdl/UiRenderer.h"
#include "localisation/Languages.h"
#include "localisation/LocalisationManager.h"
#include "minigames/QuestionnaireManager.h"
#include "popup/PopupManager.h"
#include "scenes/TextFit.h"

namespace Corvex::Localisation {
void PrintTo(const GameLanguage& language, std::ostream* out) {
    *out << language.code;
}
}  // namespace Corvex::Localisation

namespace GameTest {
namespace {

using Corvex::Localisation::GAME_LANGUAGES;
using Engine::UI::UiDriver;

struct Size {
    int width;
    int height;
};

void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

// Labels measured with the font the renderer draws them in, for as long as it lives.
class RealTextMeasure {
public:
    explicit RealTextMeasure(Launch::GameAssets& assets)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)),
          ui_(std::make_unique<Engine::UiRenderer>(
              renderer_, [&assets](std::string_view id) { return assets.Picture(id); })) {
        ui_->InstallTextMeasure();
    }
    ~RealTextMeasure() {
        ui_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<Engine::UiRenderer> ui_;
};

class ScreensInEveryLanguage
    : public GameScene,
      public ::testing::WithParamInterface<std::tuple<Corvex::Localisation::GameLanguage, Size>> {
protected:
    void SetUp() override {
        Engine::Screen::SetSize(Window().width, Window().height);
        Engine::SettingsStore::Shared().SetString("Language", Code());
    }
    std::string Code() const { return std::string(std::get<0>(GetParam()).code); }
    Size Window() const { return std::get<1>(GetParam()); }
    bool KeepsPictures() const {
        return (Code() == "el" || Code() == "bg" || Code() == "fi") && Window().width == 1280;
    }
    void Check(const std::string& screen) {
        driver.AdvanceFrames(2);
        for (const auto& problem : Launch::FindTextFitProblems())
            ADD_FAILURE() << Code() << " at " << Window().width << "x" << Window().height << ", "
                          << screen << ": " << problem.where << " \"" << problem.text << "\" "
                          << problem.what;
    }
    void Keep(const std::string& name) {
        if (KeepsPictures())
            ShootScreen(driver, assets, std::filesystem::current_path() / "screenshots/languages",
                        name + "_" + Code());
    }
    void WaitForCameraAndPopups() { driver.AdvanceSeconds(1.5); }

    RealTextMeasure measure{assets};
};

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
    PayAtLeast(Payments().CostInCents());
    PressPay();
    ASSERT_FALSE(WaitForLargePopup().empty());
    Check("payment result");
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

std::string Name(const ::testing::TestParamInfo<ScreensInEveryLanguage::ParamType>& info) {
    const auto& [language, size] = info.param;
    return std::string(language.code) + "_" + std::to_string(size.width) + "x" +
           std::to_string(size.height);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensInEveryLanguage,
                         ::testing::Combine(::testing::ValuesIn(GAME_LANGUAGES),
                                            ::testing::Values(Size{1280, 720}, Size{800, 600})),
                         Name);

}  // namespace
}  // namespace GameTest
