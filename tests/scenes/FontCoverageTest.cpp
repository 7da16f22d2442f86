// The game's font has a glyph for every letter the game can show: every text of every
// dictionary, every language's own name, and the lettering of the title pictures, in both
// weights. A missing glyph would be a box on screen.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "CodePoints.h"
#include "engine/core/Json.h"
#include "engine/paint/Font.h"
#include "localisation/Languages.h"

namespace {

namespace fs = std::filesystem;
using GameTest::CodePoints;

TEST(FontCoverage, EveryLetterOfEveryLanguageHasAGlyphInBothWeights) {
    // Where each character is used first, for the message.
    std::map<char32_t, std::string> used;
    auto take = [&used](std::string_view text, const std::string& where) {
        for (char32_t c : CodePoints(text))
            if (c >= 0x20)
                used.emplace(c, where);
    };
    for (const auto& entry : fs::directory_iterator(fs::path(EB_ASSETS_DIR) / "Localisation")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const auto json = Engine::Json::Parse(buffer.str());
        for (auto it = json.begin(); it != json.end(); ++it)
            take(it.value().get<std::string>(),
                 entry.path().filename().string() + " \"" + it.key() + "\"");
    }
    for (const auto& language : Corvex::Localisation::GAME_LANGUAGES)
        take(language.nativeName, "the language name " + std::string(language.nativeName));
    for (const char* title : {"eurobudget", "ευρωμπάτζετ", "евробюджет", "€"})
        take(title, "the title pictures");
    ASSERT_GT(used.size(), 150u);  // Latin, Greek and Cyrillic letters at least

    for (bool bold : {false, true}) {
        const auto font = Engine::Font::Open(Engine::DEFAULT_FONT_FAMILY, bold, 32);
        ASSERT_NE(font, nullptr) << "the game's font is not installed";
        for (const auto& [c, where] : used)
            EXPECT_TRUE(font->HasGlyph(c))
                << fmt::format("U+{0:04X}", static_cast<std::uint32_t>(c)) << " of " << where
                << " has no glyph in " << Engine::DEFAULT_FONT_FAMILY << (bold ? " Bold" : "");
    }
}

}  // namespace
