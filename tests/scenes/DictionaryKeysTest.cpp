// The dictionaries against the game: every key the code and the data files use is in every
// language's dictionary, no dictionary keeps a key the game never uses, and every translation
// keeps the placeholders, markup, numbers and edge spaces of its English key. The keys are
// gathered three ways: the literals the sources pass to T("..."), the localised fields of the
// data files, and what the real scenes look up and label while a month is played headless.
//
// When this fails after adding a text: add the key, translated, to every file the message
// names (assets/Localisation/dictionary_<code>.json); English needs no entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "SourceTexts.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "localisation/Languages.h"
#include "localisation/LocalisationManager.h"
#include "localisation/LocalisedText.h"
#include "popup/PopupManager.h"
#include "scenes/Scenes.h"
#include "support/PrivateSettings.h"

namespace GameTest {
namespace {

namespace fs = std::filesystem;
using Corvex::Localisation::GAME_LANGUAGES;
using Corvex::Localisation::LocalisationManager;

const fs::path ASSETS = EB_ASSETS_DIR;
const fs::path SOURCES = fs::path(EB_SOURCE_DIR) / "src";

// The members of the data files whose texts the game shows through the dictionary.
struct LocalisedData {
    const char* file;
    std::vector<std::string> members;
};
const std::vector<LocalisedData>& DataFiles() {
    static const std::vector<LocalisedData> files = {
        {"data/event_library.json", {"ScreenTitle", "Name", "Description"}},
        {"data/grocery_library.json", {"Name"}},
        {"data/achievement_library.json", {"Name", "Description"}},
        {"data/product_list.json", {"Title"}},
    };
    return files;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

struct DictionaryFile {
    std::string name;  // "dictionary_fr.json"
    std::string code;
    std::vector<std::pair<std::string, Engine::Json::Value>> entries;  // in file order
    std::string error;                                                 // unreadable file
};

// Every dictionary file, read member by member so that a key given twice is seen.
const std::vector<DictionaryFile>& Dictionaries() {
    static const std::vector<DictionaryFile> all = [] {
        std::vector<DictionaryFile> out;
        for (const auto& entry : fs::directory_iterator(ASSETS / "Localisation")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("dictionary_", 0) != 0 || entry.path().extension() != ".json")
                continue;
            DictionaryFile file;
            file.name = name;
            file.code = entry.path().stem().string().substr(std::string("dictionary_").size());
            try {
                const std::string text = ReadFile(entry.path());
                // The parser's callback sees each member name of the top object, twice
                // if it is there twice; the parsed object gives the (last) values.
                std::vector<std::string> names;
                nlohmann::json::parser_callback_t collect =
                    [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& value) {
                        if (depth == 1 && event == nlohmann::json::parse_event_t::key)
                            names.push_back(value.get<std::string>());
                        return true;
                    };
                const nlohmann::json whole = nlohmann::json::parse(text, collect);
                if (!whole.is_object())
                    file.error = "not a JSON object";
                else
                    for (const std::string& name : names)
                        file.entries.emplace_back(name, Engine::Json::Value(whole.at(name)));
            } catch (const std::exception& error) {
                file.error = error.what();
            }
            out.push_back(std::move(file));
        }
        std::sort(out.begin(), out.end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });
        return out;
    }();
    return all;
}

// Where a key was seen first, for the messages.
using KeyOrigins = std::map<std::string, std::string>;

void AddDataKeys(KeyOrigins& keys) {
    for (const LocalisedData& data : DataFiles()) {
        const Engine::Json::Value json = Engine::Json::Parse(ReadFile(ASSETS / data.file));
        std::vector<const Engine::Json::Value*> stack = {&json};
        while (!stack.empty()) {
            const Engine::Json::Value* node = stack.back();
            stack.pop_back();
            if (node->is_array())
                for (const auto& item : *node) stack.push_back(&item);
            if (!node->is_object())
                continue;
            for (auto it = node->begin(); it != node->end(); ++it) {
                const bool localised = std::find(data.members.begin(), data.members.end(),
                                                 it.key()) != data.members.end();
                if (localised && it.value().is_string())
                    keys.emplace(it.value().get<std::string>(),
                                 std::string("assets/") + data.file + " " + it.key());
                else
                    stack.push_back(&it.value());
            }
        }
    }
}

// Every string value of the data files, localised member or not.
std::set<std::string> AllDataStrings() {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(ASSETS / "data")) {
        if (entry.path().extension() != ".json")
            continue;
        const Engine::Json::Value json = Engine::Json::Parse(ReadFile(entry.path()));
        std::vector<const Engine::Json::Value*> stack = {&json};
        while (!stack.empty()) {
            const Engine::Json::Value* node = stack.back();
            stack.pop_back();
            if (node->is_string())
                out.insert(node->get<std::string>());
            if (node->is_structured())
                for (const auto& item : *node) stack.push_back(&item);
        }
    }
    return out;
}

// The game's literals: all of src/ except the engine, which shows the player nothing of its own.
const std::vector<TestSupport::SourceText>& GameLiterals() {
    static const std::vector<TestSupport::SourceText> all = [] {
        std::vector<TestSupport::SourceText> out;
        for (auto& literal : TestSupport::ScanSourceFolder(SOURCES))
            if (literal.file.rfind("engine/", 0) != 0)
                out.push_back(std::move(literal));
        return out;
    }();
    return all;
}

std::set<std::string> KeysOf(const DictionaryFile& file) {
    std::set<std::string> keys;
    for (const auto& [key, value] : file.entries) keys.insert(key);
    return keys;
}

// ---- the files themselves ----

TEST(Dictionaries, EveryLanguageOfTheGameHasOneAndEveryFileIsALanguage) {
    std::set<std::string> files;
    for (const DictionaryFile& file : Dictionaries()) files.insert(file.code);
    for (const auto& language : GAME_LANGUAGES)
        EXPECT_TRUE(files.count(std::string(language.code)))
            << "no dictionary_" << language.code << ".json for " << language.nativeName;
    for (const std::string& code : files)
        EXPECT_TRUE(Corvex::Localisation::FindGameLanguage(code).has_value())
            << "dictionary_" << code << ".json is no language of the game (Languages.h)";
    EXPECT_EQ(files.size(), GAME_LANGUAGES.size());
}

TEST(Dictionaries, AreObjectsOfUniqueKeysAndNonEmptyStrings) {
    TestSupport::PrivateSettings settings;
    for (const DictionaryFile& file : Dictionaries()) {
        EXPECT_TRUE(file.error.empty()) << file.name << ": " << file.error;
        std::set<std::string> seen;
        for (const auto& [key, value] : file.entries) {
            EXPECT_TRUE(seen.insert(key).second) << file.name << " has \"" << key << "\" twice";
            EXPECT_FALSE(key.empty()) << file.name << " has an empty key";
            if (!value.is_string()) {
                ADD_FAILURE() << file.name << ": the value of \"" << key << "\" is no string";
                continue;
            }
            EXPECT_FALSE(value.get<std::string>().empty())
                << file.name << ": the value of \"" << key << "\" is empty";
        }
        // Each file loads as a language through the game's own reader.
        Engine::LogCapture quiet;
        EXPECT_TRUE(LocalisationManager::LoadDictionaryText(
            file.code, ReadFile(ASSETS / "Localisation" / file.name)))
            << file.name;
    }
    LocalisationManager::ResetForTests();
}

TEST(Dictionaries, EnglishIsTheKeysThemselves) {
    for (const DictionaryFile& file : Dictionaries()) {
        if (file.code == Corvex::Localisation::ENGLISH) {
            EXPECT_TRUE(file.entries.empty()) << file.name << " must stay {}";
        }
    }
}

// The pieces of a text that a translation must carry over unchanged, sorted.
std::vector<std::string> Invariants(const std::string& text) {
    static const std::regex pieces(R"(\{[0-9]+(:[^}]*)?\}|<[^<>]+>|[0-9]+|€|\n)");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pieces);
         it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Edges(const std::string& text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    std::string lead, trail;
    for (char c : text) {
        if (!isSpace(c))
            break;
        lead += c;
    }
    for (auto it = text.rbegin(); it != text.rend() && isSpace(*it); ++it) trail += *it;
    return "[" + lead + "|" + trail + "]";
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : " ") + (p == "\n" ? std::string("\\n") : p);
    return "{" + out + "}";
}

TEST(Dictionaries, TranslationsKeepPlaceholdersMarkupNumbersAndEdgeSpaces) {
    for (const DictionaryFile& file : Dictionaries()) {
        for (const auto& [key, value] : file.entries) {
            if (!value.is_string())
                continue;
            const std::string text = value.get<std::string>();
            EXPECT_EQ(Joined(Invariants(text)), Joined(Invariants(key)))
                << file.name << ": \"" << key << "\" -> \"" << text << "\"";
            EXPECT_EQ(Edges(text), Edges(key))
                << file.name << ": the spaces around \"" << key << "\" differ";
        }
    }
}

// Every file has exactly the keys of every other.
TEST(Dictionaries, AllLanguagesHaveTheSameKeys) {
    std::map<std::string, std::string> everyKey;  // key -> a file that has it
    for (const DictionaryFile& file : Dictionaries())
        if (file.code != Corvex::Localisation::ENGLISH)
            for (const std::string& key : KeysOf(file)) everyKey.emplace(key, file.name);
    for (const DictionaryFile& file : Dictionaries()) {
        if (file.code == Corvex::Localisation::ENGLISH)
            continue;
        const std::set<std::string> keys = KeysOf(file);
        for (const auto& [key, where] : everyKey)
            EXPECT_TRUE(keys.count(key))
                << file.name << " lacks \"" << key << "\" (" << where << " has it)";
    }
}

// A key no literal of the sources and no string of the data files spells is left over from a
// text that is gone or was renamed.
TEST(Dictionaries, HaveNoKeyTheGameNeverUses) {
    std::set<std::string> spelled = AllDataStrings();
    for (const auto& literal : GameLiterals()) spelled.insert(literal.text);
    for (const DictionaryFile& file : Dictionaries())
        for (const std::string& key : KeysOf(file))
            EXPECT_TRUE(spelled.count(key))
                << file.name << " has \"" << key
                << "\", which no source under src/ and no data file uses: remove it";
}

// ---- the keys the running game uses ----

class GameKeys : public GameScene {
protected:
    void SetUp() override {
        LocalisationManager::SetLookupObserver(
            [this](std::string_view key) { lookedUp.emplace(key); });
    }
    void TearDown() override { LocalisationManager::SetLookupObserver(nullptr); }

    // The keys of every localised label in the loaded scenes, inactive ones included.
    void GatherLabels() {
        for (auto* label : Engine::FindObjectsOfType<LocalisationSimpleTextUI>(true))
            if (label->OriginalText())
                keys.emplace(*label->OriginalText(),
                             "the label " + label->gameObject().Name() + " in a scene");
        for (auto* label : Engine::FindObjectsOfType<LocalisationRichTextUI>(true))
            if (label->OriginalText())
                keys.emplace(*label->OriginalText(),
                             "the label " + label->gameObject().Name() + " in a scene");
        for (auto* tagged :
             Engine::FindObjectsOfType<Corvex::Localisation::LocalisationSimpleUI>(true))
            if (tagged->textTag)
                keys.emplace(tagged->textTag->Id(),
                             "the tagged label " + tagged->gameObject().Name());
    }

    KeyOrigins keys;
    std::set<std::string> lookedUp;
};

TEST_F(GameKeys, EveryKeyTheGameUsesIsInEveryDictionary) {
    for (const auto& literal : GameLiterals())
        if (literal.translated)
            keys.emplace(literal.text, "src/" + literal.file + ":" + std::to_string(literal.line));
    AddDataKeys(keys);

    // The standard messages, each built once.
    Popup::PopupManager::GetCongratulationsInfo();
    Popup::PopupManager::GetPerfectPaymentInfo();
    Popup::PopupManager::GetOverpaidInfo(1.5f);
    Popup::PopupManager::GetUnderpaidInfo();
    Popup::PopupManager::GetMonthEconomicsInfo();
    Popup::PopupManager::GetMonthStartInfo();
    Popup::PopupManager::GetInsufficientFundsInfo();

    // The menu, the practice room, then a month's first days: the calendar, a payment, the laptop.
    OpenMainMenu();
    GatherLabels();
    ASSERT_TRUE(ui.Click("NewGameButton"));
    // The practice room, and back to the menu.
    ASSERT_TRUE(ui.Click("PracticeButton"));
    ASSERT_TRUE(driver.AdvanceUntil(
        [] { return Engine::UI::UiDriver::IsActiveInHierarchy("LeavePracticeButton"); },
        FRAMES_PER_SECOND * 20));
    driver.AdvanceSeconds(1.0);
    GatherLabels();
    ASSERT_TRUE(ui.Click("LeavePracticeButton"));
    ASSERT_TRUE(driver.AdvanceUntil(
        [] { return Engine::UI::UiDriver::IsActiveInHierarchy("PlayButton"); },
        FRAMES_PER_SECOND * 20));
    driver.AdvanceSeconds(1.0);
    Play();
    GatherLabels();
    ASSERT_FALSE(WaitForLargePopup().empty());
    PressLarge(true);
    HandleEventPopup();
    GatherLabels();
    // The development gallery too.
    ASSERT_TRUE(driver.LoadSceneNow(Launch::GALLERY_SCENE));
    driver.AdvanceFrames(2);
    GatherLabels();
    for (const std::string& key : lookedUp) keys.emplace(key, "a text looked up in play");

    ASSERT_GT(keys.size(), 50u);
    for (const DictionaryFile& file : Dictionaries()) {
        if (file.code == Corvex::Localisation::ENGLISH)
            continue;
        const std::set<std::string> present = KeysOf(file);
        for (const auto& [key, origin] : keys)
            EXPECT_TRUE(present.count(key))
                << file.name << " lacks \"" << key << "\" (used by " << origin << ")";
    }
}

}  // namespace
}  // namespace GameTest
