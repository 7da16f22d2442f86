// The way in, as a player takes it: the start card, then the main menu after the start-up
// pause and the fade; the gallery opened directly and left with its Back button for the menu;
// closing the window ends the game cleanly.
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
#include "support/TempDir.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

class MenuWindow : public DisplayWindowTest {
protected:
    void Click(const std::string& window, Point p) {
        Process::Options o;
        o.environment["DISPLAY"] = display->Name();
        const RunResult r =
            E2e::Run({xdotool->string(), "mousemove", "--window", window, std::to_string(p.x),
                      std::to_string(p.y), "sleep", "0.2", "click", "1"},
                     o, 30s);
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
    // The centre of the button from its "Button <name> at X,Y" line, the n-th time the button
    // was laid out (waiting for it to be).
    std::optional<Point> ButtonAt(const std::string& name, int occurrence = 1) {
        const std::string prefix = "Button " + name + " at ";
        const auto until = std::chrono::steady_clock::now() + 30s;
        do {
            int seen = 0;
            std::ifstream in(log);
            std::string line;
            while (std::getline(in, line)) {
                const auto at = line.find(prefix);
                Point p;
                if (at != std::string::npos &&
                    std::sscanf(line.c_str() + at + prefix.size(), "%d,%d", &p.x, &p.y) == 2 &&
                    ++seen == occurrence)
                    return p;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < until);
        return std::nullopt;
    }
    // Clicks until `done` holds: a scene's buttons are laid out while the fade overlay still
    // covers them and takes the clicks, so the first clicks may not get through.
    bool ClickUntil(const std::string& window, Point p, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            Click(window, p);
            if (done())
                return true;
        }
        return false;
    }
    // A line `count` times in the log within a short while.
    bool Soon(const std::string& text, int count = 1) {
        const auto until = std::chrono::steady_clock::now() + 1s;
        do {
            int seen = 0;
            std::ifstream in(log);
            std::string line;
            while (std::getline(in, line)) seen += line.find(text) != std::string::npos;
            if (seen >= count)
                return true;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < until);
        return false;
    }

    Process Start(std::vector<std::string> args) {
        Process::Options o;
        o.environment["DISPLAY"] = display->Name();
        o.output = temp / "game.out";
        const char* lsan = std::getenv("LSAN_OPTIONS");
        o.environment["LSAN_OPTIONS"] = std::string(lsan ? lsan : "") + (lsan && *lsan ? ":" : "") +
                                        "suppressions=" EB_SOURCE_DIR "/tests/e2e/lsan.supp";
        args.insert(args.begin(), {EB_GAME_BINARY, "--data-dir", (temp / "data").string(),
                                   "--log-file", log.string()});
        Process game = Process::Start(args, o);
        EXPECT_TRUE(game.Started());
        return game;
    }
    std::string Window() {
        Process::Options x;
        x.environment["DISPLAY"] = display->Name();
        std::string w = E2e::Run({xdotool->string(), "search", "--sync", "--onlyvisible", "--name",
                                  "^eurobudget$"},
                                 x, 30s)
                            .output;
        return w.substr(0, w.find('\n'));
    }
    // Closing the window (as the window manager's close does, through SIGTERM) ends the game
    // with exit code 0.
    void Close(Process& game) {
        game.Signal(SIGTERM);
        const auto code = game.Wait(20s);
        ASSERT_TRUE(code.has_value()) << "the game did not close";
        EXPECT_EQ(*code, 0) << TestSupport::ReadFile(temp / "game.out");
        EXPECT_TRUE(WaitForLine(log, "Window closed", 1s));
    }

    TestSupport::TempDir temp;
    std::filesystem::path log = temp / "game.log";
};

TEST_F(MenuWindow, TheStartSceneLeadsToTheMainMenu) {
    Process game = Start({});
    ASSERT_TRUE(WaitForLine(log, "First frame drawn", 30s));
    // The start-up step asks for the menu after its pause; the scene manager fades over.
    EXPECT_TRUE(WaitForLine(log, "Buttons of MainMenuCanvas laid out for 1280x720", 30s))
        << "the main menu never came";
    Close(game);
}

TEST_F(MenuWindow, TheGallerysBackButtonLeadsToTheMainMenu) {
    Process game = Start({"--scene", "Gallery"});
    const auto back = ButtonAt("BackButton");
    ASSERT_TRUE(back);
    const std::string window = Window();
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(ClickUntil(window, *back, [&] {
        return Soon("Buttons of MainMenuCanvas laid out for ");
    })) << "Back did not lead to the menu";
    Close(game);
}

}  // namespace
}  // namespace E2e
