#pragma once
// The one look-up every player-visible text passes through. Keys are the English texts
// themselves, so a key without a translation shows as itself and English needs no dictionary.
// A language is a JSON object of strings in the resources at "Localisation/dictionary_" plus
// the culture code; loading one replaces the whole dictionary and tells the localised widgets
// to translate themselves again.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace Corvex::Localisation {

class LocalisationManager {
public:
    static constexpr std::string_view localisationDictionaryResourcesPath =
        "Localisation/dictionary_";
    // Longest culture code that reaches a resource path.
    static constexpr std::size_t MAX_CULTURE_LENGTH = 16;
    // The language the keys are written in.
    static constexpr std::string_view KEY_LANGUAGE = "en";

    // Raised after every successful load, also of the language already loaded.
    static constinit inline Engine::Event<> onLanguageChange{};

    // The translation of `key`, or `key` itself when the dictionary lacks it.
    static std::string T(std::string_view key);

    // Loads the dictionary of `languageCulture` ("de", "en-GB"). True when it was loaded;
    // then the code is stored under "Language" in the shared settings store. A culture without
    // a dictionary reports "en" as the current culture and keeps the texts as they were. A
    // file that is not a JSON object of strings changes nothing (the previous language stays,
    // with one warning). Never throws.
    static bool LoadDicionary(std::string_view languageCulture);

    // LoadDicionary once the text is found, for dictionary text obtained elsewhere
    // (LoadDicionary reads it from the resources). An unsafe code is refused the same way as
    // there. Used by the fuzzer.
    static bool LoadDictionaryText(std::string_view languageCulture, std::string_view text);

    // True for codes of ASCII letters, digits, '-' and '_', 1 to 16 characters. Only these
    // reach a resource path; any other code is a language without a dictionary.
    static bool IsSafeCultureCode(std::string_view languageCulture);

    // The culture of the current language; none until the first load.
    static const std::optional<std::string>& CurrectLanguageCulture();
    static void SetCurrectLanguageCulture(std::optional<std::string> culture);

    // Called with every key looked up (for tests that gather the keys the game uses); an
    // empty function turns it off.
    using KeyObserver = std::function<void(std::string_view key)>;
    static void SetLookupObserver(KeyObserver observer);

    // Number of entries in the current dictionary.
    static std::size_t EntryCount();

    // Back to the state at start: empty dictionary, no culture, no listeners.
    static void ResetForTests();
};

}  // namespace Corvex::Localisation
