#pragma once
// The languages the game speaks: every official language of the euro-area countries, each
// with its culture code (the dictionary's file name) and its name in itself, as a language
// button shows it. English is the texts' own language: its dictionary is empty.
#include <array>
#include <optional>
#include <string_view>

namespace Corvex::Localisation {

struct GameLanguage {
    std::string_view code;        // "de": the dictionary is Localisation/dictionary_de
    std::string_view nativeName;  // "Deutsch"
};

inline constexpr std::string_view ENGLISH = "en";

inline constexpr std::array<GameLanguage, 19> GAME_LANGUAGES = {{
    {"en", "English"},  {"de", "Deutsch"},    {"fr", "Français"},    {"nl", "Nederlands"},
    {"it", "Italiano"}, {"es", "Español"},    {"pt", "Português"},   {"el", "Ελληνικά"},
    {"fi", "Suomi"},    {"sv", "Svenska"},    {"et", "Eesti"},       {"lv", "Latviešu"},
    {"lt", "Lietuvių"}, {"sk", "Slovenčina"}, {"sl", "Slovenščina"}, {"hr", "Hrvatski"},
    {"mt", "Malti"},    {"ga", "Gaeilge"},    {"bg", "Български"},
}};

// The language of that code, or none.
constexpr std::optional<GameLanguage> FindGameLanguage(std::string_view code) {
    for (const GameLanguage& language : GAME_LANGUAGES)
        if (language.code == code)
            return language;
    return std::nullopt;
}

}  // namespace Corvex::Localisation
