#include "localisation/LocalisationManager.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>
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

// Reads a dictionary file straight into its entries: one JSON object whose members are all
// strings, nothing else. A streaming read, because a document tree that keeps its members in
// order finds each new member by a linear search: thousands of keys took a noticeable pause.
class DictionaryReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DictionaryReader(std::vector<std::pair<std::string, std::string>>& entries)
        : entries_(entries) {}
    std::string error;

    bool null() override { return NoText("null"); }
    bool boolean(bool) override { return NoText("a truth value"); }
    bool number_integer(number_integer_t) override { return NoText("a number"); }
    bool number_unsigned(number_unsigned_t) override { return NoText("a number"); }
    bool number_float(number_float_t, const string_t&) override { return NoText("a number"); }
    bool binary(binary_t&) override { return NoText("binary data"); }
    bool string(string_t& value) override {
        if (depth_ != 1)
            return NoText("a text");
        entries_.emplace_back(std::move(key_), std::move(value));
        return true;
    }
    bool start_object(std::size_t) override {
        if (depth_ != 0)
            return NoText("an object");
        ++depth_;
        return true;
    }
    bool key(string_t& name) override {
        key_ = std::move(name);
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return NoText("a list"); }
    bool end_array() override { return false; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& problem) override {
        error = problem.what();
        return false;
    }

private:
    bool NoText(const char* what) {
        error = depth_ == 0 ? fmt::format("the file is {0}, not an object of texts", what)
                            : fmt::format("the value of \"{0}\" is {1}, not a text", key_, what);
        return false;
    }
    std::vector<std::pair<std::string, std::string>>& entries_;
    std::string key_;
    int depth_ = 0;
};

bool ReadDictionary(std::string_view text,
                    std::vector<std::pair<std::string, std::string>>& entries,
                    std::string& error) {
    DictionaryReader reader(entries);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text, &reader);
    } catch (const std::exception& problem) {
        reader.error = problem.what();
    }
    if (!ok)
        error = reader.error.empty() ? std::string("not a JSON object of texts") : reader.error;
    return ok;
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
    std::vector<std::pair<std::string, std::string>> entries;  // in file order, for the log
    std::string error;
    if (!ReadDictionary(text, entries, error)) {
        const auto& previous = CurrentCulture();
        Engine::LogWarning(
            fmt::format("Can't read the dictionary {0}{1}, keeping the language {2}: {3}",
                        localisationDictionaryResourcesPath, Printable(languageCulture),
                        previous ? Printable(*previous) : std::string("en"), error));
        return false;
    }
    {
        // Ten thousand lines for a large dictionary: written to the log file in one go.
        Engine::LogBurst burst;
        for (auto& [key, value] : entries) {
            Engine::LogInfo("KEY : " + key);
            Engine::LogInfo("VALUE : " + value);
            loaded.insert_or_assign(std::move(key), std::move(value));
        }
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
