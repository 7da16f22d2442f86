// F11 in a real window on a virtual X display, with real key events from xdotool: into full
// screen the game lays out for the whole display at once, and back it lays out for its window
// again, every element where it was before (the places the game logs) and the same picture.
// A bare X server has no window manager to make the window full screen or to give it its
// size back, so the game must do both itself. Pictures are kept beside the test program
// (full_screen_window_*.png, with the game's log).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "WindowTest.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

class FullScreenWindow : public DisplayWindowTest {
protected:
    FullScreenWindow() : DisplayWindowTest("full_screen_window") {}

    // The last place the game reported for each element in lines [from, to): "Shown
    // PauseButton" -> "at 992,32 size 45x45".
    std::map<std::string, std::string> Places(std::size_t from, std::size_t to) const {
        std::map<std::string, std::string> places;
        const std::vector<std::string> lines = Lines();
        for (std::size_t i = from; i < to && i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const auto at = line.find(" at ");
            const auto open = line.find("] ");
            if (at == std::string::npos || open == std::string::npos ||
                line.find(" size ", at) == std::string::npos)
                continue;
            places[line.substr(open + 2, at - open - 2)] = line.substr(at + 1);
        }
        return places;
    }

    // The share of pixels in which two pictures of the same size differ.
    static double Different(const Engine::RgbaImage& a, const Engine::RgbaImage& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return 1.0;
        std::size_t differ = 0;
        for (std::size_t i = 0; i + 3 < a.Pixels().size(); i += 4)
            differ += a.Pixels()[i] != b.Pixels()[i] || a.Pixels()[i + 1] != b.Pixels()[i + 1] ||
                      a.Pixels()[i + 2] != b.Pixels()[i + 2];
        return static_cast<double>(differ) / (a.Pixels().size() / 4.0);
    }
};

TEST_F(FullScreenWindow, F11TwiceComesBackToTheSameLayout) {
    if (IsSkipped())
        return;
    Process game = OpenGame({"--window", "1024x640", "--scene", "Game"});
    // The month's first popup, grown in over the calendar.
    ASSERT_TRUE(WaitFor("Popup New Month Right at "));
    const Engine::RgbaImage windowed = KeepNow("windowed", 2s);
    const std::size_t start = Lines().size();
    const auto before = Places(0, start);
    ASSERT_GE(before.size(), 3u) << "the game reported too few places";

    Key("F11");
    const auto full = WaitFor("Game laid out for 1280x720", start, 20s);
    ASSERT_TRUE(full) << "not laid out for the whole display after F11";
    const auto inFullScreen = Places(start, *full);
    EXPECT_EQ(inFullScreen.size(), before.size());
    for (const auto& [name, place] : inFullScreen)
        EXPECT_NE(place, before.at(name)) << name << " kept its windowed place in full screen";
    const Engine::RgbaImage fullScreen = KeepNow("full_screen", 2s);
    EXPECT_GT(Different(windowed, fullScreen), 0.2);

    Key("F11");
    const auto back = WaitFor("Game laid out for 1024x640", *full, 20s);
    ASSERT_TRUE(back) << "not laid out for the window again after the second F11";
    EXPECT_EQ(Places(*full, *back), before);
    const Engine::RgbaImage again = KeepNow("windowed_again", 2s);
    // The same picture, but for the wall clock's second hand.
    EXPECT_LT(Different(windowed, again), 0.01);
    Close(game);
}

}  // namespace
}  // namespace E2e
