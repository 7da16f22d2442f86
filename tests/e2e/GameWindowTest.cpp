// A new offline game played in a real window on a virtual X display with real mouse events
// from xdotool: New Game and Play in the main menu, "Continue" on the month's first message,
// "Start" on the first event, the bill paid exactly by dragging notes and coins into the tray,
// "Pay" and "Continue". The offline save is then checked, and pictures of the calendar, the
// laptop (as the camera passes it on its way to the door) and the payment screen are taken
// from the display's frame buffer and kept in the build folder (game_window_*.png beside the
// test program, with the game's log).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "WindowTest.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

class GameWindow : public DisplayWindowTest {
protected:
    explicit GameWindow(std::string artefacts = "game_window")
        : DisplayWindowTest(std::move(artefacts)) {}

    // Starts the game and waits for its window. The seed makes the salary and the first bill
    // such that the bill can be paid exactly.
    Process LaunchGame() { return OpenGame({"--seed", "1"}); }
};

TEST_F(GameWindow, ANewGameIsPlayedWithTheMouseAndSaved) {
    if (IsSkipped())
        return;
    const auto data = temp / "data";
    Process game = LaunchGame();
    ASSERT_FALSE(HasFailure());

    std::size_t from = 0;
    ClickReported("Shown NewGameButton at", from);
    ClickReported("Shown PlayButton at", from);
    // The calendar, with the month's first message.
    const auto start = WaitFor("Popup New Month Right at", from);
    ASSERT_TRUE(start);
    KeepNow("calendar", 300ms);
    ClickReported("Popup New Month Right at", from);
    // The first event's popup: "Start" is its left button. The camera then travels from the
    // calendar past the laptop to the door in four seconds, easing in and out: half-way
    // through, it stands before the laptop.
    ClickReported(" Left at", from);
    ASSERT_TRUE(WaitFor("Camera passes the laptop", from, 30s));
    KeepNow("laptop");
    const auto opened = PaymentOpened(from);
    ASSERT_TRUE(opened);
    const int cost = *opened;
    std::size_t zoneFrom = 0;
    const auto zone = Reported("Shown DropZone at", zoneFrom, 5s);
    ASSERT_TRUE(zone);
    std::this_thread::sleep_for(1s);  // the screen's fade is over
    KeepNow("payment", 300ms);

    // Pieces worth the cost exactly, dragged one by one from the top of their slots as the
    // game reports them.
    LayExactly(cost, *zone);
    ASSERT_FALSE(HasFailure());
    ClickReported("Shown PayButton at", from);
    ClickReported("Popup Congratulations! Right at", from);
    ASSERT_TRUE(WaitFor("Offline save completed", from, 20s)) << "the game was not saved";

    const std::string saved = TestSupport::ReadFile(data / "offline-save.json");
    EXPECT_NE(saved.find("\"PerfectPayments\":1"), std::string::npos) << saved.substr(0, 400);
    EXPECT_NE(saved.find("\"AmountSpent\":" + std::to_string(cost)), std::string::npos);
    Close(game);

    // The pictures show the places: the calendar's red header, the payment screen's green pay
    // button.
    const auto& calendar = pictures.at("calendar");
    EXPECT_GT(calendar.At(640, 60).r, 60);
    const auto& payment = pictures.at("payment");
    const auto pay = payment.At(1000, 250);
    EXPECT_GT(pay.g, pay.r);
    // Passing the laptop: its pale blue screen fills the middle of the picture.
    const auto screen = pictures.at("laptop").At(640, 250);
    EXPECT_GT(screen.b, screen.r + 20);
}

// The same game with the keyboard alone: real key events from xdotool and not one mouse event.
// K shows the pointer; the arrows walk it, as the game reports where it stands ("Pointer on
// ... at x,y"), to New Game, Play, "Continue", "Start", the notes and coins that pay the bill
// exactly and Pay; Return uses each. Pictures of the pointer on its targets are kept
// (keyboard_window_*.png).
class KeyboardWindow : public GameWindow {
protected:
    KeyboardWindow() : GameWindow("keyboard_window") {}

    void Press(const std::string& key) { Key(key, 120ms); }
    // Where the pointer stands, as last reported.
    std::optional<Place> Pointer() {
        std::optional<Place> last;
        for (const std::string& line : Lines())
            if (line.find("Pointer on ") != std::string::npos)
                last = PlaceIn(line);
        return last;
    }
    // Presses a key and waits a little for the pointer to report a move.
    void Step(const std::string& key) {
        const int before = Count("Pointer on ");
        Press(key);
        const auto until = std::chrono::steady_clock::now() + 1500ms;
        while (Count("Pointer on ") == before && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(40ms);
    }
    // Walks the pointer with the arrow keys onto the place; false when it cannot get there.
    bool KeyTo(Point goal) {
        std::map<std::pair<int, int>, int> tried;  // (x*10000+y, key) seen
        for (int step = 0; step < 40; ++step) {
            const auto at = Pointer();
            if (!at)
                return false;
            const int dx = goal.x - at->at.x, dy = goal.y - at->at.y;
            if (std::abs(dx) <= std::max(4, at->width / 2 - 2) &&
                std::abs(dy) <= std::max(4, at->height / 2 - 2))
                return true;
            // Window y grows downwards.
            const std::string horizontal = dx > 0 ? "Right" : "Left";
            const std::string vertical = dy > 0 ? "Down" : "Up";
            const bool across = std::abs(dx) >= std::abs(dy);
            std::string key = across ? horizontal : vertical;
            const int here = at->at.x * 10000 + at->at.y;
            if (tried[{here, across ? 0 : 1}]++ > 0) {
                key = across ? vertical : horizontal;
                if (tried[{here, across ? 1 : 0}]++ > 0)
                    return false;
            }
            Step(key);
        }
        return false;
    }
    void KeyPressReported(const std::string& text, std::size_t& from) {
        const auto p = Reported(text, from);
        ASSERT_TRUE(p.has_value());
        ASSERT_TRUE(KeyTo(*p)) << "the pointer cannot reach " << text;
        Press("Return");
    }
    // The pointer's bright frame shows round where it stands: pixels of its colour on the
    // picture along the frame's left edge.
    void ExpectPointerShown(const std::string& picture) {
        const auto at = Pointer();
        ASSERT_TRUE(at.has_value());
        const Engine::RgbaImage& image = pictures.at(picture);
        int bright = 0;
        const int x0 = at->at.x - at->width / 2;
        for (int x = x0 - 14; x <= x0; ++x)
            for (int y = at->at.y - at->height / 4; y <= at->at.y + at->height / 4; ++y) {
                if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height())
                    continue;
                const auto c = image.At(x, y);
                bright += c.r > 220 && c.g > 180 && c.g < 235 && c.b < 130 ? 1 : 0;
            }
        EXPECT_GT(bright, 10) << "no pointer frame beside " << at->at.x << "," << at->at.y << " on "
                              << picture;
    }
};

TEST_F(KeyboardWindow, ANewGameIsPlayedWithKeysOnly) {
    if (IsSkipped())
        return;
    const auto data = temp / "data";
    Process game = LaunchGame();
    ASSERT_FALSE(HasFailure());

    std::size_t from = 0;
    ASSERT_TRUE(WaitFor("Shown NewGameButton at", from));
    std::this_thread::sleep_for(1s);  // the scene change's fade is over
    Press("k");
    ASSERT_TRUE(WaitFor("Pointer on ", from, 10s)) << "K showed no pointer";
    KeepNow("start", 300ms);
    ExpectPointerShown("start");
    KeyPressReported("Shown NewGameButton at", from);
    ASSERT_TRUE(WaitFor("Shown PlayButton at", from));
    std::this_thread::sleep_for(500ms);
    {
        std::size_t at = from;
        const auto play = Reported("Shown PlayButton at", at);
        ASSERT_TRUE(play && KeyTo(*play));
        KeepNow("menu", 300ms);
        ExpectPointerShown("menu");
        Press("Return");
        from = at;
    }
    // The month's first message: the pointer went onto it by itself.
    ASSERT_TRUE(WaitFor("Popup New Month Right at", from));
    std::this_thread::sleep_for(1500ms);
    KeepNow("popup", 300ms);
    ExpectPointerShown("popup");
    KeyPressReported("Popup New Month Right at", from);
    // "Start" on the first event.
    std::this_thread::sleep_for(500ms);
    KeyPressReported(" Left at", from);
    const auto opened = PaymentOpened(from);
    ASSERT_TRUE(opened);
    const int cost = *opened;
    std::this_thread::sleep_for(1500ms);  // the screen's fade is over

    const std::vector<int> chosen = ExactPieces(WalletTops(), cost);
    ASSERT_FALSE(chosen.empty()) << "the wallet cannot make " << cost << " cents exactly";
    int laid = 0;
    bool pictured = false;
    for (int cents : chosen) {
        const std::size_t before = Lines().size();
        ASSERT_TRUE(KeyTo(WalletTops().at(cents).at)) << "the pointer cannot reach " << cents;
        if (!pictured) {
            KeepNow("payment", 300ms);
            ExpectPointerShown("payment");
            pictured = true;
        }
        Press("space");
        laid += cents;
        ASSERT_TRUE(WaitFor("Zone total " + std::to_string(laid), before, 10s))
            << "the tray did not take the piece of " << cents;
        std::this_thread::sleep_for(250ms);  // the slot's new top is reported
    }
    {
        std::size_t at = 0;
        const auto pay = Reported("Shown PayButton at", at);
        ASSERT_TRUE(pay && KeyTo(*pay));
        KeepNow("pay", 300ms);
        ExpectPointerShown("pay");
        Press("Return");
    }
    std::this_thread::sleep_for(1500ms);
    KeyPressReported("Popup Congratulations! Right at", from);
    const auto saved = WaitFor("Offline save completed", from, 20s);
    ASSERT_TRUE(saved) << "the game was not saved";
    // The month moves on: the marker glides to the next event, whose popup comes up.
    ASSERT_TRUE(WaitFor("Popup ", *saved + 1, 60s)) << "the month did not move on";

    const std::string file = TestSupport::ReadFile(data / "offline-save.json");
    EXPECT_NE(file.find("\"PerfectPayments\":1"), std::string::npos) << file.substr(0, 400);
    EXPECT_NE(file.find("\"AmountSpent\":" + std::to_string(cost)), std::string::npos);
    Close(game);
}

}  // namespace
}  // namespace E2e
