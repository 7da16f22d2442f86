#pragma once
// Screens of the game shown in every language at 1280x720 and at the smallest window the
// game allows (800x600), headless through the real scenes with the real font measuring the
// labels. Check() fails any text that needs more room than its box gives or lies outside the
// window, and any warning the game itself logged about a text that did not fit. Keep() keeps
// pictures in screenshots/languages/ of the build folder for Greek, Bulgarian and Finnish.
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>

#include "GameFixture.h"
#include "RealTextMeasure.h"
#include "ScreenShot.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Device.h"
#include "localisation/Languages.h"
#include "scenes/TextFit.h"

namespace Corvex::Localisation {
inline void PrintTo(const GameLanguage& language, std::ostream* out) {
    *out << language.code;
}
}  // namespace Corvex::Localisation

namespace GameTest {

struct WindowSize {
    int width;
    int height;
};

inline void PrintTo(const WindowSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

using LanguageAndSize = std::tuple<Corvex::Localisation::GameLanguage, WindowSize>;

class LanguageSweep : public GameScene, public ::testing::WithParamInterface<LanguageAndSize> {
protected:
    void SetUp() override {
        Engine::Screen::SetSize(Window().width, Window().height);
        Engine::SettingsStore::Shared().SetString("Language", Code());
    }
    std::string Code() const { return std::string(std::get<0>(GetParam()).code); }
    WindowSize Window() const { return std::get<1>(GetParam()); }
    bool KeepsPictures() const {
        return (Code() == "el" || Code() == "bg" || Code() == "fi") && Window().width == 1280;
    }
    void Check(const std::string& screen) {
        driver.AdvanceFrames(2);
        const std::string at =
            Code() + " at " + std::to_string(Window().width) + "x" +
            std::to_string(Window().height) + ", " + screen + ": ";
        for (const auto& problem : Launch::FindTextFitProblems())
            ADD_FAILURE() << at << problem.where << " \"" << problem.text << "\" "
                          << problem.what;
        for (const Engine::LogLine& line : log.Lines())
            if (line.text.rfind("Text does not fit: ", 0) == 0)
                ADD_FAILURE() << at << "the game logged: " << line.text;
        log.Clear();
    }
    void Keep(const std::string& name) {
        if (KeepsPictures())
            ShootScreen(driver, assets, std::filesystem::current_path() / "screenshots/languages",
                        name + "_" + Code());
    }

    Engine::LogCapture log;
    RealTextMeasure measure{assets};
};

inline std::string SweepName(const ::testing::TestParamInfo<LanguageAndSize>& info) {
    const auto& [language, size] = info.param;
    return std::string(language.code) + "_" + std::to_string(size.width) + "x" +
           std::to_string(size.height);
}

}  // namespace GameTest

// Every language of the game at 1280x720 and at 800x600.
#define INSTANTIATE_LANGUAGE_SWEEP(suite)                                                     \
    INSTANTIATE_TEST_SUITE_P(                                                                 \
        Languages, suite,                                                                     \
        ::testing::Combine(::testing::ValuesIn(Corvex::Localisation::GAME_LANGUAGES),         \
                           ::testing::Values(::GameTest::WindowSize{1280, 720},               \
                                             ::GameTest::WindowSize{800, 600})),              \
        ::GameTest::SweepName)
