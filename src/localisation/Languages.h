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
    std::string_view script;      // "latin", "greek" or "cyrillic": pictures with lettering
};

inline constexpr std::string_view ENGLISH = "en";

inline constexpr std::array<GameLanguage, 19> GAME_LANGUAGES = {{
    {"en", "English", "latin"},      {"de", "Deutsch", "latin"},    {"fr", "Français", "latin"},
    {"nl", "Nederlands", "latin"},   {"it", "Italiano", "latin"},   {"es", "Español", "latin"},
    {"pt", "Português", "latin"},    {"el", "Ελληνικά", "greek"},   {"fi", "Suomi", "latin"},
    {"sv", "Svenska", "latin"},      {"et", "Eesti", "latin"},      {"lv", "Latviešu", "latin"},
    {"lt", "Lietuvių", "latin"},     {"sk", "Slovenčina", "latin"}, {"sl", "Slovenščina", "latin"},
    {"hr", "Hrvatski", "latin"},     {"mt", "Malti", "latin"},      {"ga", "Gaeilge", "latin"},
    {"bg", "Български", "cyrillic"},
}};

// The language of that code, or none.
constexpr std::optional<GameLanguage> FindGameLanguage(std::string_view code) {
    for (const GameLanguage& language : GAME_LANGUAGES)
        if (language.code == code)
            return language;
    return std::nullopt;
}

}  // namespace Corvex::Localisation
