// The practice room in a real window on a virtual X display, with real mouse events from
// xdotool: New Game and Practice in the main menu, a counting question answered right with
// two clicks, a product paid exactly by dragging notes and coins onto the tray, and the way
// back to the menu. Pictures of the three minigame screens are kept in the build folder
// (practice_window_*.png beside the test program, with the game's log).
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WindowTest.h"
#include "engine/paint/RgbaImage.h"
#include "support/TempDir.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

class PracticeWindow : public DisplayWindowTest {
protected:
    void TearDown() override {
        if (!log.empty() && std::filesystem::exists(log))
            std::filesystem::copy_file(
                log, std::filesystem::path(EB_E2E_OUTPUT_DIR) / "practice_window.log",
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
                 "0.2", "mousedown", "1", "sleep", "0.1", "mouseup", "1", "sleep", "0.1"});
    }
    // Presses, moves in steps as a hand would, releases.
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
    // Where the line names something, once the game has reported it (from line `from` on).
    Point Reported(const std::string& text, std::size_t& from) {
        const auto line = WaitFor(text, from);
        EXPECT_TRUE(line.has_value()) << "never reported: " << text;
        if (!line)
            return {};
        from = *line + 1;
        const auto p = PointIn(Lines().at(*line));
        EXPECT_TRUE(p.has_value()) << Lines().at(*line);
        return p.value_or(Point{});
    }
    void ClickReported(const std::string& text, std::size_t& from) {
        const Point p = Reported(text, from);
        if (!HasFailure())
            Click(p);
    }
    // Clicks where the game last reported the element: one that stayed where it was (an end
    // button under a popup) is not reported again.
    void ClickLast(const std::string& text) {
        ASSERT_TRUE(WaitFor(text, 0, 20s)) << "never reported: " << text;
        std::optional<Point> p;
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos)
                p = PointIn(line);
        ASSERT_TRUE(p.has_value());
        Click(*p);
    }
    // The last value of a "<prefix>N" line up to now.
    int LastNumber(const std::string& prefix) {
        int value = -1;
        for (const std::string& line : Lines())
            if (const auto at = line.find(prefix); at != std::string::npos)
                value = std::atoi(line.c_str() + at + prefix.size());
        return value;
    }
    // The top piece of each wallet slot as last reported, by value, with its count.
    std::map<int, std::pair<Point, int>> WalletTops() {
        std::map<int, std::pair<Point, int>> tops;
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
    // The screen once it has stopped changing (the answers slide in and the pieces are laid
    // out over several frames, slower under the sanitizers), or as it is after 20 s.
    void KeepPicture(const std::string& name, std::chrono::milliseconds settle = 400ms) {
        std::this_thread::sleep_for(settle);
        auto picture = SettledScreen(20s);
        if (!picture)
            picture = display->Screen();
        ASSERT_TRUE(picture.has_value()) << "no frame buffer to read";
        ASSERT_TRUE(Engine::SavePng(*picture, std::filesystem::path(EB_E2E_OUTPUT_DIR) /
                                                  ("practice_window_" + name + ".png")));
        pictures[name] = *picture;
    }

    TestSupport::TempDir temp;
    std::filesystem::path log;
    std::string window;
    std::map<std::string, Engine::RgbaImage> pictures;
};

TEST_F(PracticeWindow, ACountQuestionIsAnsweredAndAProductPaidWithTheMouse) {
    if (IsSkipped())
        return;
    log = temp / "game.log";
    Process::Options o;
    o.environment["DISPLAY"] = display->Name();
    o.output = temp / "game.out";
    const char* lsan = std::getenv("LSAN_OPTIONS");
    o.environment["LSAN_OPTIONS"] = std::string(lsan ? lsan : "") + (lsan && *lsan ? ":" : "") +
                                    "suppressions=" EB_SOURCE_DIR "/tests/e2e/lsan.supp";
    const auto data = temp / "data";
    Process game = Process::Start({EB_GAME_BINARY, "--data-dir", data.string(), "--seed", "3",
                                   "--log-file", log.string(), "--verbose"},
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
    ClickReported("Shown PracticeButton at", from);
    ASSERT_FALSE(HasFailure());

    // Counting: the answer that is what lies on the tray, tapped twice.
    ClickReported("Shown CountAmountChoice at", from);
    const auto asked = WaitFor("Answers ", from, 20s);
    ASSERT_TRUE(asked);
    std::vector<std::string> answers;
    {
        std::string line = Lines()[*asked];
        std::stringstream list(line.substr(line.find("Answers ") + 8));
        for (std::string a; std::getline(list, a, '|');) {
            while (!a.empty() && a.front() == ' ') a.erase(a.begin());
            while (!a.empty() && a.back() == ' ') a.pop_back();
            answers.push_back(a);
        }
    }
    ASSERT_EQ(answers.size(), 4u);
    ASSERT_TRUE(WaitFor("Shown AnswerButton3 at", from, 20s));
    const int onTray = LastNumber("Zone total ");
    int right = -1;
    for (int i = 0; i < 4; ++i)
        if (std::lround(std::atof(answers[std::size_t(i)].c_str()) * 100.0) == onTray)
            right = i;
    ASSERT_GE(right, 0) << "no answer is the " << onTray << " cents on the tray";
    KeepPicture("count");
    const std::string answer = "Shown AnswerButton" + std::to_string(right) + " at";
    std::size_t at = 0;
    const Point button = Reported(answer, at);
    Click(button);
    Click(button);
    ASSERT_TRUE(WaitFor("Offline save completed", from, 20s)) << "the right answer was not saved";
    ClickReported("Popup Congratulations! Right at", from);
    SettledScreen(30s);  // the popup and its backdrop are gone (slower under the sanitizers)
    ClickLast("Shown CountAmountEndButton at");
    SettledScreen(30s);  // back in the room before the next choice

    // Change: the screen with its product, picture only.
    ClickLast("Shown CountChangeChoice at");
    ASSERT_TRUE(WaitFor("Shown AnswerButton3 at", from, 20s));
    KeepPicture("change");
    ClickLast("Shown CountChangeEndButton at");
    SettledScreen(30s);  // back in the room before the next choice

    // Paying: pieces worth the price exactly, dragged from the wallet onto the tray.
    ClickLast("Shown PayChoice at");
    const auto priced = WaitFor("Pay product cost ", from, 20s);
    ASSERT_TRUE(priced);
    const int cost = LastNumber("Pay product cost ");
    const Point zone = Reported("Shown DropZone at", from);
    const auto payLine = WaitFor("Shown PayProductButton at", from, 20s);
    ASSERT_TRUE(payLine);
    std::this_thread::sleep_for(800ms);  // every slot's top piece is reported
    KeepPicture("pay");
    std::vector<int> chosen;
    {
        std::vector<int> pieces;
        for (const auto& [cents, slot] : WalletTops())
            for (int i = 0; i < slot.second; ++i) pieces.push_back(cents);
        std::vector<int> madeBy(std::size_t(cost) + 1, 0);
        std::vector<bool> reachable(std::size_t(cost) + 1, false);
        reachable[0] = true;
        for (int value : pieces)
            for (int total = cost; total >= value; --total)
                if (!reachable[total] && reachable[total - value]) {
                    reachable[total] = true;
                    madeBy[total] = value;
                }
        ASSERT_TRUE(reachable[cost]) << "the wallet cannot make " << cost << " cents exactly";
        for (int total = cost; total > 0; total -= madeBy[total]) chosen.push_back(madeBy[total]);
    }
    int laid = 0;
    for (int cents : chosen) {
        const std::size_t before = Lines().size();
        Drag(WalletTops().at(cents).first, zone);
        laid += cents;
        ASSERT_TRUE(WaitFor("Zone total " + std::to_string(laid), before, 10s))
            << "the tray did not take the piece of " << cents;
        std::this_thread::sleep_for(250ms);
    }
    Click(*PointIn(Lines()[*payLine]));
    ASSERT_TRUE(WaitFor("Popup Congratulations! Right at", from, 20s));
    const auto saved = WaitFor("Offline save completed", *payLine, 20s);
    ASSERT_TRUE(saved) << "the payment was not saved";
    ClickReported("Popup Congratulations! Right at", from);
    SettledScreen(30s);
    ClickLast("Shown PayEndButton at");
    SettledScreen(30s);  // back in the room before the next choice
    ClickLast("Shown LeavePracticeButton at");
    // Back in the menu, past the start screen.
    ASSERT_TRUE(WaitFor("Shown PlayButton at", from, 30s));

    const std::string file = TestSupport::ReadFile(data / "offline-save.json");
    EXPECT_NE(file.find("\"PerfectPayments\":1"), std::string::npos) << file.substr(0, 400);

    game.Signal(SIGTERM);
    const auto code = game.Wait(20s);
    ASSERT_TRUE(code.has_value()) << "the game did not close";
    EXPECT_EQ(*code, 0) << TestSupport::ReadFile(temp / "game.out");

    // The pictures: a navy answer button on the count screen, the light product card beside
    // the tray on the change screen, the green pay button on the pay screen.
    // The button's middle carries its white label, so most of a strip across it is looked
    // at, not the one pixel where a letter may stand.
    const auto& count = pictures.at("count");
    int navy = 0, looked = 0;
    for (int dy = -6; dy <= 6; dy += 3) {
        for (int dx = -40; dx <= 40; dx += 4) {
            const auto face = count.At(button.x + dx, button.y + dy);
            navy += face.b > face.r + 20 ? 1 : 0;
            ++looked;
        }
    }
    EXPECT_GT(navy, looked / 2) << navy << " of " << looked << " pixels are the button's navy";
    const auto card = pictures.at("change").At(60, 200);
    EXPECT_GT(card.r + card.g + card.b, 600);
    const Point payAt = *PointIn(Lines()[*payLine]);
    const auto pay = pictures.at("pay").At(payAt.x - 60, payAt.y);
    EXPECT_GT(pay.g, pay.r + 40);
}

}  // namespace
}  // namespace E2e
