// The game as a person uses it: a real window on a virtual X display, driven with real mouse
// events from xdotool. It opens the gallery, drags the 20 euro note onto the tray, and checks
// the total the game reports and the picture it leaves behind when its window is closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "WindowTest.h"
#include "engine/paint/RgbaImage.h"
#include "support/TempDir.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

class GalleryWindow : public DisplayWindowTest {
protected:
    GalleryWindow() : DisplayWindowTest("gallery_window") {}
};

TEST_F(GalleryWindow, DraggingTheTwentyOntoTheTrayShowsTwentyEuros) {
    if (IsSkipped())
        return;
    const auto shot = temp / "window.png";
    Process game = StartGame({"--scene", "Gallery", "--seed", "7", "--screenshot", shot.string()});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(WaitForLine(log, "First frame drawn", 30s)) << "the window never showed";
    const auto laidOut = WaitForLine(log, "Gallery laid out for ", 30s);
    ASSERT_TRUE(laidOut);
    ASSERT_NE(laidOut->find("1280x720"), std::string::npos) << *laidOut;
    const auto note = PointIn(*WaitForLine(log, "Gallery piece money_2000 at ", 1s));
    const auto tray = PointIn(*WaitForLine(log, "Gallery tray tray at ", 1s));
    ASSERT_TRUE(note && tray);

    FindWindow();
    ASSERT_FALSE(HasFatalFailure());

    // Press on the note, move in steps as a hand would, release over the tray.
    Drag(*note, *tray, 12);
    EXPECT_TRUE(WaitForLine(log, "Gallery total: 20.00", 15s)) << "the tray did not count it";

    // What reached the screen: the window sends only the parts it drew again, so the screen
    // must hold the same picture as the game's own at the end. The mouse is taken to a
    // corner, away from the pieces; the server draws its cursor into the screen there.
    constexpr int MOUSE_X = 1275, MOUSE_Y = 5;
    Xdotool({"mousemove", std::to_string(MOUSE_X), std::to_string(MOUSE_Y)});
    const std::string geometry = Xdotool({"getwindowgeometry", window});
    Point origin;
    const auto position = geometry.find("Position: ");
    ASSERT_NE(position, std::string::npos) << geometry;
    ASSERT_EQ(std::sscanf(geometry.c_str() + position + 10, "%d,%d", &origin.x, &origin.y), 2);
    // Under the sanitizers pictures are painted many times slower and keep arriving on
    // screen for a while after the drag.
    const auto screen = SettledScreen(60s);
    ASSERT_TRUE(screen.has_value()) << "the screen did not settle or could not be read";

    // Closing the window ends the game cleanly, leaving its last picture.
    Close(game);
    EXPECT_TRUE(WaitForLine(log, "Window closed", 1s));

    // EB_E2E_KEEP=FILE.png keeps a copy of the picture to look at.
    if (const char* keep = std::getenv("EB_E2E_KEEP"))
        std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    const auto picture = Engine::LoadPng(shot);
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->Width(), 1280);
    ASSERT_EQ(picture->Height(), 720);
    int differing = 0;
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const int sx = origin.x + x, sy = origin.y + y;
            if (sx < 0 || sy < 0 || sx >= screen->Width() || sy >= screen->Height() ||
                (std::abs(sx - MOUSE_X) < 32 && std::abs(sy - MOUSE_Y) < 32))
                continue;
            const Engine::Rgba8 a = screen->At(sx, sy), b = picture->At(x, y);
            if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2)
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels on screen that differ from the game's picture";
    // Where the note was let go it now lies on the tray: the twenty's blue, not the tray's
    // green.
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = tray->y - 20; y < tray->y + 20; ++y) {
        for (int x = tray->x - 40; x < tray->x + 40; ++x) {
            const Engine::Rgba8 p = picture->At(x, y);
            r += p.r;
            g += p.g;
            b += p.b;
            ++n;
        }
    }
    EXPECT_GT(b / n, g / n + 20);
    EXPECT_GT(b / n, r / n + 40);
    // And the row still has a twenty where the drag began.
    const Engine::Rgba8 row = picture->At(note->x, note->y + 10);
    EXPECT_GT(int(row.b), int(row.r) + 30);
}

}  // namespace
}  // namespace E2e
