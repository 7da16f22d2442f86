#pragma once
// What every real-window test shares: a virtual display of its own, the game started on it with
// its log in a private folder, the places the game reports in its log ("Shown PayButton at
// 640,360 size 120x40"), real mouse and key events from xdotool on those places, and the
// screen read back from the display and kept as a picture beside the test program.
//
// The game is driven by what it says, never by time alone: a click goes to a place once the
// game has reported it, and each step waits for the log line or the settled screen that shows
// it was taken. The sanitizer build runs the same tests many times slower.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Processes.h"
#include "engine/paint/RgbaImage.h"
#include "support/TempDir.h"

namespace E2e {

struct Point {
    int x = 0, y = 0;
};

// "Gallery piece money_2000 at 445,156 size 153x77" -> {445, 156}
std::optional<Point> PointIn(const std::string& line);

// "... at x,y size WxH": the centre and the size.
struct Place {
    Point at;
    int width = 0, height = 0;
};
std::optional<Place> PlaceIn(const std::string& line);

// The piece on top of a wallet slot and how many lie there.
struct Slot {
    Point at;
    int count = 0;
};
// Pieces worth `cost` cents exactly, chosen from the wallet's counts (a subset sum over the
// pieces), largest made last; empty when the wallet cannot make it.
std::vector<int> ExactPieces(const std::map<int, Slot>& wallet, int cost);

class WindowTest : public ::testing::Test {
protected:
    // Finds both programs; skips the test when either is missing. Callers return when
    // IsSkipped() is true afterwards.
    void RequireXTools();

    std::optional<std::filesystem::path> xvfb;
    std::optional<std::filesystem::path> xdotool;
};

// A window test on a plain virtual display of 1280x720 whose screen can be read back, with the
// game in it. `artefacts` names what the test keeps beside the test program: its pictures
// (<artefacts>_<name>.png) and the game's logs (<artefacts>[_<name>].log).
class DisplayWindowTest : public WindowTest {
protected:
    explicit DisplayWindowTest(std::string artefacts = "window")
        : artefacts_(std::move(artefacts)) {}
    void SetUp() override;
    void TearDown() override;

    // The game: started on the display with `args` after its data folder (temp/data unless
    // the arguments name one) and log file; its console output goes to temp/<name>.out and its
    // log to temp/<name>.log, which becomes `log`. Under the address sanitizer the system
    // libraries' process-long blocks are suppressed, not the game's.
    Process StartGame(std::vector<std::string> args, const std::string& name = "game",
                      std::map<std::string, std::string> environment = {});
    // Waits for the game's window and keeps its id in `window`.
    void FindWindow();
    // StartGame, then the first frame and the window: a failure when either never comes.
    Process OpenGame(std::vector<std::string> args, const std::string& name = "game",
                     std::map<std::string, std::string> environment = {});
    // Ends the game as the window manager's close does (SIGTERM): exit code 0 within 20 s.
    void Close(Process& game);

    // The log as it is now, line by line.
    std::vector<std::string> Lines() const;
    // The first line from index `from` on that contains `text`, waiting for it; its index.
    std::optional<std::size_t> WaitFor(
        const std::string& text, std::size_t from = 0,
        std::chrono::milliseconds deadline = std::chrono::seconds(60));
    // How many lines contain `text` now.
    int Count(const std::string& text) const;
    bool Logged(const std::string& text) const { return Count(text) > 0; }
    // The place the latest line with `text` names, waiting up to `deadline` for one: an
    // element that stayed where it was is not reported again.
    std::optional<Point> LastPoint(const std::string& text,
                                   std::chrono::milliseconds deadline = std::chrono::seconds(20));
    // The number after the latest `prefix`, -1 when there is none.
    int LastNumber(const std::string& prefix) const;
    // Where the first line from `from` on that contains `text` says the element is, waiting
    // for it; moves `from` past that line. A failure (and {}) when it never comes.
    std::optional<Point> Reported(const std::string& text, std::size_t& from,
                                  std::chrono::milliseconds deadline = std::chrono::seconds(60));
    // Clicks what the line names once the game has reported it.
    void ClickReported(const std::string& text, std::size_t& from);
    // The price of the payment screen that opens from line `from` on, waiting up to 90 s for
    // the walk to the door; a failure when it never opens. (The screen's elements may be
    // reported before it says it is open.)
    std::optional<int> PaymentOpened(std::size_t from);
    // The pieces on top of the wallet's slots as last reported up to now, by value.
    std::map<int, Slot> WalletTops() const;

    // xdotool on the display; its output. A failure when it fails.
    std::string Xdotool(const std::vector<std::string>& args);
    // Moves there, presses and releases, with pauses that give the game frames between them.
    void Click(Point p);
    // Clicks until `done` holds, up to 20 times: the fade over a new scene takes the clicks
    // on buttons that are already laid out under it.
    bool ClickUntil(Point p, const std::function<bool()>& done);
    // Presses, moves in steps as a hand would, releases.
    void Drag(Point from, Point to, int steps = 10);
    // A key to the focused window (there is no window manager to give it the focus, so the
    // window is focused first).
    void Key(const std::string& key,
             std::chrono::milliseconds after = std::chrono::milliseconds(150));
    // Drags pieces worth `cost` exactly from the wallet's tops onto `zone`, which holds
    // `onTray` already, one by one, each once the tray has reported the total before it;
    // returns the pieces laid.
    std::vector<int> LayExactly(int cost, Point zone, int onTray = 0);

    // Reads the screen until three reads in a row are the same (the game has gone quiet), or
    // nothing at the deadline.
    std::optional<Engine::RgbaImage> SettledScreen(std::chrono::milliseconds deadline);
    // Keeps the screen once it has settled (or as it is after 20 s, for a screen that moves
    // on its own) as <artefacts>_<name>.png, and in `pictures`.
    const Engine::RgbaImage& Keep(const std::string& name);
    // Keeps the screen as it is after `pause`, settled or not (a moving camera).
    const Engine::RgbaImage& KeepNow(
        const std::string& name, std::chrono::milliseconds pause = std::chrono::milliseconds(0));

    TestSupport::TempDir screenFolder;
    std::optional<VirtualDisplay> display;
    TestSupport::TempDir temp;
    std::filesystem::path log;
    std::string window;
    std::map<std::string, Engine::RgbaImage> pictures;

private:
    const Engine::RgbaImage& Store(const std::string& name,
                                   std::optional<Engine::RgbaImage> screen);

    std::string artefacts_;
    std::map<std::string, std::filesystem::path> logs_;  // kept name -> the game's log
};

}  // namespace E2e
