// The language choice in the main menu's settings, headless through the real scenes: one
// button per language in its own name, the current one marked and locked, every text of the
// menu changing at the click, the choice remembered, and the panel closing by Back or Escape.
#include <string>

#include "GameFixture.h"
#include "ScreenShot.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Find.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageButton.h"
#include "localisation/Languages.h"
#include "localisation/LocalisationManager.h"
#include "scenes/MainMenuSettings.h"

namespace GameTest {
namespace {

using Corvex::Localisation::GAME_LANGUAGES;
using Corvex::Localisation::LocalisationManager;
using Engine::UI::UiDriver;

// The two tints a language button's m_Selected graphic is compared with: red marks the language in
// use, grey the others. The comparison is exact, so a change of tint in the menu has to be
// repeated here.
const Engine::Color RED(1.0f, 0.0f, 0.0f, 1.0f);
const Engine::Color GREY(0.5f, 0.5f, 0.5f, 1.0f);

// Steps and lookups shared by the tests below. OpenSettings needs the main menu open already, and
// Choose needs the settings panel open, because both click elements by name.
class LanguageChoice : public GameScene {
protected:
    // A failed ASSERT in this helper leaves only the helper; the calling test still runs on to its
    // next line.
    void OpenSettings() {
        ASSERT_TRUE(ui.Click("SettingsButton"));
        driver.AdvanceFrames(2);
        ASSERT_TRUE(UiDriver::IsActiveInHierarchy("SettingsCard"));
    }
    // The button name is built from the code, so "fr" clicks "Language_fr". The two frames let the
    // change take effect before the caller reads any text.
    void Choose(const std::string& code) {
        ASSERT_TRUE(ui.Click("Language_" + code));
        driver.AdvanceFrames(2);
    }
    // Matches on the button's m_Locale, not on its object name. It returns a reference and so has
    // no null to give back: an unknown code throws, which ends the test as a failure.
    static LocalisationButton& ButtonOf(const std::string& code) {
        for (auto* button : Engine::FindObjectsOfType<LocalisationButton>(true))
            if (button->m_Locale == code)
                return *button;
        throw std::runtime_error("no button for " + code);
    }
    static std::string Label(const std::string& path) {
        return UiDriver::TextOf(path).value_or("<none>");
    }
    // The menu's tagline, hidden behind the start screen for now.
    static std::string TaglineOfMenu() {
        // Passing true takes in inactive objects too, which the tagline needs while the start
        // screen hides the menu.
        for (auto* text : Engine::FindObjectsOfType<Engine::UI::Text>(true))
            if (text->gameObject().Name() == "Tagline")
                return text->text;
        return "<none>";
    }
    // The picture on the start screen's title.
    static std::string TitleSprite() {
        auto* panel = UiDriver::Find("OfflineStartPanel");
        auto* title = panel != nullptr ? panel->Find("Title") : nullptr;
        auto* image = title != nullptr ? title->GetComponent<Engine::UI::Image>() : nullptr;
        return image != nullptr ? image->sprite : "<none>";
    }
    static std::string Stored() {
        return Engine::SettingsStore::Shared().GetString("Language", "<none>");
    }
};

TEST_F(LanguageChoice, OffersEveryLanguageInItsOwnNameWithTheCurrentOneMarked) {
    OpenMainMenu();
    OpenSettings();
    for (const auto& language : GAME_LANGUAGES) {
        const std::string code(language.code);
        auto* face = UiDriver::Find("Language_" + code)->Find("Face");
        ASSERT_NE(face, nullptr) << code;
        EXPECT_EQ(face->Find("Label")->GetComponent<Engine::UI::Text>()->text, language.nativeName);
        LocalisationButton& button = ButtonOf(code);
        // A fresh start is expected in English: for "en" the mark is red and the button locked,
        // for "fr" it is grey and clickable.
        const bool current = code == "en";
        EXPECT_EQ(button.m_Selected->color, current ? RED : GREY) << code;
        EXPECT_EQ(button.m_LocalisationButton->interactable, !current) << code;
    }
}

TEST_F(LanguageChoice, AClickChangesEveryTextAtOnceAndIsRemembered) {
    OpenMainMenu();
    OpenSettings();
    Choose("fr");
    EXPECT_EQ(LocalisationManager::CurrectLanguageCulture(), "fr");
    EXPECT_EQ(Stored(), "fr");
    EXPECT_TRUE(UiDriver::IsTextShown("Paramètres"));
    EXPECT_TRUE(UiDriver::IsTextShown("Langue"));
    EXPECT_TRUE(UiDriver::IsTextShown("Retour"));
    // Read through TaglineOfMenu because this text is not on screen, which shows that hidden texts
    // are translated as well.
    EXPECT_EQ(TaglineOfMenu(), "Gère l'argent liquide en euros. Tiens un budget mensuel.");
    EXPECT_EQ(ButtonOf("fr").m_Selected->color, RED);
    EXPECT_EQ(ButtonOf("en").m_Selected->color, GREY);
    EXPECT_FALSE(ButtonOf("fr").m_LocalisationButton->interactable);
    EXPECT_TRUE(ButtonOf("en").m_LocalisationButton->interactable);
    // The language names stay as they are.
    EXPECT_TRUE(UiDriver::IsTextShown("Ελληνικά"));

    // The title picture follows the script, not the single language: French uses the Latin one,
    // Bulgarian the Cyrillic and Greek its own.
    EXPECT_EQ(TitleSprite(), "title_latin");

    Choose("bg");
    EXPECT_TRUE(UiDriver::IsTextShown("Настройки"));
    EXPECT_EQ(TitleSprite(), "title_cyrillic");
    Choose("el");
    EXPECT_EQ(TitleSprite(), "title_greek");
    // Going back to English also shows that "en", locked while in use, could be clicked again. The
    // label checks that follow rely on it.
    Choose("en");
    EXPECT_EQ(Stored(), "en");
    EXPECT_TRUE(UiDriver::IsTextShown("Settings"));
    EXPECT_TRUE(UiDriver::IsTextShown("Back"));
    // Taken while the panel is still open, so it has to stay ahead of the click on Back.
    ShootScreen(driver, assets, temp / "shots", "settings_en");

    // Behind the panel, the start screen's buttons were translated too.
    ASSERT_TRUE(ui.Click("SettingsBackButton"));
    driver.AdvanceFrames(2);
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("SettingsCard"));
    EXPECT_EQ(Label("NewGameButton"), "New Game");
}

TEST_F(LanguageChoice, EscapeClosesThePanel) {
    OpenMainMenu();
    OpenSettings();
    driver.PressKey(Engine::Key::Escape);
    driver.AdvanceFrames(2);
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("SettingsCard"));
    // Escape takes away the panel alone; the start screen beneath stays usable.
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("NewGameButton"));
}

TEST_F(LanguageChoice, TheGameOpensInTheStoredLanguage) {
    // Stored before the menu opens, since the test is about the language read at start. No button
    // is clicked here, so the red mark on "el" can only come from the stored value.
    Engine::SettingsStore::Shared().SetString("Language", "el");
    OpenMainMenu();
    EXPECT_EQ(LocalisationManager::CurrectLanguageCulture(), "el");
    EXPECT_EQ(Label("SettingsButton"), "Ρυθμίσεις");
    EXPECT_EQ(Label("NewGameButton"), "Νέο παιχνίδι");
    OpenSettings();
    EXPECT_EQ(ButtonOf("el").m_Selected->color, RED);
    EXPECT_EQ(ButtonOf("en").m_Selected->color, GREY);
}

}  // namespace
}  // namespace GameTest
