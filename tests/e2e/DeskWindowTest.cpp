// The desk props in a real window on a virtual X display, driven with real mouse and key
// events from xdotool: the tablet shows the room live through its camera and F12 switches its
// screen off and on; at the payment the calculator opens from the small calculator beside the
// pay button, 20 - 13.45 is worked out by clicks, the window is dragged by its title bar and
// OK puts the result on the sticky note. Pictures are kept in the build folder
// (desk_window_*.png beside the test program, with the game's log).
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WindowTest.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

class DeskWindow : public DisplayWindowTest {
protected:
    DeskWindow() : DisplayWindowTest("desk_window") {}

    // Where the element was last reported before now.
    std::optional<Point> LastPlace(const std::string& name) {
        return LastPoint("Shown " + name + " at ", 0ms);
    }
    // The tablet's picture is live and never settles: the screen as it is a moment later.
    const Engine::RgbaImage& Snap(const std::string& name) { return KeepNow(name, 400ms); }
    // The screen once `shows` holds for it, read again and again for up to 20 s: a game slowed
    // down by a busy machine (or the sanitizers) takes its time to show a change. The last
    // read is kept as the picture in any case.
    template <typename Shows>
    const Engine::RgbaImage& SnapWhen(const std::string& name, Shows shows) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        for (;;) {
            std::this_thread::sleep_for(200ms);
            std::optional<Engine::RgbaImage> screen = display->Screen();
            if (!screen || shows(*screen) || std::chrono::steady_clock::now() > deadline)
                return KeepNow(name);
        }
    }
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
    Process game = OpenGame({"--seed", "1", "--culture", "en-US"});
    ASSERT_FALSE(HasFailure());
    std::size_t from = 0;
    ClickReported("Shown NewGameButton at", from);
    ClickReported("Shown PlayButton at", from);
    ASSERT_TRUE(WaitFor("Popup New Month Right at", from));

    // The tablet (its screen in window pixels: the wall is 1920 units over 1280 pixels) shows
    // the room through its camera, and the room's clock goes on ticking in it.
    constexpr int TX = 1012, TY = 442, TW = 212, TH = 140;
    const Engine::RgbaImage first = Snap("tablet");
    const Patch live = Look(first, TX, TY, TW, TH);
    EXPECT_GT(live.colours, 200u) << "the tablet's screen shows no picture";
    std::this_thread::sleep_for(1000ms);
    const Engine::RgbaImage later = SnapWhen("tablet_later", [&](const Engine::RgbaImage& p) {
        return Differing(first, p, TX, TY, TW, TH) > 0;
    });
    EXPECT_GT(Differing(first, later, TX, TY, TW, TH), 0) << "the tablet's picture stands still";

    Key("F12", 300ms);
    const Patch off = Look(SnapWhen("tablet_off",
                                    [&](const Engine::RgbaImage& p) {
                                        return Look(p, TX, TY, TW, TH).brightness <
                                               live.brightness * 0.6;
                                    }),
                           TX, TY, TW, TH);
    EXPECT_LT(off.brightness, live.brightness * 0.6) << "F12 did not switch the screen off";
    Key("F12", 300ms);
    const Patch on = Look(SnapWhen("tablet_on",
                                   [&](const Engine::RgbaImage& p) {
                                       return Look(p, TX, TY, TW, TH).colours > 200u;
                                   }),
                          TX, TY, TW, TH);
    EXPECT_GT(on.colours, 200u) << "F12 again did not bring the picture back";

    // The desk calculator is in reach over the month's message: 7 onto the desk's note.
    ClickReported("Shown DeskCalculatorInReach at", from);
    ASSERT_TRUE(WaitFor("Shown KeyOK at", from, 20s)) << "the calculator did not open";
    std::this_thread::sleep_for(300ms);
    for (const char* key : {"Key7", "KeyOK"}) {
        const auto p = LastPlace(key);
        ASSERT_TRUE(p) << key << " was never reported";
        Click(*p);
    }
    ASSERT_TRUE(WaitFor("Note DeskNote shows 7", from, 10s)) << "no result on the desk's note";
    Snap("desk_note_over_popup");

    // To the first payment, and the calculator beside the pay button.
    ClickReported("Popup New Month Right at", from);
    ClickReported(" Left at", from);
    ASSERT_TRUE(PaymentOpened(from));
    std::this_thread::sleep_for(1s);
    ClickReported("Shown PaymentCalculator at", from);
    ASSERT_TRUE(WaitFor("Shown KeyOK at", from, 20s)) << "the calculator did not open";
    std::this_thread::sleep_for(300ms);
    for (const char* key :
         {"Key2", "Key0", "KeyMinus", "Key1", "Key3", "KeyDot", "Key4", "Key5", "KeyEquals"}) {
        const auto p = LastPlace(key);
        ASSERT_TRUE(p) << key << " was never reported";
        Click(*p);
    }
    Snap("calculator");

    // The title bar drags the window; its keys are reported at their new places.
    const auto bar = LastPlace("TitleBar");
    ASSERT_TRUE(bar);
    const auto okBefore = LastPlace("KeyOK");
    const std::size_t beforeDrag = Lines().size();
    const Point to{bar->x - 300, bar->y + 40};
    Drag(*bar, to);
    ASSERT_TRUE(WaitFor("Shown KeyOK at", beforeDrag, 10s)) << "the window did not move";
    std::this_thread::sleep_for(600ms);  // at rest where the drag left it
    const Point okAfter = *LastPlace("KeyOK");
    EXPECT_NEAR(okAfter.x - okBefore->x, -300, 3);
    EXPECT_NEAR(okAfter.y - okBefore->y, 40, 3);
    Snap("calculator_moved");
    Click(okAfter);
    ASSERT_TRUE(WaitFor("Note PaymentNote shows 6.55", from, 10s)) << "no result on the note";
    ASSERT_TRUE(WaitFor("Shown PaymentNote at", from, 10s));
    const Engine::RgbaImage noted = Snap("note");
    const auto notePlace = LastPlace("PaymentNote");
    ASSERT_TRUE(notePlace);
    const auto paper = noted.At(notePlace->x - 40, notePlace->y - 40);
    EXPECT_GT(paper.r, 200);  // the yellow note is up
    EXPECT_GT(paper.g, 180);
    EXPECT_LT(paper.b, 150);

    Close(game);
}

}  // namespace
}  // namespace E2e
