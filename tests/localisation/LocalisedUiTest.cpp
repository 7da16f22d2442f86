// The localised widgets in a headless scene, against dictionaries written for the test.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageButton.h"
#include "localisation/LocalisationManager.h"
#include "localisation/LocalisedImage.h"
#include "localisation/LocalisedText.h"
#include "support/TempDir.h"

namespace {

using Corvex::Localisation::LocalisationManager;
using Corvex::Localisation::LocalisationSimpleUI;
using Corvex::Localisation::LocalisationTextTag;
using Engine::UI::Text;

// Gives a test a scene with a canvas and two small dictionaries. The manager is static and
// outlives a test, so it is reset at both ends. The driver is a member and so exists before SetUp
// creates objects.
class LocalisedUi : public ::testing::Test {
protected:
    void SetUp() override {
        LocalisationManager::ResetForTests();
        Engine::SettingsStore::OpenShared(temp / "settings.json");
        Engine::Resources::SetRoot(temp / "assets");
        // "NEW GAME" is in capitals because tag widgets look up the capital form of their tag. The
        // French key "New Game" is therefore not found by a tag.
        Dictionary("de", R"({"Continue": "Weiter", "NEW GAME": "NEUES SPIEL"})");
        Dictionary("fr", R"({"New Game": "Nouvelle partie"})");  // lacks "Continue"
        canvas = &Engine::UI::CreateUIObject("Canvas").gameObject();
        canvas->AddComponent<Engine::UI::Canvas>();
    }
    void TearDown() override {
        LocalisationManager::ResetForTests();
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
        Engine::SettingsStore::OpenShared(neutral / "settings.json");
    }

    void Dictionary(const std::string& culture, const std::string& json) {
        TestSupport::WriteFile(temp / ("assets/Localisation/dictionary_" + culture + ".json"),
                               json);
    }

    // A label authored with `text`.
    Text& Label(const std::string& name, const std::string& text) {
        auto& object = Engine::UI::CreateUIObject(name, canvas).gameObject();
        auto& label = object.AddComponent<Text>();
        label.text = text;
        return label;
    }

    TestSupport::TempDir temp;
    TestSupport::TempDir neutral;
    Engine::HeadlessDriver driver;
    Engine::SceneObject* canvas = nullptr;
};

TEST_F(LocalisedUi, ALabelFollowsTheLanguageAndFallsBackToItsEnglishKey) {
    Text& simple = Label("Simple", "Continue");
    simple.gameObject().AddComponent<LocalisationSimpleTextUI>();
    Text& rich = Label("Rich", "Continue");
    rich.gameObject().AddComponent<LocalisationRichTextUI>();
    // The simple widget does its first translation in this frame. Without a dictionary the result
    // is the key itself.
    driver.AdvanceFrame();
    EXPECT_EQ(simple.text, "Continue");

    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    EXPECT_EQ(simple.text, "Weiter");
    EXPECT_EQ(rich.text, "Weiter");
    ASSERT_TRUE(LocalisationManager::LoadDicionary("fr"));
    // French has no "Continue", so the label must return to the key. Keeping "Weiter" would mean
    // that the widget had lost its key to the translated text.
    EXPECT_EQ(simple.text, "Continue");
    EXPECT_EQ(rich.text, "Continue");
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    // The way back to German works only if the key is held apart from the shown text.
    EXPECT_EQ(simple.text, "Weiter");
}

TEST_F(LocalisedUi, SimpleTextTranslatesAtItsFirstFrameAndLogsTheKey) {
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    Text& label = Label("Simple", "Continue");
    label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    EXPECT_EQ(label.text, "Continue");  // not before its first frame
    Engine::LogCapture log;
    driver.AdvanceFrame();
    EXPECT_EQ(label.text, "Weiter");
    EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Continue"));
    // The simple widget logs the key and then its translation, while the rich one below must stay
    // silent.
    EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Translate to : Weiter"));
}

TEST_F(LocalisedUi, RichTextTranslatesWhenCreatedWithoutLogging) {
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    Engine::LogCapture log;
    Text& label = Label("Rich", "<b>Continue</b>");
    // Replaces the German file with one whose key includes the markup, as the rich widget looks up
    // the text with its tags. The new file counts only after the second load.
    Dictionary("de", R"({"<b>Continue</b>": "<b>Weiter</b>"})");
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    // Loading writes a line for the load and more for its entries, so the log is emptied to leave
    // only what adding the component writes.
    log.Clear();
    label.gameObject().AddComponent<LocalisationRichTextUI>();
    // No frame has passed since the component was added, so the translation happened while it was
    // being created.
    EXPECT_EQ(label.text, "<b>Weiter</b>");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalisedUi, InactiveLabelsAreTranslatedToo) {
    Text& label = Label("Hidden", "Continue");
    label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    driver.AdvanceFrame();
    // The widget has had its first frame by now. Switching the object off must not end its
    // subscription, or the label would show the old language when it comes back.
    label.gameObject().SetActive(false);
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    EXPECT_EQ(label.text, "Weiter");
}

TEST_F(LocalisedUi, ACopyOfATranslatedLabelKeepsTheEnglishKey) {
    Text& label = Label("Original", "Continue");
    label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    driver.AdvanceFrame();
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    ASSERT_EQ(label.text, "Weiter");
    // Copied while the label shows "Weiter". A copy that took its key from the shown text would
    // look up "Weiter" in French, not find it and keep the German word.
    auto& copy = Engine::Instantiate(label.gameObject(), canvas);
    driver.AdvanceFrame();
    ASSERT_TRUE(LocalisationManager::LoadDicionary("fr"));
    EXPECT_EQ(copy.GetComponent<Text>()->text, "Continue");
    EXPECT_EQ(label.text, "Continue");
}

TEST_F(LocalisedUi, DestroyedWidgetsAreLeftAloneByLaterLoads) {
    Text& label = Label("Gone", "Continue");
    label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    // Together with the tag widget below this makes three subscribers on two objects.
    label.gameObject().AddComponent<LocalisationRichTextUI>();
    auto& tagged = Label("Tagged", "");
    auto& simpleUi = tagged.gameObject().AddComponent<LocalisationSimpleUI>();
    simpleUi.textTag.emplace("new game");
    driver.AdvanceFrame();
    // Counted after a frame, so that widgets which subscribe at their first frame are included.
    const int listeners = static_cast<int>(LocalisationManager::onLanguageChange.Count());
    Engine::Destroy(label.gameObject());
    Engine::Destroy(tagged.gameObject());
    // Still inside the frame of the destroy: the handlers must not touch the labels.
    EXPECT_TRUE(LocalisationManager::LoadDicionary("de"));
    driver.AdvanceFrame();
    // The subscriptions of the three destroyed widgets are gone, and those of others are
    // untouched. A handler left behind would be called by the French load that follows.
    EXPECT_EQ(static_cast<int>(LocalisationManager::onLanguageChange.Count()), listeners - 3);
    EXPECT_TRUE(LocalisationManager::LoadDicionary("fr"));
}

TEST_F(LocalisedUi, TagLabelsShowTheTranslationOfTheUpperCaseKey) {
    auto& label = Label("Tagged", "whatever");
    auto& ui = label.gameObject().AddComponent<LocalisationSimpleUI>();
    // The tag decides the text and the authored "whatever" is ignored. "New Game" becomes the key
    // "NEW GAME", which the German file has.
    ui.textTag.emplace("New Game");
    driver.AdvanceFrame();
    EXPECT_EQ(label.text, "NEW GAME");  // no dictionary yet: the key itself
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    EXPECT_EQ(label.text, "NEUES SPIEL");
}

TEST_F(LocalisedUi, ATagWidgetWithoutLabelWarnsAtEveryTranslation) {
    auto& object = Engine::UI::CreateUIObject("NoLabel", canvas).gameObject();
    auto& ui = object.AddComponent<LocalisationSimpleUI>();
    ui.textTag.emplace("Continue");
    Engine::LogCapture log;
    driver.AdvanceFrame();
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    size_t warnings = 0;
    for (const auto& line : log.Lines())
        warnings += line.level == Engine::LogLevel::Warning &&
                    line.text == "Text componennt is missing : NoLabel";
    // One warning comes from the first frame and one from the German load. The missing label is
    // reported again and does not end the subscription.
    EXPECT_EQ(warnings, 2u);
}

TEST_F(LocalisedUi, APictureFollowsTheCultureAndStaysWithoutAPair) {
    auto& object = Engine::UI::CreateUIObject("Flag", canvas).gameObject();
    auto& image = object.AddComponent<Engine::UI::Image>();
    image.sprite = "flag_en";
    auto& localised = object.AddComponent<LocalizationSimpleImage>();
    localised.image = &image;
    // "de" is listed twice on purpose, to fix which of two pairs for the same culture is used.
    localised.languages = {{"de", "flag_de"}, {"de", "flag_de_second"}, {"en", "flag_en"}};
    driver.AdvanceFrame();
    EXPECT_EQ(image.sprite, "flag_en");  // no language loaded yet
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    EXPECT_EQ(image.sprite, "flag_de");  // the first pair wins
    ASSERT_TRUE(LocalisationManager::LoadDicionary("fr"));
    EXPECT_EQ(image.sprite, "flag_de");                      // no pair for "fr": unchanged
    EXPECT_FALSE(LocalisationManager::LoadDicionary("xx"));  // reports "en"
    // The failed load changed the culture to "en" without raising the event, so the picture learns
    // of it only through this call.
    LocalisationManager::onLanguageChange.Invoke();
    EXPECT_EQ(image.sprite, "flag_en");
}

TEST_F(LocalisedUi, TheLanguageButtonLoadsItsLanguageAndShowsTheChoice) {
    // Wired before it wakes, as a scene builder does.
    auto& object = Engine::UI::CreateUIObject("German", canvas).gameObject();
    object.SetActive(false);
    object.GetComponent<Engine::UI::RectTransform>()->SetSizeDelta({200, 80});
    object.AddComponent<Engine::UI::Image>();
    auto& button = object.AddComponent<Engine::UI::Button>();
    auto& markObject = Engine::UI::CreateUIObject("Mark", &object).gameObject();
    auto& mark = markObject.AddComponent<Engine::UI::Image>();
    // The mark lies on top of the button, so it must not catch pointer hits meant for it.
    mark.raycastTarget = false;
    auto& language = object.AddComponent<LocalisationButton>();
    language.m_Locale = "de";
    language.m_Selected = &mark;
    language.m_LocalisationButton = &button;
    // The object becomes active only after the three fields are set, so code that runs on waking
    // or in the first frame finds them filled.
    object.SetActive(true);
    driver.AdvanceFrame();

    button.Press();
    EXPECT_EQ(LocalisationManager::CurrectLanguageCulture(), "de");
    EXPECT_EQ(Engine::SettingsStore::Shared().GetString("Language"), "de");

    // Select compares the given code with m_Locale: "de" matches and turns the mark red, while
    // "fr" does not and turns it grey. It only shows the choice and loads nothing.
    language.Select("de");
    EXPECT_EQ(mark.color, Engine::Color(1, 0, 0, 1));
    language.Select("fr");
    EXPECT_EQ(mark.color, Engine::Color(0.5f, 0.5f, 0.5f, 1));

    language.Lock(true);
    EXPECT_FALSE(button.interactable);
    language.Lock(false);
    EXPECT_TRUE(button.interactable);

    // Once the component is gone the button no longer loads anything.
    Engine::Destroy(language);
    driver.AdvanceFrame();
    // French is loaded first so that a handler still tied to the button would show: the press
    // would switch the culture back to "de".
    ASSERT_TRUE(LocalisationManager::LoadDicionary("fr"));
    button.Press();
    EXPECT_EQ(LocalisationManager::CurrectLanguageCulture(), "fr");
}

}  // namespace
