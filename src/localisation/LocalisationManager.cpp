#include "localisation/LocalisationManager.h"

#include <fmt/format.h>

#include <map>
#include <optional>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"

namespace Corvex::Localisation {
namespace {

using Dictionary = std::map<std::string, std::string, std::less<>>;

Dictionary& CurrentDictionary() {
    static Dictionary dictionary;
    return dictionary;
}

std::optional<std::string>& CurrentCulture() {
    static std::optional<std::string> culture;
    return culture;
}

// Control characters of a rejected code are shown escaped, so a code cannot forge log lines.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            out += fmt::format("\\x{:02x}", static_cast<unsigned>(u));
        } else {
            out += c;
        }
    }
    return out;
}

LocalisationManager::KeyObserver& LookupObserver() {
    static LocalisationManager::KeyObserver observer;
    return observer;
}

}  // namespace

void LocalisationManager::SetLookupObserver(KeyObserver observer) {
    LookupObserver() = std::move(observer);
}

std::string LocalisationManager::T(std::string_view key) {
    if (LookupObserver())
        LookupObserver()(key);
    const Dictionary& dictionary = CurrentDictionary();
    auto it = dictionary.find(key);
    return it != dictionary.end() ? it->second : std::string(key);
}

bool LocalisationManager::IsSafeCultureCode(std::string_view code) {
    if (code.empty() || code.size() > MAX_CULTURE_LENGTH)
        return false;
    for (char c : code) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

bool LocalisationManager::LoadDicionary(std::string_view languageCulture) {
    try {
        Engine::LogInfo(
            fmt::format("<color=green>LoadDicionary {0}</color>", Printable(languageCulture)));
        const std::string path =
            std::string(localisationDictionaryResourcesPath) + std::string(languageCulture);
        std::optional<std::string> text;
        // The code ends up in a file path: anything beyond a plain culture code is refused
        // before it reaches the resources, and reads as a language without a dictionary.
        if (IsSafeCultureCode(languageCulture))
            text = Engine::Resources::LoadText(path);
        // The keys are the English texts: English needs no dictionary of its own and is
        // loaded as an empty one, without a warning.
        if (!text && languageCulture == KEY_LANGUAGE)
            text = "{}";
        if (!text) {
            Engine::LogWarning(fmt::format("Can't load {0} from resources.", Printable(path)));
            CurrentCulture() = "en";
            return false;
        }
        return LoadDictionaryText(languageCulture, *text);
    } catch (const std::exception& error) {
        Engine::LogError(fmt::format("LoadDicionary failed: {0}", error.what()));
        return false;
    }
}

bool LocalisationManager::LoadDictionaryText(std::string_view languageCulture,
                                             std::string_view text) {
    if (!IsSafeCultureCode(languageCulture)) {
        Engine::LogWarning(fmt::format("Can't load {0}{1} from resources.",
                                       localisationDictionaryResourcesPath,
                                       Printable(languageCulture)));
        CurrentCulture() = "en";
        return false;
    }
    // The whole file is read before anything changes: a file that is not a JSON object of
    // strings leaves the language that was loaded in place, so the player never sees a
    // half-translated screen or a language that silently fell back to English.
    Dictionary loaded;
    try {
        const Engine::Json::Value json = Engine::Json::Parse(text);
        Engine::Json::AsObject(json, "dictionary");
        for (auto it = json.begin(); it != json.end(); ++it) {
            loaded[it.key()] = Engine::Json::AsString(it.value(), it.key());
        }
    } catch (const std::exception& error) {
        const auto& previous = CurrentCulture();
        Engine::LogWarning(
            fmt::format("Can't read the dictionary {0}{1}, keeping the language {2}: {3}",
                        localisationDictionaryResourcesPath, Printable(languageCulture),
                        previous ? Printable(*previous) : std::string("en"), error.what()));
        return false;
    }
    for (const auto& [key, value] : loaded) {
        Engine::LogInfo("KEY : " + key);
        Engine::LogInfo("VALUE : " + value);
    }
    CurrentCulture() = std::string(languageCulture);
    CurrentDictionary() = std::move(loaded);
    try {
        onLanguageChange.Invoke();
    } catch (const std::exception& error) {
        Engine::LogError(fmt::format("A language change listener failed: {0}", error.what()));
    }
    try {
        Engine::SettingsStore::Shared().SetString("Language", languageCulture);
    } catch (const std::exception& error) {
        Engine::LogError(fmt::format("Can't store the language: {0}", error.what()));
    }
    return true;
}

const std::optional<std::string>& LocalisationManager::CurrectLanguageCulture() {
    return CurrentCulture();
}

void LocalisationManager::SetCurrectLanguageCulture(std::optional<std::string> culture) {
    CurrentCulture() = std::move(culture);
}

std::size_t LocalisationManager::EntryCount() {
    return CurrentDictionary().size();
}

void LocalisationManager::ResetForTests() {
    CurrentDictionary().clear();
    CurrentCulture().reset();
    LookupObserver() = nullptr;
    onLanguageChange.RemoveAllListeners();
}

}  // namespace Corvex::Localisation
