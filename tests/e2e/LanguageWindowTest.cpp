// The language choice in the real window, with real mouse events: Settings, then Français;
// every text of the menu changes at once, and the game, started again, opens in French.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "WindowTest.h"
#include "engine/paint/RgbaImage.h"
#include "support/TempDir.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

class LanguageWindow : public DisplayWindowTest {
protected:
    LanguageWindow() : DisplayWindowTest("language_window") {}

    // The game with its window found.
    Process Start() {
        Process game = StartGame({});
        FindWindow();
        return game;
    }
    // The centre of a button from the latest "Button <name> at X,Y" line, waiting for one.
    std::optional<Point> ButtonAt(const std::string& name) {
        return LastPoint("Button " + name + " at ", 30s);
    }
};

TEST_F(LanguageWindow, FrancaisChangesEveryTextAtOnceAndStaysAfterARestart) {
    Process game = Start();
    ASSERT_FALSE(window.empty());
    const auto settings = ButtonAt("SettingsButton");
    ASSERT_TRUE(settings);
    ASSERT_TRUE(ClickUntil(*settings, [&] {
        return Count("Buttons of SettingsPanel laid out") > 0;
    })) << "the settings did not open";
    const auto french = ButtonAt("Language_fr");
    ASSERT_TRUE(french);
    const auto before = SettledScreen(20s);
    ASSERT_TRUE(before);
    Keep("settings_english");

    ASSERT_TRUE(ClickUntil(*french, [&] { return Count("Translate to : Paramètres") > 0; }))
        << "Français did not change the language";
    // Every text of the menu, shown or behind the panel, in the same change.
    for (const char* text :
         {"Translate to : Paramètres", "Translate to : Langue", "Translate to : Retour",
          "Translate to : Continuer", "Translate to : Nouvelle partie", "Translate to : Jouer",
          "Translate to : Quitter"})
        EXPECT_GE(Count(text), 1) << text;
    const auto after = SettledScreen(20s);
    ASSERT_TRUE(after);
    Keep("settings_french");
    EXPECT_NE(before->Pixels(), after->Pixels());
    Close(game);
    EXPECT_NE(TestSupport::ReadFile(temp / "data/settings.json").find("\"fr\""), std::string::npos);

    // Started again, the game opens in French.
    std::filesystem::remove(log);
    Process again = Start();
    ASSERT_TRUE(ButtonAt("SettingsButton"));
    EXPECT_TRUE(WaitForLine(log, "Translate to : Paramètres", 30s));
    EXPECT_TRUE(WaitForLine(log, "Translate to : Nouvelle partie", 30s));
    EXPECT_EQ(Count("Translate to : Settings"), 0);
    ASSERT_TRUE(WaitForLine(log, "Buttons of MainMenuCanvas laid out for", 30s));
    std::this_thread::sleep_for(1500ms);  // the scene change's fade
    const auto reopened = SettledScreen(20s);
    ASSERT_TRUE(reopened);
    Keep("restarted_french");
    Close(again);
}

}  // namespace
}  // namespace E2e
