// A month's screens in every language at 1280x720 and 800x600 (see LanguageSweep.h): the
// grocery order on the laptop, the month summary at its end and the progress screen it opens,
// with a month's payments in it.
#include <string>

#include "LanguageSweep.h"
#include "payment_flow/PaymentEventManager.h"
#include "popup/PopupManager.h"

namespace GameTest {
namespace {

using Engine::UI::UiDriver;
using PaymentEvents::Type;

class MonthScreensInEveryLanguage : public LanguageSweep {};

TEST_P(MonthScreensInEveryLanguage, TheOrderTheSummaryAndTheProgressFitTheirBoxes) {
    StartNewGame();
    ASSERT_FALSE(WaitForLargePopup().empty());
    PressLarge(true);
    ASSERT_NE(AdvanceToEvent(Type::SHOPPING_EVENT),
              Popup::PopupManager::GetMonthEconomicsInfo().Title);
    PressLarge(false, false);  // "Start"
    ASSERT_TRUE(driver.AdvanceUntil([] { return UiDriver::IsActiveInHierarchy("OrderButton"); },
                                    FRAMES_PER_SECOND * 10));
    driver.AdvanceSeconds(3.0);  // the camera stands before the laptop
    Check("grocery order");
    for (const char* item : {"GroceryItem1", "GroceryItem4", "GroceryItem4"}) {
        Engine::SceneObject* cell = UiDriver::Find(item);
        ASSERT_NE(cell, nullptr) << item;
        ASSERT_TRUE(ui.Click(*cell->Find("PlusButton"))) << item;
    }
    Check("grocery order with a total");
    Keep("grocery_order");
    ASSERT_TRUE(ui.Click("OrderButton"));
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] {
            return Payments().CurrentPhase() == PaymentEvents::PaymentEventManager::Phase::Open;
        },
        FRAMES_PER_SECOND * 30));
    driver.AdvanceSeconds(1.0);
    PayAtLeast(Payments().CostInCents());
    PressPay();
    ASSERT_FALSE(WaitForLargePopup().empty());
    PressLarge(true);

    ASSERT_EQ(AdvanceToEvent(Type::NO_EVENT), Popup::PopupManager::GetMonthEconomicsInfo().Title);
    Check("month summary");
    Keep("month_summary");
    PressLarge(false);  // "My progress"
    ASSERT_TRUE(driver.AdvanceUntil([] { return UiDriver::IsActiveInHierarchy("ProgressView"); },
                                    FRAMES_PER_SECOND * 3));
    Check("progress after a month");
    Keep("progress");
}

INSTANTIATE_LANGUAGE_SWEEP(MonthScreensInEveryLanguage);

}  // namespace
}  // namespace GameTest
