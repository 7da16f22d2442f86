// The practice room as the renderer draws it on a software surface: the lobby and the three
// minigame screens. Set EB_KEEP_SCREENSHOTS to a folder to keep the pictures for a look.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PracticeFixture.h"
#include "SceneShot.h"
#include "engine/paint/RgbaImage.h"
#include "engine/sdl/UiRenderer.h"

namespace PracticeTest {
namespace {

class PracticeScreenshot : public Practice {
protected:
    Engine::RgbaImage Shoot(const std::string& name) {
        return GameTest::ShootScene(assets, driver, temp / "shots", name);
    }
    static Engine::Rgba8 At(const Engine::RgbaImage& image, const std::string& element,
                            float fx = 0.5f, float fy = 0.5f) {
        return GameTest::ColourAt(image, element, fx, fy);
    }
    static std::string Answer(int i) { return "AnswerButton" + std::to_string(i); }
};

TEST_F(PracticeScreenshot, TheCountScreenColoursThePickedAndTheConfirmedAnswer) {
    OpenFromMenu();
    Shoot("practice_lobby");
    Choose("CountAmountChoice");
    const int right = Question().correctAnswerIndex;
    const int wrong = WrongAnswer();
    Tap(wrong);
    driver.AdvanceSeconds(0.3);
    const auto picked = At(Shoot("practice_count_selected"), Answer(wrong), 0.05f, 0.5f);
    EXPECT_GT(picked.r, 200);  // yellow
    EXPECT_GT(picked.g, 180);
    EXPECT_LT(picked.b, 80);
    Tap(wrong);
    driver.AdvanceSeconds(0.3);
    const auto judged = At(Shoot("practice_count_wrong"), Answer(wrong), 0.05f, 0.5f);
    EXPECT_GT(judged.r, 200);  // red
    EXPECT_LT(judged.g, 80);
    Tap(right);
    Tap(right);
    driver.AdvanceSeconds(0.3);
    const auto confirmed = At(Shoot("practice_count"), Answer(right), 0.05f, 0.5f);
    // Green, under the congratulation's backdrop that has begun to dim the screen.
    EXPECT_GT(confirmed.g, confirmed.r + 100);
    EXPECT_GT(confirmed.g, confirmed.b + 100);
}

TEST_F(PracticeScreenshot, TheChangeAndThePayScreensShowTheProductBesideTheTray) {
    OpenFromMenu();
    Choose("CountChangeChoice");
    driver.AdvanceSeconds(0.3);
    const auto changeCard = At(Shoot("practice_change"), "ChangeProductCard", 0.05f, 0.2f);
    EXPECT_GT(changeCard.r + changeCard.g + changeCard.b, 600);  // the light card is in
    ASSERT_TRUE(ui.Click("CountChangeEndButton"));
    driver.AdvanceFrames(2);
    Choose("PayChoice");
    driver.AdvanceSeconds(0.3);
    const Engine::RgbaImage pay = Shoot("practice_pay");
    const auto button = At(pay, "PayProductButton", 0.1f, 0.5f);
    EXPECT_GT(button.g, button.r + 40);  // the green pay button
    const auto payCard = At(pay, "PayProductCard", 0.05f, 0.2f);
    EXPECT_GT(payCard.r + payCard.g + payCard.b, 600);
}

}  // namespace
}  // namespace PracticeTest
