// The laptop place: the grocery order on the laptop's screen, one cell per item of the
// grocery library (picture, name, unit price, minus, quantity, plus), the running total and
// the order button.
#include <string>
#include <utility>

#include "engine/ui/Graphic.h"
#include "localisation/LocalisedText.h"
#include "scenes/GameDesk.h"
#include "scenes/SceneKit.h"

namespace Launch::Desk {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

// The grid fills the 952 unit wide window: five columns take 5 * 178 + 4 * 8 = 922 units from x
// 14, which leaves 16 free on the right. Two rows from y 78 end at 78 + 2 * 186 + 8 = 458, above
// the total line that starts at 480. Larger cells or another row would run into the total and the
// order button.
constexpr int COLUMNS = 5;
constexpr int ROWS = 2;
constexpr float CELL_W = 178.0f, CELL_H = 186.0f, GAP = 8.0f;
constexpr Color WINDOW = Color::FromBytes(236, 242, 248);
constexpr Color TITLE_BAR = Color::FromBytes(34, 88, 150);
constexpr Color CELL = Color::FromBytes(255, 255, 255);
constexpr Color DARK = Color::FromBytes(28, 36, 52);
constexpr Color MUTED = Color::FromBytes(96, 110, 130);

// Cells are numbered row by row from the top left. Index 7 gives column 7 % 5 = 2 and row 7 / 5 =
// 1, so x = 14 + 2 * 186 = 386 and y = 78 + 194 = 272. The returned component sits on the card's
// own object, so the reference holds as long as that object lives.
PaymentEvents::GroceryItemContainer& BuildCell(SceneObject& parent, int index) {
    const float x = 14.0f + static_cast<float>(index % COLUMNS) * (CELL_W + GAP);
    const float y = 78.0f + static_cast<float>(index / COLUMNS) * (CELL_H + GAP);
    Image& card = AddImage(parent, "GroceryItem" + std::to_string(index), "", CELL);
    Place(card.rectTransform(), x, y, CELL_W, CELL_H);
    card.raycastTarget = false;
    SceneObject& c = card.gameObject();

    // The component is given pointers to the widgets made below. The picture and the texts start
    // empty, so a cell shows no item of its own until something fills it through these pointers.
    auto& cell = c.AddComponent<PaymentEvents::GroceryItemContainer>();
    Image& picture = AddImage(c, "Picture", "");
    Place(picture.rectTransform(), 44.0f, 6.0f, 90.0f, 78.0f);
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    cell.productImage = &picture;

    Text& name = AddText(c, "Name", "", 22, DARK, TextAnchor::MiddleCenter, true);
    Place(name.rectTransform(), 4.0f, 84.0f, CELL_W - 8.0f, 28.0f);
    cell.nameText = &name;
    Text& price = AddText(c, "Price", "", 22, MUTED);
    Place(price.rectTransform(), 4.0f, 110.0f, CELL_W - 8.0f, 24.0f);
    cell.priceText = &price;

    // Both buttons are made without a click handler and handed to the cell instead. Minus, amount
    // and plus share one row: 8 to 58, 60 to 118 and 120 to 170 in a card 178 wide.
    ButtonLook look;
    look.fontSize = 34;
    ButtonParts minus = AddButton(c, "MinusButton", "-", nullptr, look);
    Place(minus.rect, 8.0f, 136.0f, 50.0f, 44.0f);
    cell.decreaseAmountButton = &minus.button;
    Text& amount = AddText(c, "Amount", "", 30, DARK, TextAnchor::MiddleCenter, true);
    Place(amount.rectTransform(), 60.0f, 136.0f, 58.0f, 44.0f);
    cell.amountText = &amount;
    ButtonParts plus = AddButton(c, "PlusButton", "+", nullptr, look);
    Place(plus.rect, 120.0f, 136.0f, 50.0f, 44.0f);
    cell.increaseAmountButton = &plus.button;
    return cell;
}

}  // namespace

LaptopPlace BuildLaptopPlace(Canvas& canvas, const PaymentEvents::PaymentEvent& shoppingEvent) {
    LaptopPlace place;
    Image& window = AddImage(canvas.gameObject(), "OrderScreen", "", WINDOW);
    Place(window.rectTransform(), 484.0f, 106.0f, 952.0f, 588.0f);
    window.raycastTarget = false;
    SceneObject& w = window.gameObject();

    Image& bar = AddImage(w, "TitleBar", "", TITLE_BAR);
    Place(bar.rectTransform(), 0.0f, 0.0f, 952.0f, 66.0f);
    bar.raycastTarget = false;
    Text& title = AddText(bar.gameObject(), "Title", "Grocery order", 36, Palette::Text,
                          TextAnchor::MiddleLeft, true);
    Place(title.rectTransform(), 24.0f, 0.0f, 600.0f, 66.0f);
    title.gameObject().AddComponent<LocalisationSimpleTextUI>();

    SceneObject& orderObject = CreateObject("GroceryOrderManager", &w);
    orderObject.SetActive(false);  // the cells are in place before it wakes
    auto& order = orderObject.AddComponent<PaymentEvents::GroceryOrderManager>();
    order.groceryLibrary = PaymentEvents::GroceryLibrary::LoadFromResources();
    order.paymentEventTemplate = shoppingEvent;
    // The containers keep the cell order, so container 0 is the top left card and container 9 the
    // bottom right one.
    for (int i = 0; i < COLUMNS * ROWS; ++i) order.containers.emplace_back(&BuildCell(w, i));

    Text& totalLabel = AddText(w, "TotalLabel", "Total", 34, DARK, TextAnchor::MiddleLeft, true);
    Place(totalLabel.rectTransform(), 24.0f, 480.0f, 160.0f, 90.0f);
    totalLabel.gameObject().AddComponent<LocalisationSimpleTextUI>();
    Text& total = AddText(w, "TotalPrice", "0.00 €", 44, DARK, TextAnchor::MiddleLeft, true);
    Place(total.rectTransform(), 190.0f, 480.0f, 360.0f, 90.0f);
    order.totalPriceText = &total;

    ButtonParts button = AddButton(w, "OrderButton", "Order", nullptr);
    Place(button.rect, 636.0f, 482.0f, 290.0f, 92.0f);
    button.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    order.makeOrderButton = &button.button;
    // By now the library, the template, the ten cells, the total text and the button are all set.
    // Anything the manager needs on waking has to be assigned above this line.
    orderObject.SetActive(true);

    place.order = &order;
    // The order slides up onto the screen from below the desk.
    place.panels = &SlidingPanel(w, {0.0f, -1100.0f});
    return place;
}

}  // namespace Launch::Desk
