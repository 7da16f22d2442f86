// The practice room in a real window on a virtual X display, with real mouse events from
// xdotool: New Game and Practice in the main menu, a counting question answered right with
// two clicks, a product paid exactly by dragging notes and coins onto the tray, and the way
// back to the menu. Pictures of the three minigame screens are kept in the build folder
// (practice_window_*.png beside the test program, with the game's log).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WindowTest.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

class PracticeWindow : public DisplayWindowTest {
protected:
    PracticeWindow() : DisplayWindowTest("practice_window") {}

    // Clicks where the game last reported the element: one that stayed where it was (an end
    // button under a popup) is not reported again.
    void ClickLast(const std::string& text) {
        const auto p = LastPoint(text);
        ASSERT_TRUE(p.has_value()) << "never reported: " << text;
        Click(*p);
    }
};

TEST_F(PracticeWindow, ACountQuestionIsAnsweredAndAProductPaidWithTheMouse) {
    if (IsSkipped())
        return;
    const auto data = temp / "data";
    Process game = OpenGame({"--seed", "3", "--verbose"});
    ASSERT_FALSE(HasFailure());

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
    Keep("count");
    const std::string answer = "Shown AnswerButton" + std::to_string(right) + " at";
    std::size_t at = 0;
    const auto reported = Reported(answer, at);
    ASSERT_TRUE(reported);
    const Point button = *reported;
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
    Keep("change");
    ClickLast("Shown CountChangeEndButton at");
    SettledScreen(30s);  // back in the room before the next choice

    // Paying: pieces worth the price exactly, dragged from the wallet onto the tray.
    ClickLast("Shown PayChoice at");
    const auto priced = WaitFor("Pay product cost ", from, 20s);
    ASSERT_TRUE(priced);
    const int cost = LastNumber("Pay product cost ");
    const auto zone = Reported("Shown DropZone at", from);
    ASSERT_TRUE(zone);
    const auto payLine = WaitFor("Shown PayProductButton at", from, 20s);
    ASSERT_TRUE(payLine);
    std::this_thread::sleep_for(800ms);  // every slot's top piece is reported
    Keep("pay");
    LayExactly(cost, *zone);
    ASSERT_FALSE(HasFailure());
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

    Close(game);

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
