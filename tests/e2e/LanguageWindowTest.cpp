// The language choice in the real window, with real mouse events: Settings, then Français;
// every text of the menu changes at once, and the game, started again, opens in French.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "WindowTest.h"
#include "engine/paint/RgbaImage.h"
#include "support/TempDir.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

class LanguageWindow : public DisplayWindowTest {
protected:
    void Click(Point p) {
        Process::Options o;
        o.environment["DISPLAY"] = display->Name();
        const RunResult r =
            E2e::Run({xdotool->string(), "mousemove", "--window", window, std::to_string(p.x),
                      std::to_string(p.y), "sleep", "0.2", "click", "1"},
                     o, 30s);
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
    int Count(const std::string& text) {
        int seen = 0;
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) seen += line.find(text) != std::string::npos;
        return seen;
    }
    // The centre of a button from the latest "Button <name> at X,Y" line at least `occurrence`
    // times in the log, waiting for it.
    std::optional<Point> ButtonAt(const std::string& name, int occurrence = 1) {
        const std::string prefix = "Button " + name + " at ";
        const auto until = std::chrono::steady_clock::now() + 30s;
        do {
            int seen = 0;
            std::optional<Point> last;
            std::ifstream in(log);
            std::string line;
            while (std::getline(in, line)) {
                const auto at = line.find(prefix);
                Point p;
                if (at != std::string::npos &&
                    std::sscanf(line.c_str() + at + prefix.size(), "%d,%d", &p.x, &p.y) == 2) {
                    ++seen;
                    last = p;
                }
            }
            if (seen >= occurrence)
                return last;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < until);
        return std::nullopt;
    }
    // Clicks until `done` holds: a fade may still cover the screen and take the first clicks.
    bool ClickUntil(Point p, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            Click(p);
            for (int wait = 0; wait < 25; ++wait) {
                if (done())
                    return true;
                std::this_thread::sleep_for(20ms);
            }
        }
        return false;
    }
    Process Start() {
        Process::Options o;
        o.environment["DISPLAY"] = display->Name();
        o.output = temp / "game.out";
        const char* lsan = std::getenv("LSAN_OPTIONS");
        o.environment["LSAN_OPTIONS"] = std::string(lsan ? lsan : "") + (lsan && *lsan ? ":" : "") +
                                        "suppressions=" EB_SOURCE_DIR "/tests/e2e/lsan.supp";
        Process game = Process::Start(
            {EB_GAME_BINARY, "--data-dir", (temp / "data").string(), "--log-file", log.string()},
            o);
        EXPECT_TRUE(game.Started());
        Process::Options x;
        x.environment["DISPLAY"] = display->Name();
        const std::string w = E2e::Run({xdotool->string(), "search", "--sync", "--onlyvisible",
                                        "--name", "^eurobudget$"},
                                       x, 30s)
                                  .output;
        window = w.substr(0, w.find('\n'));
        return game;
    }
    void Close(Process& game) {
        game.Signal(SIGTERM);
        const auto code = game.Wait(20s);
        ASSERT_TRUE(code.has_value()) << "the game did not close";
        EXPECT_EQ(*code, 0) << TestSupport::ReadFile(temp / "game.out");
    }
    void Keep(const Engine::RgbaImage& image, const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(EB_E2E_OUTPUT_DIR) / "language";
        std::filesystem::create_directories(folder);
        Engine::SavePng(image, folder / (name + ".png"));
    }

    TestSupport::TempDir temp;
    std::filesystem::path log = temp / "game.log";
    std::string window;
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
    Keep(*before, "settings_english");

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
    Keep(*after, "settings_french");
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
    Keep(*reopened, "restarted_french");
    Close(again);
}

}  // namespace
}  // namespace E2e
