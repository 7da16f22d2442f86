#pragma once
// Screens of the game shown in every language at 1280x720 and at the smallest window the
// game allows (800x600), headless through the real scenes with the real font measuring the
// labels. Check() fails any text that needs more room than its box gives or lies outside the
// window, any letter shown that the font has no glyph for, and any warning the game itself
// logged about a text that did not fit. Keep() keeps
// pictures in screenshots/languages/ of the build folder for Greek, Bulgarian and Finnish.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "CodePoints.h"
#include "GameFixture.h"
#include "RealTextMeasure.h"
#include "ScreenShot.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/paint/Font.h"
#include "engine/scene/Device.h"
#include "engine/scene/Find.h"
#include "engine/ui/Text.h"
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
        const std::string at = Code() + " at " + std::to_string(Window().width) + "x" +
                               std::to_string(Window().height) + ", " + screen + ": ";
        for (const auto& problem : Launch::FindTextFitProblems())
            ADD_FAILURE() << at << problem.where << " \"" << problem.text << "\" " << problem.what;
        CheckGlyphs(at);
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

    // Every letter of every shown label has a glyph in the weight it is drawn in.
    void CheckGlyphs(const std::string& at) {
        int shown = 0;
        for (const Engine::UI::Text* label : Engine::FindObjectsOfType<Engine::UI::Text>()) {
            if (!label->IsActiveAndEnabled() || label->DrawColor().a <= 0.01f)
                continue;
            ++shown;
            const bool bold = label->fontStyle == Engine::UI::FontStyle::Bold ||
                              label->fontStyle == Engine::UI::FontStyle::BoldAndItalic;
            const Engine::Font* font = (bold ? bold_ : regular_).get();
            ASSERT_NE(font, nullptr) << "the game's font is not installed";
            for (char32_t c : CodePoints(label->PlainText()))
                if (c >= 0x20 && !font->HasGlyph(c))
                    ADD_FAILURE() << at << label->gameObject().Name() << " \"" << label->PlainText()
                                  << "\" has no glyph for U+" << std::hex
                                  << static_cast<std::uint32_t>(c) << std::dec;
        }
        EXPECT_GT(shown, 0) << at << "no text on screen";
    }

    Engine::LogCapture log;
    RealTextMeasure measure{assets};
    std::unique_ptr<Engine::Font> regular_ =
        Engine::Font::Open(Engine::DEFAULT_FONT_FAMILY, false, 32);
    std::unique_ptr<Engine::Font> bold_ = Engine::Font::Open(Engine::DEFAULT_FONT_FAMILY, true, 32);
};

inline std::string SweepName(const ::testing::TestParamInfo<LanguageAndSize>& info) {
    const auto& [language, size] = info.param;
    return std::string(language.code) + "_" + std::to_string(size.width) + "x" +
           std::to_string(size.height);
}

}  // namespace GameTest

// Every language of the game at 1280x720 and at 800x600.
#define INSTANTIATE_LANGUAGE_SWEEP(suite)                                             \
    INSTANTIATE_TEST_SUITE_P(                                                         \
        Languages, suite,                                                             \
        ::testing::Combine(::testing::ValuesIn(Corvex::Localisation::GAME_LANGUAGES), \
                           ::testing::Values(::GameTest::WindowSize{1280, 720},       \
                                             ::GameTest::WindowSize{800, 600})),      \
        ::GameTest::SweepName)
