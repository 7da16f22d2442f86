// A new offline game played in a real window on a virtual X display with real mouse events
// from xdotool: New Game and Play in the main menu, "Continue" on the month's first message,
// "Start" on the first event, the bill paid exactly by dragging notes and coins into the tray,
// "Pay" and "Continue". The offline save is then checked, and pictures of the calendar, the
// laptop (as the camera passes it on its way to the door) and the payment screen are taken
// from the display's frame buffer and kept in the build folder (game_window_*.png beside the
// test program, with the game's log).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "WindowTest.h"
#include "engine/paint/RgbaImage.h"
#include "support/TempDir.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// The screen as the X server holds it: Xvfb keeps its frame buffer in a file in the XWD
// format (-fbdir), 32 bits a pixel with the colour masks given in the header.
std::optional<Engine::RgbaImage> ReadFrameBuffer(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (data.size() < 100)
        return std::nullopt;
    auto field = [&](int index) { return BigEndian(&data[std::size_t(index) * 4]); };
    const std::uint32_t headerSize = field(0), width = field(4), height = field(5),
                        byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12),
                        redMask = field(14), greenMask = field(15), blueMask = field(16),
                        colours = field(19);
    if (bitsPerPixel != 32 || width == 0 || height == 0)
        return std::nullopt;
    const std::size_t start = headerSize + std::size_t(colours) * 12;
    if (data.size() < start + std::size_t(bytesPerLine) * height)
        return std::nullopt;
    auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1u) == 0) {
            mask >>= 1;
            ++shift;
        }
        return std::uint8_t((pixel >> shift) & 0xFFu);
    };
    Engine::RgbaImage image{static_cast<int>(width), static_cast<int>(height)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = &data[start + std::size_t(y) * bytesPerLine + x * 4];
            const std::uint32_t pixel =
                byteOrder == 0 ? (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) |
                                     (std::uint32_t(p[1]) << 8) | std::uint32_t(p[0])
                               : BigEndian(p);
            image.Set(int(x), int(y),
                      {channel(pixel, redMask), channel(pixel, greenMask), channel(pixel, blueMask),
                       255});
        }
    }
    return image;
}

class GameWindow : public WindowTest {
protected:
    void SetUp() override {
        RequireXTools();
        if (IsSkipped())
            return;
        std::filesystem::create_directories(temp / "fb");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        Process::Options o;
        o.output = temp / "xvfb.out";
        server = Process::Start(
            {xvfb->string(), "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x720x24",
             "-fbdir", (temp / "fb").string(), "-nolisten", "tcp", "-noreset"},
            o);
        close(fds[1]);
        std::string number;
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until && number.find('\n') == std::string::npos) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buf[32];
                const ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0)
                    break;
                number.append(buf, std::size_t(n));
            }
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == '\r'))
            number.pop_back();
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display = ":" + number;
    }

    // The game's log stays beside the pictures, for a look after a failure.
    void TearDown() override {
        if (!log.empty() && std::filesystem::exists(log))
            std::filesystem::copy_file(log,
                                       std::filesystem::path(EB_E2E_OUTPUT_DIR) / "game_window.log",
                                       std::filesystem::copy_options::overwrite_existing);
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The first line from index `from` on that contains `text`, waiting for it; its index.
    std::optional<std::size_t> WaitFor(const std::string& text, std::size_t from = 0,
                                       std::chrono::milliseconds deadline = 60s) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        do {
            const auto lines = Lines();
            for (std::size_t i = from; i < lines.size(); ++i)
                if (lines[i].find(text) != std::string::npos)
                    return i;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < until);
        return std::nullopt;
    }
    std::optional<Point> PointOf(std::size_t line) { return PointIn(Lines().at(line)); }

    void Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> argv{xdotool->string()};
        argv.insert(argv.end(), args.begin(), args.end());
        Process::Options o;
        o.environment["DISPLAY"] = display;
        const RunResult r = E2e::Run(argv, o, 30s);
        EXPECT_EQ(r.exitCode, 0) << "xdotool failed: " << r.output;
    }
    void Click(Point p) {
        Xdotool({"mousemove", "--window", window, std::to_string(p.x), std::to_string(p.y), "sleep",
                 "0.2", "mousedown", "1", "sleep", "0.1", "mouseup", "1", "sleep", "0.1"});
    }
    // Presses, moves in steps as a hand would, releases: the pauses give the game frames.
    void Drag(Point from, Point to) {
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
        constexpr int STEPS = 10;
        for (int i = 1; i <= STEPS; ++i)
            gesture.insert(gesture.end(),
                           {"mousemove", "--window", window,
                            std::to_string(from.x + (to.x - from.x) * i / STEPS),
                            std::to_string(from.y + (to.y - from.y) * i / STEPS), "sleep", "0.04"});
        gesture.insert(gesture.end(), {"sleep", "0.1", "mouseup", "1"});
        Xdotool(gesture);
    }
    // Clicks what the line names once the game has reported it (from line `from` on).
    void ClickReported(const std::string& text, std::size_t& from) {
        const auto line = WaitFor(text, from);
        ASSERT_TRUE(line.has_value()) << "never reported: " << text;
        const auto p = PointOf(*line);
        ASSERT_TRUE(p.has_value());
        from = *line + 1;
        Click(*p);
    }
    struct Slot {
        Point at;
        int count = 0;
    };
    // The pieces on top of the wallet's slots as last reported up to now, by value.
    std::map<int, Slot> WalletTops() {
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
                tops[cents] = {
                    *p, count == std::string::npos ? 1 : std::atoi(line.c_str() + count + 7)};
            }
        }
        return tops;
    }
    // Starts the game on the display with its data in `data` and its log in `log`, waits for
    // its window and keeps the window's id. The seed makes the salary and the first bill such
    // that the bill can be paid exactly.
    void LaunchGame(const std::filesystem::path& data, Process& game) {
        log = temp / "game.log";
        Process::Options o;
        o.environment["DISPLAY"] = display;
        o.output = temp / "game.out";
        const char* lsan = std::getenv("LSAN_OPTIONS");
        o.environment["LSAN_OPTIONS"] = std::string(lsan ? lsan : "") + (lsan && *lsan ? ":" : "") +
                                        "suppressions=" EB_SOURCE_DIR "/tests/e2e/lsan.supp";
        game = Process::Start({EB_GAME_BINARY, "--data-dir", data.string(), "--seed", "1",
                               "--log-file", log.string()},
                              o);
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(WaitFor("First frame drawn", 0, 30s)) << "the window never showed";
        Process::Options x;
        x.environment["DISPLAY"] = display;
        const RunResult r = E2e::Run(
            {xdotool->string(), "search", "--sync", "--onlyvisible", "--name", "^eurobudget$"}, x,
            30s);
        window = r.output.substr(0, r.output.find('\n'));
        ASSERT_FALSE(window.empty());
    }
    // Pieces worth `cost` exactly, chosen from the wallet's counts (a subset sum over the
    // pieces); empty when there are none.
    std::vector<int> ExactPieces(int cost) {
        std::vector<int> pieces;
        for (const auto& [cents, slot] : WalletTops())
            for (int i = 0; i < slot.count; ++i) pieces.push_back(cents);
        std::vector<int> madeBy(std::size_t(cost) + 1, 0);
        std::vector<bool> reachable(std::size_t(cost) + 1, false);
        reachable[0] = true;
        for (int value : pieces)
            for (int total = cost; total >= value; --total)
                if (!reachable[total] && reachable[total - value]) {
                    reachable[total] = true;
                    madeBy[total] = value;
                }
        std::vector<int> chosen;
        if (!reachable[cost])
            return chosen;
        for (int total = cost; total > 0; total -= madeBy[total]) chosen.push_back(madeBy[total]);
        return chosen;
    }
    // The picture on the display now, after `settle` for the frame to be drawn.
    void KeepPicture(const std::string& name, std::chrono::milliseconds settle = 300ms) {
        std::this_thread::sleep_for(settle);
        const auto picture = ReadFrameBuffer(temp / "fb" / "Xvfb_screen0");
        ASSERT_TRUE(picture.has_value()) << "no frame buffer to read";
        const std::filesystem::path kept =
            std::filesystem::path(EB_E2E_OUTPUT_DIR) / ("game_window_" + name + ".png");
        ASSERT_TRUE(Engine::SavePng(*picture, kept));
        pictures[name] = *picture;
    }

    TestSupport::TempDir temp;
    Process server;
    std::string display;
    std::filesystem::path log;
    std::string window;
    std::map<std::string, Engine::RgbaImage> pictures;
};

TEST_F(GameWindow, ANewGameIsPlayedWithTheMouseAndSaved) {
    const auto data = temp / "data";
    Process game;
    LaunchGame(data, game);
    if (HasFatalFailure())
        return;

    std::size_t from = 0;
    ClickReported("Shown NewGameButton at", from);
    ClickReported("Shown PlayButton at", from);
    // The calendar, with the month's first message.
    const auto start = WaitFor("Popup New Month Right at", from);
    ASSERT_TRUE(start);
    KeepPicture("calendar");
    ClickReported("Popup New Month Right at", from);
    // The first event's popup: "Start" is its left button. The camera then travels from the
    // calendar past the laptop to the door in four seconds, easing in and out: half-way
    // through, it stands before the laptop.
    ClickReported(" Left at", from);
    ASSERT_TRUE(WaitFor("Camera passes the laptop", from, 30s));
    KeepPicture("laptop", 0ms);
    const auto open = WaitFor("Payment open cost ", from, 90s);
    ASSERT_TRUE(open) << "the payment screen never opened";
    const int cost = std::atoi(Lines()[*open].c_str() + Lines()[*open].find("cost ") + 5);
    const auto zoneLine = WaitFor("Shown DropZone at", 0, 5s);
    ASSERT_TRUE(zoneLine);
    const Point zone = *PointOf(*zoneLine);
    std::this_thread::sleep_for(1s);  // the screen's fade is over
    KeepPicture("payment");

    // Pieces worth the cost exactly, dragged one by one from the top of their slots as the
    // game reports them.
    const std::vector<int> chosen = ExactPieces(cost);
    ASSERT_FALSE(chosen.empty()) << "the wallet cannot make " << cost << " cents exactly";
    int laid = 0;
    for (int cents : chosen) {
        const std::size_t before = Lines().size();
        Drag(WalletTops().at(cents).at, zone);
        laid += cents;
        ASSERT_TRUE(WaitFor("Zone total " + std::to_string(laid), before, 10s))
            << "the tray did not take the piece of " << cents;
        std::this_thread::sleep_for(250ms);  // the slot's new top is reported
    }
    ClickReported("Shown PayButton at", from);
    ClickReported("Popup Congratulations! Right at", from);
    ASSERT_TRUE(WaitFor("Offline save completed", from, 20s)) << "the game was not saved";

    const std::string saved = TestSupport::ReadFile(data / "offline-save.json");
    EXPECT_NE(saved.find("\"PerfectPayments\":1"), std::string::npos) << saved.substr(0, 400);
    EXPECT_NE(saved.find("\"AmountSpent\":" + std::to_string(cost)), std::string::npos);

    game.Signal(SIGTERM);
    const auto code = game.Wait(20s);
    ASSERT_TRUE(code.has_value()) << "the game did not close";
    EXPECT_EQ(*code, 0) << TestSupport::ReadFile(temp / "game.out");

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
// (game_window_keys_*.png).
class KeyboardWindow : public GameWindow {
protected:
    void TearDown() override {
        if (!log.empty() && std::filesystem::exists(log))
            std::filesystem::copy_file(
                log, std::filesystem::path(EB_E2E_OUTPUT_DIR) / "keyboard_window.log",
                std::filesystem::copy_options::overwrite_existing);
    }

    void Key(const std::string& key) { Xdotool({"key", "--delay", "60", key, "sleep", "0.12"}); }
    struct Place {
        Point at;
        int width = 0, height = 0;
    };
    // "... at x,y size WxH"
    static std::optional<Place> PlaceIn(const std::string& line) {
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
    // Where the pointer stands, as last reported.
    std::optional<Place> Pointer() {
        std::optional<Place> last;
        for (const std::string& line : Lines())
            if (line.find("Pointer on ") != std::string::npos)
                last = PlaceIn(line);
        return last;
    }
    std::size_t PointerReports() {
        std::size_t n = 0;
        for (const std::string& line : Lines())
            n += line.find("Pointer on ") != std::string::npos ? 1 : 0;
        return n;
    }
    // Presses a key and waits a little for the pointer to report a move.
    void Step(const std::string& key) {
        const std::size_t before = PointerReports();
        Key(key);
        const auto until = std::chrono::steady_clock::now() + 1500ms;
        while (PointerReports() == before && std::chrono::steady_clock::now() < until)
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
        const auto line = WaitFor(text, from);
        ASSERT_TRUE(line.has_value()) << "never reported: " << text;
        const auto p = PointOf(*line);
        ASSERT_TRUE(p.has_value());
        from = *line + 1;
        ASSERT_TRUE(KeyTo(*p)) << "the pointer cannot reach " << text;
        Key("Return");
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
    const auto data = temp / "data";
    Process game;
    LaunchGame(data, game);
    if (HasFatalFailure())
        return;
    // The keys go to the focused window; there is no window manager to give it the focus.
    Xdotool({"windowfocus", "--sync", window});

    std::size_t from = 0;
    ASSERT_TRUE(WaitFor("Shown NewGameButton at", from));
    std::this_thread::sleep_for(1s);  // the scene change's fade is over
    Key("k");
    ASSERT_TRUE(WaitFor("Pointer on ", from, 10s)) << "K showed no pointer";
    KeepPicture("keys_start");
    ExpectPointerShown("keys_start");
    KeyPressReported("Shown NewGameButton at", from);
    ASSERT_TRUE(WaitFor("Shown PlayButton at", from));
    std::this_thread::sleep_for(500ms);
    {
        const auto play = WaitFor("Shown PlayButton at", from);
        ASSERT_TRUE(KeyTo(*PointOf(*play)));
        KeepPicture("keys_menu");
        ExpectPointerShown("keys_menu");
        Key("Return");
        from = *play + 1;
    }
    // The month's first message: the pointer went onto it by itself.
    ASSERT_TRUE(WaitFor("Popup New Month Right at", from));
    std::this_thread::sleep_for(1500ms);
    KeepPicture("keys_popup");
    ExpectPointerShown("keys_popup");
    KeyPressReported("Popup New Month Right at", from);
    // "Start" on the first event.
    std::this_thread::sleep_for(500ms);
    KeyPressReported(" Left at", from);
    const auto open = WaitFor("Payment open cost ", from, 90s);
    ASSERT_TRUE(open) << "the payment screen never opened";
    const int cost = std::atoi(Lines()[*open].c_str() + Lines()[*open].find("cost ") + 5);
    std::this_thread::sleep_for(1500ms);  // the screen's fade is over

    const std::vector<int> chosen = ExactPieces(cost);
    ASSERT_FALSE(chosen.empty()) << "the wallet cannot make " << cost << " cents exactly";
    int laid = 0;
    bool pictured = false;
    for (int cents : chosen) {
        const std::size_t before = Lines().size();
        ASSERT_TRUE(KeyTo(WalletTops().at(cents).at)) << "the pointer cannot reach " << cents;
        if (!pictured) {
            KeepPicture("keys_payment");
            ExpectPointerShown("keys_payment");
            pictured = true;
        }
        Key("space");
        laid += cents;
        ASSERT_TRUE(WaitFor("Zone total " + std::to_string(laid), before, 10s))
            << "the tray did not take the piece of " << cents;
        std::this_thread::sleep_for(250ms);  // the slot's new top is reported
    }
    {
        const auto pay = WaitFor("Shown PayButton at", 0);
        ASSERT_TRUE(pay);
        ASSERT_TRUE(KeyTo(*PointOf(*pay)));
        KeepPicture("keys_pay");
        ExpectPointerShown("keys_pay");
        Key("Return");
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
    game.Signal(SIGTERM);
    const auto code = game.Wait(20s);
    ASSERT_TRUE(code.has_value()) << "the game did not close";
    EXPECT_EQ(*code, 0) << TestSupport::ReadFile(temp / "game.out");
}

}  // namespace
}  // namespace E2e
