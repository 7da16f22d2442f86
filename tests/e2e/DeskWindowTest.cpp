// The desk props in a real window on a virtual X display, driven with real mouse and key
// events from xdotool: the tablet shows the room live through its camera and F12 switches its
// screen off and on; at the payment the calculator opens from the small calculator beside the
// pay button, 20 - 13.45 is worked out by clicks, the window is dragged by its title bar and
// OK puts the result on the sticky note. Pictures are kept in the build folder
// (desk_window_*.png beside the test program, with the game's log).
#include <gtest/gtest.h>
#include <signal.h>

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

class DeskWindow : public DisplayWindowTest {
protected:
    void TearDown() override {
        if (!log.empty() && std::filesystem::exists(log))
            std::filesystem::copy_file(log,
                                       std::filesystem::path(EB_E2E_OUTPUT_DIR) / "desk_window.log",
                                       std::filesystem::copy_options::overwrite_existing);
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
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
    // Where the element was last reported before now.
    std::optional<Point> LastPlace(const std::string& name) {
        std::optional<Point> p;
        for (const std::string& line : Lines())
            if (line.find("Shown " + name + " at ") != std::string::npos)
                p = PointIn(line);
        return p;
    }
    void Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> argv{xdotool->string()};
        argv.insert(argv.end(), args.begin(), args.end());
        Process::Options o;
        o.environment["DISPLAY"] = display->Name();
        const RunResult r = E2e::Run(argv, o, 30s);
        EXPECT_EQ(r.exitCode, 0) << "xdotool failed: " << r.output;
    }
    void Click(Point p) {
        Xdotool({"mousemove", "--window", window, std::to_string(p.x), std::to_string(p.y), "sleep",
                 "0.15", "mousedown", "1", "sleep", "0.08", "mouseup", "1", "sleep", "0.1"});
    }
    void ClickReported(const std::string& text, std::size_t& from) {
        const auto line = WaitFor(text, from);
        ASSERT_TRUE(line.has_value()) << "never reported: " << text;
        const auto p = PointIn(Lines().at(*line));
        ASSERT_TRUE(p.has_value());
        from = *line + 1;
        Click(*p);
    }
    void Key(const std::string& key) {
        Xdotool({"key", "--window", window, key, "sleep", "0.3"});
    }
    Engine::RgbaImage Keep(const std::string& name) {
        std::this_thread::sleep_for(400ms);
        auto picture = display->Screen();
        EXPECT_TRUE(picture.has_value()) << "no screen to read";
        if (!picture)
            return {};
        Engine::SavePng(*picture,
                        std::filesystem::path(EB_E2E_OUTPUT_DIR) / ("desk_window_" + name + ".png"));
        return *picture;
    }

    TestSupport::TempDir temp;
    std::filesystem::path log;
    std::string window;
};

// Mean brightness and how many distinct colours a rectangle of the picture holds.
struct Patch {
    double brightness = 0;
    std::size_t colours = 0;
};
Patch Look(const Engine::RgbaImage& p, int x0, int y0, int w, int h) {
    std::map<std::uint32_t, int> seen;
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const auto c = p.At(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
            seen[(std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b]++;
        }
    return {sum / (w * h), seen.size()};
}
int Differing(const Engine::RgbaImage& a, const Engine::RgbaImage& b, int x0, int y0, int w,
              int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += !(a.At(x, y) == b.At(x, y));
    return n;
}

TEST_F(DeskWindow, TabletIsLiveAndTheCalculatorPutsItsResultOnTheNote) {
    if (IsSkipped())
        return;
    log = temp.Path() / "game.log";
    Process::Options o;
    o.environment["DISPLAY"] = display->Name();
    o.output = temp.Path() / "game.out";
    const char* lsan = std::getenv("LSAN_OPTIONS");
    o.environment["LSAN_OPTIONS"] = std::string(lsan ? lsan : "") + (lsan && *lsan ? ":" : "") +
                                    "suppressions=" EB_SOURCE_DIR "/tests/e2e/lsan.supp";
    Process game = Process::Start({EB_GAME_BINARY, "--data-dir", (temp.Path() / "data").string(),
                                   "--seed", "1", "--culture", "en-US", "--log-file", log.string()},
                                  o);
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(WaitFor("First frame drawn", 0, 30s)) << "the window never showed";
    {
        Process::Options x;
        x.environment["DISPLAY"] = display->Name();
        const RunResult r = E2e::Run(
            {xdotool->string(), "search", "--sync", "--onlyvisible", "--name", "^eurobudget$"}, x,
            30s);
        window = r.output.substr(0, r.output.find('\n'));
        ASSERT_FALSE(window.empty());
    }
    std::size_t from = 0;
    ClickReported("Shown NewGameButton at", from);
    ClickReported("Shown PlayButton at", from);
    ASSERT_TRUE(WaitFor("Popup New Month Right at", from));

    // The tablet (its screen in window pixels: the wall is 1920 units over 1280 pixels) shows
    // the room through its camera, and the room's clock goes on ticking in it.
    constexpr int TX = 1012, TY = 442, TW = 212, TH = 140;
    const Engine::RgbaImage first = Keep("tablet");
    const Patch live = Look(first, TX, TY, TW, TH);
    EXPECT_GT(live.colours, 200u) << "the tablet's screen shows no picture";
    std::this_thread::sleep_for(1500ms);
    const Engine::RgbaImage later = Keep("tablet_later");
    EXPECT_GT(Differing(first, later, TX, TY, TW, TH), 0) << "the tablet's picture stands still";

    Key("F12");
    const Patch off = Look(Keep("tablet_off"), TX, TY, TW, TH);
    EXPECT_LT(off.brightness, live.brightness * 0.6) << "F12 did not switch the screen off";
    Key("F12");
    const Patch on = Look(Keep("tablet_on"), TX, TY, TW, TH);
    EXPECT_GT(on.colours, 200u) << "F12 again did not bring the picture back";

    // To the first payment, and the calculator beside the pay button.
    ClickReported("Popup New Month Right at", from);
    ClickReported(" Left at", from);
    ASSERT_TRUE(WaitFor("Payment open cost ", from, 90s)) << "the payment screen never opened";
    std::this_thread::sleep_for(1s);
    ClickReported("Shown PaymentCalculator at", from);
    ASSERT_TRUE(WaitFor("Shown KeyOK at", from, 20s)) << "the calculator did not open";
    std::this_thread::sleep_for(300ms);
    for (const char* key : {"Key2", "Key0", "KeyMinus", "Key1", "Key3", "KeyDot", "Key4", "Key5",
                            "KeyEquals"}) {
        const auto p = LastPlace(key);
        ASSERT_TRUE(p) << key << " was never reported";
        Click(*p);
    }
    Keep("calculator");

    // The title bar drags the window; its keys are reported at their new places.
    const auto bar = LastPlace("TitleBar");
    ASSERT_TRUE(bar);
    const auto okBefore = LastPlace("KeyOK");
    const std::size_t beforeDrag = Lines().size();
    const Point to{bar->x - 300, bar->y + 40};
    std::vector<std::string> drag{"mousemove", "--window", window, std::to_string(bar->x),
                                  std::to_string(bar->y), "sleep", "0.15", "mousedown", "1",
                                  "sleep", "0.1"};
    for (int i = 1; i <= 10; ++i)
        drag.insert(drag.end(), {"mousemove", "--window", window,
                                 std::to_string(bar->x + (to.x - bar->x) * i / 10),
                                 std::to_string(bar->y + (to.y - bar->y) * i / 10), "sleep",
                                 "0.04"});
    drag.insert(drag.end(), {"sleep", "0.1", "mouseup", "1"});
    Xdotool(drag);
    ASSERT_TRUE(WaitFor("Shown KeyOK at", beforeDrag, 10s)) << "the window did not move";
    std::this_thread::sleep_for(600ms);  // at rest where the drag left it
    const Point okAfter = *LastPlace("KeyOK");
    EXPECT_NEAR(okAfter.x - okBefore->x, -300, 3);
    EXPECT_NEAR(okAfter.y - okBefore->y, 40, 3);
    Keep("calculator_moved");
    Click(okAfter);
    ASSERT_TRUE(WaitFor("Note PaymentNote shows 6.55", from, 10s)) << "no result on the note";
    ASSERT_TRUE(WaitFor("Shown PaymentNote at", from, 10s));
    const Engine::RgbaImage noted = Keep("note");
    const auto notePlace = LastPlace("PaymentNote");
    ASSERT_TRUE(notePlace);
    const auto paper = noted.At(notePlace->x - 40, notePlace->y - 40);
    EXPECT_GT(paper.r, 200);  // the yellow note is up
    EXPECT_GT(paper.g, 180);
    EXPECT_LT(paper.b, 150);

    game.Signal(SIGTERM);
    const auto code = game.Wait(20s);
    ASSERT_TRUE(code.has_value()) << "the game did not close";
    EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace E2e
