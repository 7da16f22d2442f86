/*
 * Checks how the static LocalisationManager loads a language file, looks texts up, remembers the
 * chosen language and tells its listeners. A load goes from a culture code to a file under the
 * resource root, then to the dictionary, the stored "Language" setting and the change event, and
 * the tests look at each of these results after good, missing, broken and refused loads. The
 * manager, the resource root and the settings store are shared by the whole process, so the base
 * fixture points them at a temporary folder before a test and puts them back afterwards. Text tags
 * and the shipped German dictionary are covered at the end.
 */
#include "localisation/LocalisationManager.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Culture.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "localisation/LocalisationTextTag.h"
#include "support/TempDir.h"

namespace Corvex::Localisation {
namespace {
namespace fs = std::filesystem;
using Engine::LogLevel;
using L = LocalisationManager;

// The shared store between tests: a file of this program's own, never the user's settings.
const fs::path& NeutralSettingsFile() {
    // Being static, the folder outlives the fixtures, so the store that TearDown opens here still
    // has its place between tests and after the last one.
    static TestSupport::TempDir dir;
    static const fs::path file = dir / "settings.json";
    return file;
}

// Gives a test its own assets and settings folder and counts the change events in `raised`. A
// derived fixture that overrides SetUp or TearDown has to call these as well.
class LocalisationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager's state is static, so a dictionary loaded by an earlier test would otherwise
        // answer look-ups here.
        L::ResetForTests();
        Engine::SettingsStore::OpenShared(temp / "settings.json");
        Engine::Resources::SetRoot(temp / "assets");
        raised = 0;
        // The listener holds a pointer to this fixture, so it must not be called once the fixture
        // is gone.
        L::onLanguageChange.Subscribe([this] { ++raised; });
    }
    void TearDown() override {
        L::ResetForTests();
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
        // The store is moved off `temp` here because that folder is a member and goes away with
        // the fixture.
        Engine::SettingsStore::OpenShared(NeutralSettingsFile());
    }

    // Writes the file that a load of `culture` reads: "xx" becomes
    // assets/Localisation/dictionary_xx.json under the temporary folder. Writing it does not load
    // it, and a second call for the same culture takes effect at the next load.
    void Dictionary(const std::string& culture, const std::string& json) {
        TestSupport::WriteFile(temp / ("assets/Localisation/dictionary_" + culture + ".json"),
                               json);
    }
    static std::string StoredLanguage() {
        return Engine::SettingsStore::Shared().GetString("Language", "<none>");
    }

    TestSupport::TempDir temp;
    int raised = 0;
};

TEST_F(LocalisationTest, WithoutADictionaryEveryKeyIsItsOwnText) {
    EXPECT_FALSE(L::CurrectLanguageCulture().has_value());
    // The keys with outer blanks and the empty key show that nothing is trimmed or replaced on the
    // way through.
    for (const char* key : {"Continue", "You get paid : ", "  spaced  ", "Well Done!?", ""}) {
        EXPECT_EQ(L::T(key), key);
    }
}

TEST_F(LocalisationTest, LoadingAFileTranslatesLogsRaisesAndStores) {
    Dictionary("xx", R"({"Continue": "Go on", "Skip": "Pass"})");
    Engine::LogCapture log;
    EXPECT_TRUE(L::LoadDicionary("xx"));
    EXPECT_EQ(L::T("Continue"), "Go on");
    EXPECT_EQ(L::T("Skip"), "Pass");
    // "Start" is missing from the loaded file, so the key comes back although a dictionary is
    // present.
    EXPECT_EQ(L::T("Start"), "Start");
    EXPECT_EQ(L::CurrectLanguageCulture(), "xx");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(StoredLanguage(), "xx");
    // One line for the load and two for each entry: with two entries that makes 1 + 2 * 2 = 5, in
    // the order of the file.
    const std::vector<std::string> expected = {"<color=green>LoadDicionary xx</color>",
                                               "KEY : Continue", "VALUE : Go on", "KEY : Skip",
                                               "VALUE : Pass"};
    // Stops the test on a different length, since the loop below indexes the log by the expected
    // size.
    ASSERT_EQ(log.Lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Lines()[i].level, LogLevel::Info);
        EXPECT_EQ(log.Lines()[i].text, expected[i]);
    }
}

TEST_F(LocalisationTest, ACultureWithoutAFileKeepsTheTextsAndReportsEnglish) {
    Dictionary("xx", R"({"Continue": "Go on"})");
    ASSERT_TRUE(L::LoadDicionary("xx"));
    Engine::LogCapture log;
    // A missing file changes the reported culture to "en" but nothing else: the texts and the
    // stored choice remain those of "xx", and no event is raised.
    EXPECT_FALSE(L::LoadDicionary("yy"));
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "Can't load Localisation/dictionary_yy from resources."));
    EXPECT_EQ(L::CurrectLanguageCulture(), "en");
    EXPECT_EQ(L::T("Continue"), "Go on");
    EXPECT_EQ(StoredLanguage(), "xx");
    // The single event comes from loading "xx" above.
    EXPECT_EQ(raised, 1);
}

TEST_F(LocalisationTest, LoadingTheSameLanguageTwiceRaisesTwice) {
    Dictionary("xx", R"({"Continue": "Go on"})");
    EXPECT_TRUE(L::LoadDicionary("xx"));
    EXPECT_TRUE(L::LoadDicionary("xx"));
    // Loading the current language again is a full load, so listeners are told even though the
    // culture stays the same.
    EXPECT_EQ(raised, 2);
}

TEST_F(LocalisationTest, ANewLanguageReplacesTheWholeDictionary) {
    Dictionary("xx", R"({"Continue": "Go on", "Skip": "Pass"})");
    Dictionary("zz", R"({"Continue": "Onward"})");
    ASSERT_TRUE(L::LoadDicionary("xx"));
    ASSERT_TRUE(L::LoadDicionary("zz"));
    EXPECT_EQ(L::T("Continue"), "Onward");
    // "Skip" was in the first file only. Getting the key back proves that the entries are replaced
    // and not merged.
    EXPECT_EQ(L::T("Skip"), "Skip");
    EXPECT_EQ(StoredLanguage(), "zz");
}

// The parameter is the whole text of the broken dictionary file.
class MalformedDictionaryTest : public LocalisationTest,
                                public ::testing::WithParamInterface<const char*> {};

// Nothing of the broken file is taken over: the language loaded before keeps its texts, its
// culture and its stored choice, and one warning says why.
TEST_P(MalformedDictionaryTest, KeepsThePreviousLanguageWithOneWarning) {
    Dictionary("xx", R"({"Continue": "Go on"})");
    ASSERT_TRUE(L::LoadDicionary("xx"));
    Dictionary("bad", GetParam());
    Engine::LogCapture log;
    // Starts as true so that the check below fails if the load throws before it assigns a result.
    bool loaded = true;
    EXPECT_NO_THROW(loaded = L::LoadDicionary("bad"));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(L::CurrectLanguageCulture(), "xx");
    EXPECT_EQ(L::T("Continue"), "Go on");
    // One entry is the "Continue" of "xx". The count would rise if the good first entry of a
    // half-broken file were kept.
    EXPECT_EQ(L::EntryCount(), 1u);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(StoredLanguage(), "xx");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(
        log.HasContaining(LogLevel::Warning,
                          "Can't read the dictionary Localisation/dictionary_bad, keeping the "
                          "language xx"));
    // Entries are logged only once the whole file is accepted, so not even the readable ones of a
    // broken file show up.
    EXPECT_FALSE(log.HasContaining(LogLevel::Info, "KEY : "));
}

// At start, before any language, a broken file leaves the game in English.
TEST_F(LocalisationTest, ABrokenFirstDictionaryLeavesEnglish) {
    Dictionary("bad", R"({"Continue": 3})");
    EXPECT_FALSE(L::LoadDicionary("bad"));
    // Unlike a missing file, which reports "en", a broken one leaves the culture as it was, and
    // here that means unset.
    EXPECT_FALSE(L::CurrectLanguageCulture().has_value());
    EXPECT_EQ(L::T("Continue"), "Continue");
    EXPECT_EQ(raised, 0);
}

TEST_F(LocalisationTest, TheLookupObserverSeesEveryKey) {
    std::vector<std::string> seen;
    // The observer refers to a local vector, so it has to be removed before the test ends. It is
    // told of keys without a translation too, as no dictionary is loaded here.
    L::SetLookupObserver([&seen](std::string_view key) { seen.emplace_back(key); });
    L::T("Continue");
    L::T("Skip");
    L::SetLookupObserver(nullptr);
    // Looked up after the observer is removed, so "Start" must not appear in the list.
    L::T("Start");
    EXPECT_EQ(seen, (std::vector<std::string>{"Continue", "Skip"}));
}

// The cases go from text that is no JSON (empty, plain words, an unclosed object) through a wrong
// top level (array, string) to values that are not strings. In the one with "A" and "B" a valid
// entry comes before the bad one, which catches a loader that stores entries while it reads.
INSTANTIATE_TEST_SUITE_P(Files, MalformedDictionaryTest,
                         ::testing::Values("", "not json", R"({"Continue": "Go on")", "[]",
                                           R"("Continue")", R"({"Continue": 1})",
                                           R"({"Continue": null})", R"({"A": "a", "B": ["b"]})",
                                           R"({"Continue": {"de": "Weiter"}})"));

// A culture code that must be refused, with the resource path expected in the warning.
struct UnsafeCase {
    std::string culture;
    std::string shownPath;  // as the warning shows it
};

class UnsafeCultureTest : public LocalisationTest,
                          public ::testing::WithParamInterface<UnsafeCase> {};

// A file is waiting wherever the code would lead, so only the check keeps it from loading.
TEST_P(UnsafeCultureTest, IsTreatedAsALanguageWithoutADictionary) {
    const UnsafeCase& c = GetParam();
    Dictionary("xx", R"({"Continue": "Go on"})");
    ASSERT_TRUE(L::LoadDicionary("xx"));
    const std::string trap = R"({"Continue": "Hijacked"})";
    TestSupport::WriteFile(temp / ("assets/Localisation/dictionary_" + c.culture + ".json"), trap);
    TestSupport::WriteFile(temp / "etc.json", trap);
    TestSupport::WriteFile(temp / "assets/Localisation/dictionary_.json", trap);
    Engine::LogCapture log;
    EXPECT_FALSE(L::LoadDicionary(c.culture));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Can't load " + c.shownPath + " from resources."))
        << c.culture;
    // A refused code ends like a missing file: "en" is reported while the texts, the stored choice
    // and the event count stay as "xx" left them.
    EXPECT_EQ(L::CurrectLanguageCulture(), "en");
    EXPECT_EQ(L::T("Continue"), "Go on");
    EXPECT_EQ(StoredLanguage(), "xx");
    EXPECT_EQ(raised, 1);
    // The check belongs to the code and not to the file access, so handing the text over directly
    // is refused as well.
    EXPECT_FALSE(L::LoadDictionaryText(c.culture, trap));
    EXPECT_EQ(L::T("Continue"), "Go on");
}

// The codes break the rule in different ways: path steps, 17 characters where 16 are allowed, no
// characters, a dot, a space, and a letter outside ASCII given as its two UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Codes, UnsafeCultureTest,
    ::testing::Values(UnsafeCase{"../x", "Localisation/dictionary_../x"},
                      UnsafeCase{"de/../../etc", "Localisation/dictionary_de/../../etc"},
                      UnsafeCase{"abcdefghijklmnopq", "Localisation/dictionary_abcdefghijklmnopq"},
                      UnsafeCase{"", "Localisation/dictionary_"},
                      UnsafeCase{"de.", "Localisation/dictionary_de."},
                      UnsafeCase{"de x", "Localisation/dictionary_de x"},
                      UnsafeCase{"d\xc3\xa9", "Localisation/dictionary_d\xc3\xa9"}));

TEST_F(LocalisationTest, ControlCharactersOfARefusedCodeAreEscapedInTheLog) {
    Engine::LogCapture log;
    // The line break is written as \x0a in both messages, so a code cannot split one log entry
    // into two lines.
    EXPECT_FALSE(L::LoadDicionary("de\nFAKE"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "<color=green>LoadDicionary de\\x0aFAKE</color>"));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "Can't load Localisation/dictionary_de\\x0aFAKE from resources."));
}

TEST_F(LocalisationTest, CodesOfSixteenPlainCharactersAreAccepted) {
    // This code is exactly 16 characters long and mixes both letter cases, digits, a hyphen and an
    // underscore, so it marks the upper limit of what is accepted.
    Dictionary("en-GB_Variant-09", R"({"Continue": "Carry on"})");
    EXPECT_TRUE(L::LoadDicionary("en-GB_Variant-09"));
    EXPECT_EQ(L::T("Continue"), "Carry on");
}

TEST_F(LocalisationTest, AFailingListenerDoesNotStopTheLoad) {
    Dictionary("xx", R"({"Continue": "Go on"})");
    // This listener throws while the load is telling its subscribers. The load must still return
    // true and keep the choice, and the exception ends up as an error line in the log.
    L::onLanguageChange.Subscribe([] { throw std::runtime_error("widget gone"); });
    Engine::LogCapture log;
    bool loaded = false;
    EXPECT_NO_THROW(loaded = L::LoadDicionary("xx"));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(StoredLanguage(), "xx");
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "widget gone"));
}

TEST_F(LocalisationTest, CultureIsWritable) {
    L::SetCurrectLanguageCulture("fr");
    EXPECT_EQ(L::CurrectLanguageCulture(), "fr");
    // Setting nullopt clears the culture again, which is the state before a first load.
    L::SetCurrectLanguageCulture(std::nullopt);
    EXPECT_FALSE(L::CurrectLanguageCulture().has_value());
}

// ---- tags ----

struct TagCase {
    // `culture` sets the rules for capitals, `name` is the tag as written and `id` the key
    // expected from it.
    const char* culture;
    const char* name;
    const char* id;
};

class TextTagTest : public LocalisationTest, public ::testing::WithParamInterface<TagCase> {
protected:
    void TearDown() override {
        // The current culture is process-wide, so later tests would inherit the Turkish or German
        // rules without this.
        Engine::Culture::SetCurrent("en-US");
        LocalisationTest::TearDown();
    }
};

TEST_P(TextTagTest, IdIsTheNameInCapitalsOfTheCurrentCulture) {
    Engine::Culture::SetCurrent(GetParam().culture);
    LocalisationTextTag tag(GetParam().name);
    EXPECT_EQ(tag.Id(), GetParam().id);
    // No dictionary is loaded, so the translation falls back to the key, which is the id and not
    // the name as written.
    EXPECT_EQ(tag.T(), GetParam().id);
}

// Capitals depend on the culture and can change the length: the German sharp s becomes "SS", and
// the Turkish small i becomes the dotted capital İ, the bytes C4 B0 in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Names, TextTagTest,
    ::testing::Values(TagCase{"en-US", "month_start_title", "MONTH_START_TITLE"},
                      TagCase{"en-US", "ALREADY", "ALREADY"}, TagCase{"de-DE", "straße", "STRASSE"},
                      TagCase{"tr-TR", "title", "T\xc4\xb0TLE"}));

TEST_F(LocalisationTest, TagTranslatesItsId) {
    Dictionary("xx", R"({"PAY_BUTTON": "Pay now"})");
    ASSERT_TRUE(L::LoadDicionary("xx"));
    // The tag turns "pay_button" into "PAY_BUTTON" before the look-up, so dictionary keys for tags
    // have to be in capitals.
    EXPECT_EQ(LocalisationTextTag("pay_button").T(), "Pay now");
}

// ---- the German dictionary the game ships ----

class GermanDictionaryTest : public LocalisationTest {
protected:
    // The base set-up must run first, because it points the resource root at the temporary folder.
    // The settings stay temporary, so loading German here does not touch a user's file.
    void SetUp() override {
        LocalisationTest::SetUp();
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
    }
};

TEST_F(GermanDictionaryTest, LoadsAndTranslatesTheGameTexts) {
    EXPECT_TRUE(L::LoadDicionary("de"));
    EXPECT_EQ(L::CurrectLanguageCulture(), "de");
    EXPECT_EQ(StoredLanguage(), "de");
    EXPECT_EQ(L::T("Continue"), "Weiter");
    EXPECT_EQ(L::T("Skip"), "Überspringen");
    EXPECT_EQ(L::T("Monday"), "Montag");
    EXPECT_EQ(L::T("Mandatory"), "Pflicht");
    // Texts joined to a number keep their trailing space.
    EXPECT_EQ(L::T("You change is: ").back(), ' ');
    EXPECT_EQ(L::T("Total: ").back(), ' ');
    EXPECT_EQ(L::T("Not in any dictionary."), "Not in any dictionary.");
}

// Every text the game already passes through the look-up has a German entry.
TEST_F(GermanDictionaryTest, CoversEveryKnownKey) {
    auto file = Engine::Resources::LoadText("Localisation/dictionary_de");
    ASSERT_TRUE(file);
    const auto dictionary = Engine::Json::Parse(*file);
    // Texts written in code are listed by hand, and those from the event library are added below.
    // The set drops duplicates, so a name shared by several events is checked once.
    std::set<std::string> keys = {"Sunday",
                                  "Monday",
                                  "Tuesday",
                                  "Wednesday",
                                  "Thursday",
                                  "Friday",
                                  "Saturday",
                                  "Optional",
                                  "Mandatory",
                                  "Start",
                                  "Skip",
                                  "Continue",
                                  "Congratulations!",
                                  "You did great!",
                                  "You made a perfect payment!",
                                  "You paid enough money!",
                                  "You change is: ",
                                  "Try Again",
                                  "Not enough money!",
                                  "Well Done",
                                  "New Month",
                                  "A new month starts",
                                  "You get paid : ",
                                  "Insufficient Funds",
                                  "You dont have enough money for this payment",
                                  "Keep better track of your budget",
                                  "This month you spent",
                                  "Obligatory spending: ",
                                  "Optional spending: ",
                                  "Total: ",
                                  "No Event Found",
                                  "No matching event type found."};
    auto library = Engine::Json::Parse(*Engine::Resources::LoadText("data/event_library"));
    for (const char* list : {"ObligatoryEvents", "OptionalEvents"}) {
        for (const auto& event : library.at(list)) {
            // These three fields hold the texts that become keys. An event lacking one of them
            // makes `at` throw, which fails the test.
            for (const char* field : {"ScreenTitle", "Name", "Description"}) {
                keys.insert(event.at(field).get<std::string>());
            }
        }
    }
    for (const std::string& key : keys) {
        // Exact matching keeps an entry that differs only in letter case from counting as a
        // translation.
        const auto* entry = Engine::Json::Find(dictionary, key, Engine::Json::NameMatch::Exact);
        // Stops at the first missing key because the next line reads through the pointer.
        ASSERT_NE(entry, nullptr) << "no German text for \"" << key << "\"";
        EXPECT_TRUE(entry->is_string() && !entry->get<std::string>().empty()) << key;
    }
}

}  // namespace
}  // namespace Corvex::Localisation

namespace Corvex::Localisation {
namespace {

TEST_F(LocalisationTest, EnglishNeedsNoDictionaryAndWarnsAboutNone) {
    Dictionary("de", R"({"Continue": "Weiter"})");
    ASSERT_TRUE(L::LoadDicionary("de"));
    ASSERT_EQ(L::T("Continue"), "Weiter");
    Engine::LogCapture log;
    // No English file exists here, yet the load succeeds and clears the German texts. Other codes
    // without a file return false and keep the old texts.
    EXPECT_TRUE(L::LoadDicionary("en"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(L::CurrectLanguageCulture(), "en");
    EXPECT_EQ(L::T("Continue"), "Continue");
    EXPECT_EQ(StoredLanguage(), "en");
}

}  // namespace
}  // namespace Corvex::Localisation
