// The game's places as the renderer draws them on a software surface, through the camera:
// the calendar with its budget panel, the grocery order on the laptop and a payment screen
// at the door with the whole cash in the wallet. Set EB_KEEP_SCREENSHOTS to a folder to keep
// the pictures for a look.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameFixture.h"
#include "SceneShot.h"
#include "engine/paint/RgbaImage.h"
#include "engine/sdl/UiRenderer.h"
#include "popup/PopupManager.h"

namespace GameTest {
namespace {

using Engine::UI::UiDriver;

class GameScreenshot : public GameScene {
protected:
    Engine::RgbaImage Shoot(const std::string& name) {
        return ShootScene(assets, driver, temp / "shots", name);
    }
    static Engine::Rgba8 At(const Engine::RgbaImage& image, const char* element, float fx = 0.5f,
                            float fy = 0.5f) {
        return ColourAt(image, element, fx, fy);
    }
    static bool Greenish(Engine::Rgba8 c) { return c.g > c.r + 40 && c.g > c.b + 20; }
};

TEST_F(GameScreenshot, TheCalendarShowsTheMonthBesideTheBudgetPanel) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    // The marker has arrived at the first event, whose popup is up over the dimmed wall.
    ASSERT_FALSE(WaitForLargePopup().empty());
    const Engine::RgbaImage image = Shoot("calendar");
    const auto panel = At(image, "BudgetPanel", 0.9f, 0.5f);
    EXPECT_LT(panel.r + panel.g + panel.b, 200);
    EXPECT_TRUE(Greenish(At(image, "LeftButton", 0.2f, 0.5f)));
}

TEST_F(GameScreenshot, ThePaymentScreenShowsTheWalletTheTrayAndThePayButton) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    ASSERT_FALSE(WaitForLargePopup().empty());
    StartEventAndWaitForPay();
    driver.AdvanceSeconds(1.0);
    const Engine::RgbaImage image = Shoot("payment");
    EXPECT_TRUE(Greenish(At(image, "PayButton", 0.1f, 0.5f)));
    // The event's card, on its paper.
    const bool optional = PaymentEvents::IsOptionalKind(
        Calendar().CurrentMonth().Days[TodayIndex()].PaymentEventType);
    const auto paper = At(image, optional ? "OptionalCard" : "BillCard", 0.95f, 0.1f);
    EXPECT_GT(paper.r + paper.g + paper.b, 650);
}

TEST_F(GameScreenshot, TheLaptopShowsTheGroceryOrder) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    ASSERT_NE(AdvanceToEvent(PaymentEvents::Type::SHOPPING_EVENT),
              Popup::PopupManager::GetMonthEconomicsInfo().Title);
    PressLarge(false);  // "Start"
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] { return std::abs(CameraPosition().x - PlacePosition("LaptopPlace").x) < 1e-3f; },
        64 * 10));
    driver.AdvanceSeconds(0.5);
    const Engine::RgbaImage image = Shoot("laptop");
    EXPECT_TRUE(Greenish(At(image, "OrderButton", 0.1f, 0.5f)));
}

}  // namespace
}  // namespace GameTest
