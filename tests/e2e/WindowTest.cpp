/*
 * Drives the game with real input and checks each step against its log. StartGame() points `log`
 * at a file that Lines() reads afresh on each call; the waits and lookups search those lines, and
 * the places they find feed Click() and Drag(), each a single xdotool run. LayExactly() joins both
 * sides to pay a sum, while Keep() and KeepNow() read the display into `pictures`. Input needs the
 * display from SetUp() and the id from FindWindow() first.
 */
#include "WindowTest.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace E2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<Point> PointIn(const std::string& line) {
    const auto at = line.find(" at ");
    Point p;
    if (at == std::string::npos || std::sscanf(line.c_str() + at + 4, "%d,%d", &p.x, &p.y) != 2)
        return std::nullopt;
    return p;
}

// Both parts are needed: "Shown PayButton at 640,360 size 120x40" gives the centre 640,360, width
// 120 and height 40, while a line without a size gives nothing.
std::optional<Place> PlaceIn(const std::string& line) {
    const auto p = PointIn(line);
    if (!p)
        return std::nullopt;
    Place place{*p};
    const auto size = line.find(" size ");
    if (size == std::string::npos ||
        std::sscanf(line.c_str() + size + 6, "%dx%d", &place.width, &place.height) != 2)
        return std::nullopt;
    return place;
}

// Keeps, for each total up to the cost, the piece that first reached it. The wallet is sorted by
// value, so small pieces win: with two of 100 and one of 200, a cost of 200 gives {100, 100} and
// 300 gives {200, 100}. A cost of 0 or less gives the same empty result as one that cannot be
// made.
std::vector<int> ExactPieces(const std::map<int, Slot>& wallet, int cost) {
    std::vector<int> chosen;
    if (cost <= 0)
        return chosen;
    std::vector<int> pieces;
    for (const auto& [cents, slot] : wallet)
        for (int i = 0; i < slot.count; ++i) pieces.push_back(cents);
    std::vector<int> madeBy(std::size_t(cost) + 1, 0);
    std::vector<bool> reachable(std::size_t(cost) + 1, false);
    reachable[0] = true;
    // Totals run downwards so that total - value still stands for the earlier pieces alone;
    // upwards, a single 100 would also make 200 and 300.
    for (int value : pieces)
        for (int total = cost; total >= value; --total)
            if (!reachable[std::size_t(total)] && reachable[std::size_t(total - value)]) {
                reachable[std::size_t(total)] = true;
                madeBy[std::size_t(total)] = value;
            }
    if (!reachable[std::size_t(cost)])
        return chosen;
    // Each step back lands on a total reached before that piece's turn, so no piece is used twice
    // and the walk ends at 0.
    for (int total = cost; total > 0; total -= madeBy[std::size_t(total)])
        chosen.push_back(madeBy[std::size_t(total)]);
    return chosen;
}

// GTEST_SKIP returns from this function only, so the caller runs on unless it checks IsSkipped().
void WindowTest::RequireXTools() {
    xvfb = FindProgram("Xvfb");
    xdotool = FindProgram("xdotool");
    if (!xvfb)
        GTEST_SKIP() << "Xvfb is not installed, so there is no display to open the game's "
                        "window on (Debian package xvfb)";
    if (!xdotool)
        GTEST_SKIP() << "xdotool is not installed, so nothing can move the mouse (Debian "
                        "package xdotool)";
}

void DisplayWindowTest::SetUp() {
    RequireXTools();
    if (IsSkipped())
        return;
    display = VirtualDisplay::Start(1280, 720, screenFolder.Path());
    ASSERT_TRUE(display.has_value()) << "Xvfb did not start";
}

// The game's logs stay beside the pictures, for a look after a failure.
void DisplayWindowTest::TearDown() {
    for (const auto& [kept, file] : logs_)
        if (fs::exists(file))
            fs::copy_file(file, fs::path(EB_E2E_OUTPUT_DIR) / (kept + ".log"),
                          fs::copy_options::overwrite_existing);
}

// The command line becomes the program, the data folder if the caller named none, the caller's
// arguments and the log file. Starting a second game makes `log` follow it, and later lookups read
// the new file.
Process DisplayWindowTest::StartGame(std::vector<std::string> args, const std::string& name,
                                     std::map<std::string, std::string> environment) {
    log = temp / (name + ".log");
    // With the default artefacts, "game" is kept as window.log and a name such as "second" as
    // window_second.log.
    logs_[name == "game" ? artefacts_ : artefacts_ + "_" + name] = log;
    Process::Options o;
    o.environment = std::move(environment);
    o.environment["DISPLAY"] = display->Name();
    o.output = temp / (name + ".out");
    const char* lsan = std::getenv("LSAN_OPTIONS");
    // Options the test program already runs with stay in front, parted by a colon; a value passed
    // in `environment` is replaced.
    o.environment["LSAN_OPTIONS"] = std::string(lsan ? lsan : "") + (lsan && *lsan ? ":" : "") +
                                    "suppressions=" EB_SOURCE_DIR "/tests/e2e/lsan.supp";
    if (std::find(args.begin(), args.end(), "--data-dir") == args.end())
        args.insert(args.begin(), {"--data-dir", (temp / "data").string()});
    args.insert(args.begin(), EB_GAME_BINARY);
    args.insert(args.end(), {"--log-file", log.string()});
    Process game = Process::Start(args, o);
    EXPECT_TRUE(game.Started());
    return game;
}

void DisplayWindowTest::FindWindow() {
    const std::string found =
        Xdotool({"search", "--sync", "--onlyvisible", "--name", "^eurobudget$"});
    window = found.substr(0, found.find('\n'));
    ASSERT_FALSE(window.empty()) << "the game's window was not found";
}

Process DisplayWindowTest::OpenGame(std::vector<std::string> args, const std::string& name,
                                    std::map<std::string, std::string> environment) {
    Process game = StartGame(std::move(args), name, std::move(environment));
    // An ASSERT cannot be used in a function that returns a value. The process is handed back
    // after a failure too, so its owner still ends it.
    if (!WaitFor("First frame drawn", 0, 30s))
        ADD_FAILURE() << "the window never showed";
    else
        FindWindow();
    return game;
}

void DisplayWindowTest::Close(Process& game) {
    game.Signal(SIGTERM);
    const auto code = game.Wait(20s);
    ASSERT_TRUE(code.has_value()) << "the game did not close";
    // A game that SIGTERM merely kills gives -15 and fails here: it has to handle the signal and
    // exit with 0.
    EXPECT_EQ(*code, 0) << TestSupport::ReadFile(fs::path(log).replace_extension(".out"));
}

// A log that does not exist yet gives no lines. Indexes that callers keep between calls stay valid
// as long as the log only grows.
std::vector<std::string> DisplayWindowTest::Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::optional<std::size_t> DisplayWindowTest::WaitFor(const std::string& text, std::size_t from,
                                                      std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    do {
        const auto lines = Lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                return i;
        std::this_thread::sleep_for(40ms);
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
}

int DisplayWindowTest::Count(const std::string& text) const {
    int seen = 0;
    for (const std::string& line : Lines()) seen += line.find(text) != std::string::npos ? 1 : 0;
    return seen;
}

std::optional<Point> DisplayWindowTest::LastPoint(const std::string& text,
                                                  std::chrono::milliseconds deadline) {
    if (!WaitFor(text, 0, deadline))
        return std::nullopt;
    std::optional<Point> p;
    // The last matching line decides, so one without a place clears a point found earlier.
    for (const std::string& line : Lines())
        if (line.find(text) != std::string::npos)
            p = PointIn(line);
    return p;
}

int DisplayWindowTest::LastNumber(const std::string& prefix) const {
    int value = -1;
    for (const std::string& line : Lines())
        if (const auto at = line.find(prefix); at != std::string::npos)
            value = std::atoi(line.c_str() + at + prefix.size());
    return value;
}

std::optional<Point> DisplayWindowTest::Reported(const std::string& text, std::size_t& from,
                                                 std::chrono::milliseconds deadline) {
    const auto line = WaitFor(text, from, deadline);
    if (!line) {
        ADD_FAILURE() << "never reported: " << text;
        return std::nullopt;
    }
    // A match at index 12 moves `from` to 13, so the next call with the same text finds a later
    // line. At a timeout `from` stays put.
    from = *line + 1;
    const std::string said = Lines().at(*line);
    const auto p = PointIn(said);
    if (!p)
        ADD_FAILURE() << "no place in: " << said;
    return p;
}

void DisplayWindowTest::ClickReported(const std::string& text, std::size_t& from) {
    if (const auto p = Reported(text, from))
        Click(*p);
}

// `from` is a copy, so the caller can still search for elements logged before the opening line.
std::optional<int> DisplayWindowTest::PaymentOpened(std::size_t from) {
    const std::string opened = "Payment open cost ";
    const auto line = WaitFor(opened, from, 90s);
    if (!line) {
        ADD_FAILURE() << "the payment screen never opened";
        return std::nullopt;
    }
    const std::string said = Lines().at(*line);
    return std::atoi(said.c_str() + said.find(opened) + opened.size());
}

// Replays the log from its start, later lines overriding earlier ones: "Wallet money_2000 at
// 445,156 count 3" sets slot 2000 to that point with 3 pieces, and " empty" removes the slot.
// Without a count, one piece is assumed.
std::map<int, Slot> DisplayWindowTest::WalletTops() const {
    std::map<int, Slot> tops;
    for (const std::string& line : Lines()) {
        const auto at = line.find("Wallet money_");
        if (at == std::string::npos)
            continue;
        const int cents = std::atoi(line.c_str() + at + 13);
        if (line.find(" empty") != std::string::npos)
            tops.erase(cents);
        else if (const auto p = PointIn(line)) {
            const auto count = line.find(" count ");
            tops[cents] = {*p,
                           count == std::string::npos ? 1 : std::atoi(line.c_str() + count + 7)};
        }
    }
    return tops;
}

std::string DisplayWindowTest::Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{xdotool->string()};
    argv.insert(argv.end(), args.begin(), args.end());
    Process::Options o;
    o.environment["DISPLAY"] = display->Name();
    const RunResult r = E2e::Run(argv, o, 30s);
    // A run stopped at the 30 s deadline has exit code -1 and fails here too; the test goes on
    // either way.
    EXPECT_EQ(r.exitCode, 0) << "xdotool failed: " << r.output;
    return r.output;
}

// The gesture is one xdotool call, so the pauses lie between the events themselves, not between
// process starts.
void DisplayWindowTest::Click(Point p) {
    Xdotool({"mousemove", "--window", window, std::to_string(p.x), std::to_string(p.y), "sleep",
             "0.2", "mousedown", "1", "sleep", "0.1", "mouseup", "1", "sleep", "0.15"});
}

// Clicks before it first asks `done`, so at least one click is sent. A round sleeps 0.45 s in
// Click() and polls for 0.5 s, so giving up takes at least 19 s.
bool DisplayWindowTest::ClickUntil(Point p, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        Click(p);
        const auto until = std::chrono::steady_clock::now() + 500ms;
        do {
            if (done())
                return true;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < until);
    }
    return false;
}

void DisplayWindowTest::Drag(Point from, Point to, int steps) {
    std::vector<std::string> gesture{"mousemove",
                                     "--window",
                                     window,
                                     std::to_string(from.x),
                                     std::to_string(from.y),
                                     "sleep",
                                     "0.15",
                                     "mousedown",
                                     "1",
                                     "sleep",
                                     "0.1"};
    // Multiplying before dividing keeps the rounding from adding up and ends exactly on the
    // target: 100 to 205 in 10 steps goes 110, 121 and so on to 205.
    for (int i = 1; i <= steps; ++i)
        gesture.insert(
            gesture.end(),
            {"mousemove", "--window", window, std::to_string(from.x + (to.x - from.x) * i / steps),
             std::to_string(from.y + (to.y - from.y) * i / steps), "sleep", "0.04"});
    gesture.insert(gesture.end(), {"sleep", "0.1", "mouseup", "1"});
    Xdotool(gesture);
}

void DisplayWindowTest::Key(const std::string& key, std::chrono::milliseconds after) {
    char pause[32];
    // xdotool sleeps in seconds, so 150 ms becomes "0.150".
    std::snprintf(pause, sizeof pause, "%.3f", double(after.count()) / 1000.0);
    Xdotool({"windowfocus", "--sync", window, "key", "--delay", "60", key, "sleep", pause});
}

// Pieces are chosen once, but their places are looked up before each drag, as the top of a slot
// changes when a piece leaves. With 500 on the tray and pieces of 200 and 100, it waits for a
// total of 700, then 800.
std::vector<int> DisplayWindowTest::LayExactly(int cost, Point zone, int onTray) {
    const std::vector<int> chosen = ExactPieces(WalletTops(), cost);
    if (chosen.empty()) {
        ADD_FAILURE() << "the wallet cannot make " << cost << " cents exactly";
        return chosen;
    }
    int laid = onTray;
    for (int cents : chosen) {
        // Taken before the drag, so that an equal total logged earlier does not pass for the
        // answer to this one.
        const std::size_t before = Lines().size();
        const auto tops = WalletTops();
        const auto slot = tops.find(cents);
        if (slot == tops.end()) {
            ADD_FAILURE() << "no piece of " << cents << " on top of the wallet";
            return chosen;
        }
        Drag(slot->second.at, zone);
        laid += cents;
        if (!WaitFor("Zone total " + std::to_string(laid), before, 10s)) {
            ADD_FAILURE() << "the tray did not take the piece of " << cents;
            return chosen;
        }
        // The slot's new top is reported after the piece has left it.
        std::this_thread::sleep_for(250ms);
    }
    return chosen;
}

std::optional<Engine::RgbaImage> DisplayWindowTest::SettledScreen(
    std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    std::optional<Engine::RgbaImage> last;
    int same = 0;
    while (std::chrono::steady_clock::now() < until) {
        auto now = display->Screen();
        // An unreadable screen resets the count. Two matches in a row mean three equal reads with
        // 150 ms between them, so settling takes at least 300 ms.
        same = now && last && now->Pixels() == last->Pixels() ? same + 1 : 0;
        if (same == 2)
            return now;
        last = std::move(now);
        std::this_thread::sleep_for(150ms);
    }
    return std::nullopt;
}

const Engine::RgbaImage& DisplayWindowTest::Keep(const std::string& name) {
    // Without this pause, a screen that has not yet begun to react to the last input could count
    // as settled.
    std::this_thread::sleep_for(400ms);
    auto screen = SettledScreen(20s);
    if (!screen)
        screen = display->Screen();
    return Store(name, std::move(screen));
}

const Engine::RgbaImage& DisplayWindowTest::KeepNow(const std::string& name,
                                                    std::chrono::milliseconds pause) {
    std::this_thread::sleep_for(pause);
    return Store(name, display->Screen());
}

const Engine::RgbaImage& DisplayWindowTest::Store(const std::string& name,
                                                  std::optional<Engine::RgbaImage> screen) {
    if (!screen) {
        // A blank picture of the display's size: the checks that look at it fail instead of
        // reading outside it.
        ADD_FAILURE() << "no screen to read for " << name;
        screen = Engine::RgbaImage(1280, 720);
    } else {
        EXPECT_TRUE(Engine::SavePng(
            *screen, fs::path(EB_E2E_OUTPUT_DIR) / (artefacts_ + "_" + name + ".png")));
    }
    // A std::map does not move its elements, so the returned reference stays valid as other
    // pictures are added; storing the same name again changes the picture behind it.
    return pictures[name] = std::move(*screen);
}

}  // namespace E2e
