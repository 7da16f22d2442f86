/*
 * Drives a grocery order with pointer clicks, from choosing amounts to a booked payment. The
 * fixture adds a laptop with three cells to the payment screen of its base class, which also
 * supplies the pointer, the driver and the payment manager. Plus and minus change a cell's amount,
 * the order manager sums the prices, and the order button hands that sum to the payment manager.
 * StartGroceryOrder comes first in the ordering tests, as it resets amounts and total.
 */
#include "payment_flow/GroceryOrderManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaymentSceneFixture.h"
#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "localisation/LocalisationManager.h"
#include "payment_flow/GroceryItemContainer.h"
#include "player/Player.h"

namespace {

using Engine::UI::CreateUIObject;
using PaymentEvents::GroceryItem;
using PaymentEvents::GroceryItemContainer;
using PaymentEvents::GroceryOrderManager;
using PaymentEvents::PaymentEventManager;

// The payment screen plus the laptop's order: three cells in a row, the total and the order
// button, built from the real components and clicked with the pointer.
class GroceryOrderTest : public PaymentTest::PaymentScene {
protected:
    // Fields are filled while the laptop is inactive, so that when it wakes the manager finds its
    // items, cells and button in place. Switching it on at the end is what fills the cells; wired
    // later, they would miss their items.
    GroceryOrderTest() {
        auto& laptop = CreateUIObject("Laptop", screen).gameObject();
        laptop.SetActive(false);  // wired before it wakes, as a scene builder does
        order = &laptop.AddComponent<GroceryOrderManager>();
        order->groceryLibrary.Items = {{"Milk", "grocery_milk", 125},
                                       {"Cheese", "grocery_cheese", 310},
                                       {"Bread", "grocery_bread", 249}};
        for (int i = 0; i < 3; ++i) order->containers.push_back(&Cell(laptop, i));
        order->totalPriceText = &Label(laptop, "Total", {500.0f, 300.0f});
        order->makeOrderButton = &ButtonAt(laptop, "OrderButton", {800.0f, 300.0f});
        order->paymentEventTemplate.Type = PaymentEvents::Type::SHOPPING_EVENT;
        order->paymentEventTemplate.Name = "Shopping";
        order->paymentEventTemplate.panelTag =
            Valdrin::General::PanelTag::PAY_OPTIONAL_EVENT_MINIGAME;
        laptop.SetActive(true);
        laptopObject = &laptop;
    }

    // Labels do not take part in raycasts, so a click meant for a button cannot land on text
    // instead.
    static Engine::UI::Text& Label(Engine::SceneObject& parent, const char* name,
                                   Engine::Vector2 at) {
        auto& rect = CreateUIObject(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta({150.0f, 40.0f});
        auto& text = rect.gameObject().AddComponent<Engine::UI::Text>();
        text.raycastTarget = false;
        return text;
    }
    static Engine::UI::Button& ButtonAt(Engine::SceneObject& parent, const char* name,
                                        Engine::Vector2 at) {
        auto& rect = CreateUIObject(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta({80.0f, 60.0f});
        // The image gives the button a surface the pointer can hit.
        rect.gameObject().AddComponent<Engine::UI::Image>();
        return rect.gameObject().AddComponent<Engine::UI::Button>();
    }
    GroceryItemContainer& Cell(Engine::SceneObject& laptop, int i) {
        // Columns sit at x = -500, -100 and 300, with buttons 100 to either side. Plus of cell 0
        // is centred at -400 and Minus of cell 1 at -200; at a width of 80 they leave a gap of
        // 120, so no click is ambiguous.
        const float x = -500.0f + 400.0f * static_cast<float>(i);
        auto& rect = CreateUIObject("Cell" + std::to_string(i), &laptop);
        auto& cell = rect.gameObject().AddComponent<GroceryItemContainer>();
        auto& picture = CreateUIObject("Picture", &rect.gameObject());
        picture.SetAnchoredPosition({x, 200.0f});
        cell.productImage = &picture.gameObject().AddComponent<Engine::UI::Image>();
        cell.productImage->raycastTarget = false;
        cell.nameText = &Label(rect.gameObject(), "Name", {x, 120.0f});
        cell.priceText = &Label(rect.gameObject(), "Price", {x, 80.0f});
        cell.amountText = &Label(rect.gameObject(), "Amount", {x, 0.0f});
        cell.increaseAmountButton = &ButtonAt(rect.gameObject(), "Plus", {x + 100.0f, 0.0f});
        cell.decreaseAmountButton = &ButtonAt(rect.gameObject(), "Minus", {x - 100.0f, 0.0f});
        return cell;
    }

    // Clicks through the pointer instead of calling the cell, so position and hit testing are
    // covered as well. An ASSERT in a helper ends the helper, not the calling test.
    void Plus(int cell) {
        ASSERT_TRUE(ui.Click(order->containers[cell]->increaseAmountButton->gameObject()));
    }
    void Minus(int cell) {
        ASSERT_TRUE(ui.Click(order->containers[cell]->decreaseAmountButton->gameObject()));
    }
    std::string Total() const { return order->totalPriceText->text; }

    // Owned by the laptop object; the fixture just keeps the address.
    GroceryOrderManager* order = nullptr;
    Engine::SceneObject* laptopObject = nullptr;
};

// Nothing has been ordered yet, so waking alone must have filled the cells. 310 cents shows as
// "3.10" with two decimals, and an amount of zero shows as empty text, not "0".
TEST_F(GroceryOrderTest, CellsShowTheirItems) {
    EXPECT_EQ(GroceryOrderManager::Instance(), order);
    const GroceryItemContainer& cheese = *order->containers[1];
    EXPECT_EQ(cheese.productImage->sprite, "grocery_cheese");
    EXPECT_TRUE(cheese.productImage->preserveAspect);
    EXPECT_EQ(cheese.nameText->text, "Cheese");
    EXPECT_EQ(cheese.priceText->text, "3.10");
    EXPECT_EQ(cheese.amountText->text, "");
    EXPECT_EQ(cheese.ItemPrice(), 310);
}

// Two milks at 125 and one cheese at 310 make 560 cents, which the laptop shows as "5.60 €". The
// event screen writes the same sum in its general format, "5.6€".
TEST_F(GroceryOrderTest, TheTotalFollowsPlusAndMinusAndBecomesThePaymentsCost) {
    order->StartGroceryOrder();
    EXPECT_EQ(Total(), "0.00 €");
    Plus(0);
    Plus(0);
    Plus(1);
    EXPECT_EQ(order->containers[0]->amountText->text, "2");
    EXPECT_EQ(Total(), "5.60 €");
    EXPECT_EQ(order->TotalPrice(), 560);

    ASSERT_TRUE(ui.Click(order->makeOrderButton->gameObject()));
    EXPECT_TRUE(manager->IsBusy());
    EXPECT_EQ(manager->CostInCents(), 560);
    EXPECT_EQ(optionals->costText->text, "5.6€");

    // The order runs like any payment: paid exactly, it is booked as optional spending.
    Player::ChangeMoneyBreakdown(
        std::make_shared<Money::MoneyBreakdown>(PaymentTest::Cash({500, 50, 10})));
    // Waits for the Open phase before dragging money; the limit makes a payment that never opens
    // fail the test instead of hanging it.
    ASSERT_TRUE(driver.AdvanceUntil(
        [&] { return manager->CurrentPhase() == PaymentEventManager::Phase::Open; }, 60 * 30));
    // 500 + 50 + 10 is exactly the 560 owed, so no change is involved.
    DragToZone({500, 50, 10});
    Pay();
    ASSERT_TRUE(LargePopupShows("Congratulations!"));
    // The order's type is SHOPPING_EVENT, so the payment shows up in the shopping evaluation, and
    // its 560 cents count as optional spending.
    EXPECT_EQ(Player::Stats->ShoppingEvaluation.Actions().size(), 1u);
    EXPECT_EQ(Player::LastMonthEconomics.OptionalSpendingInCents(), 560);
}

// Removing the one bread leaves the cheese, so the total is 310. The second Minus finds the amount
// at 0 and must change neither the amount nor the total; a negative amount would lower the price
// of the order.
TEST_F(GroceryOrderTest, MinusStopsAtZeroWithAnEmptyQuantity) {
    order->StartGroceryOrder();
    Plus(2);
    Plus(1);
    Minus(2);
    EXPECT_EQ(order->containers[2]->amountText->text, "");
    EXPECT_EQ(order->containers[2]->Amount(), 0);
    EXPECT_EQ(Total(), "3.10 €");
    Minus(2);
    EXPECT_EQ(order->containers[2]->Amount(), 0);
    EXPECT_EQ(Total(), "3.10 €");
}

// The button can be used while something is ordered. Starting the order again drops the milk added
// before it, and the button is disabled once more.
TEST_F(GroceryOrderTest, AnEmptyOrderIsNoPaymentAndReopeningStartsAfresh) {
    order->StartGroceryOrder();
    EXPECT_FALSE(order->makeOrderButton->interactable);
    Plus(0);
    EXPECT_TRUE(order->makeOrderButton->interactable);
    order->StartGroceryOrder();
    EXPECT_EQ(Total(), "0.00 €");
    EXPECT_EQ(order->containers[0]->amountText->text, "");
    EXPECT_EQ(order->containers[0]->Amount(), 0);

    // Nothing ordered: the button waits, and even a press that gets through (the keyboard's
    // Return) starts no payment, so nothing is judged, scored or unlocked.
    EXPECT_FALSE(order->makeOrderButton->interactable);
    ui.Click(order->makeOrderButton->gameObject());
    order->makeOrderButton->Press();
    // Allows time for a payment to begin and finish, so the checks below would notice one that
    // started late.
    driver.AdvanceSeconds(8.0);
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_TRUE(Player::Stats->ShoppingEvaluation.Actions().empty());
    EXPECT_EQ(Player::Stats->PerfectPayments, 0);
    EXPECT_TRUE(Player::AchievementNames.empty());

    // Returning to zero by hand must disable the button just as a fresh start does.
    Plus(1);
    Minus(1);
    EXPECT_FALSE(order->makeOrderButton->interactable);
}

// The cell wrote its price under en-US when the laptop woke, so it is filled again after the
// switch to de-DE. Two cheeses then give 620 cents, shown as "6,20 €".
TEST_F(GroceryOrderTest, PricesFollowTheCulture) {
    Engine::Culture::SetCurrent("de-DE");
    order->containers[1]->SetContainer({"Cheese", "grocery_cheese", 310});
    order->StartGroceryOrder();
    Plus(1);
    Plus(1);
    EXPECT_EQ(order->containers[1]->priceText->text, "3,10");
    EXPECT_EQ(Total(), "6,20 €");
    Engine::Culture::SetCurrent("en-US");
}

// Loading a dictionary does not rewrite a name already on screen, so the cell is filled again to
// look up "Milk".
TEST_F(GroceryOrderTest, NamesAreTranslated) {
    ASSERT_TRUE(Corvex::Localisation::LocalisationManager::LoadDicionary("de"));
    order->containers[0]->SetContainer({"Milk", "grocery_milk", 125});
    EXPECT_EQ(order->containers[0]->nameText->text, "Milch");
}

// The capture starts before the second laptop wakes, because waking is when items are handed to
// cells. With one item for two cells, cell 1 is reported in the log and keeps a price of 0, while
// cell 0 is filled as usual.
TEST_F(GroceryOrderTest, AShortLibraryLeavesTheExtraCellsEmpty) {
    Engine::LogCapture log;
    auto& laptop = CreateUIObject("SecondLaptop", screen).gameObject();
    laptop.SetActive(false);
    auto& shortOrder = laptop.AddComponent<GroceryOrderManager>();
    shortOrder.groceryLibrary.Items = {{"Milk", "grocery_milk", 125}};
    shortOrder.containers = {&Cell(laptop, 0), &Cell(laptop, 1)};
    laptop.SetActive(true);
    EXPECT_TRUE(log.HasContaining(Engine::LogLevel::Error, "no item for cell 1"));
    EXPECT_EQ(shortOrder.containers[0]->ItemPrice(), 125);
    EXPECT_EQ(shortOrder.containers[1]->ItemPrice(), 0);
}

}  // namespace
