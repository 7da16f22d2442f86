// The way in, as a player takes it: the start card, then the main menu after the start-up
// pause and the fade; the gallery opened directly and left with its Back button for the menu;
// closing the window ends the game cleanly.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "WindowTest.h"
#include "support/TempDir.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

class MenuWindow : public DisplayWindowTest {
protected:
    MenuWindow() : DisplayWindowTest("menu_window") {}

    // A line `count` times in the log within a short while.
    bool Soon(const std::string& text, int count = 1) {
        const auto until = std::chrono::steady_clock::now() + 1s;
        do {
            if (Count(text) >= count)
                return true;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < until);
        return false;
    }
    // Closing the window (as the window manager's close does, through SIGTERM) ends the game
    // with exit code 0.
    void CloseWindow(Process& game) {
        Close(game);
        EXPECT_TRUE(WaitForLine(log, "Window closed", 1s));
    }
};

TEST_F(MenuWindow, TheStartSceneLeadsToTheMainMenu) {
    Process game = StartGame({});
    ASSERT_TRUE(WaitForLine(log, "First frame drawn", 30s));
    // The start-up step asks for the menu after its pause; the scene manager fades over.
    EXPECT_TRUE(WaitForLine(log, "Buttons of MainMenuCanvas laid out for 1280x720", 30s))
        << "the main menu never came";
    CloseWindow(game);
}

TEST_F(MenuWindow, TheGallerysBackButtonLeadsToTheMainMenu) {
    Process game = StartGame({"--scene", "Gallery"});
    const auto back = LastPoint("Button BackButton at ", 30s);
    ASSERT_TRUE(back);
    FindWindow();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(ClickUntil(*back, [&] {
        return Soon("Buttons of MainMenuCanvas laid out for ");
    })) << "Back did not lead to the menu";
    CloseWindow(game);
}

}  // namespace
}  // namespace E2e
