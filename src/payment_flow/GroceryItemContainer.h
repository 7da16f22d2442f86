#pragma once
// One cell of the grocery order: the item's picture, name and unit price, the ordered
// quantity and plus and minus buttons. Each plus, and each minus that lowers the quantity,
// tells the order the unit price so that it keeps the running total.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "payment_events/GroceryLibrary.h"

namespace PaymentEvents {

class GroceryItemContainer : public Engine::Cloneable<GroceryItemContainer> {
public:
    GroceryItemContainer() = default;
    // A copy keeps the scene references and the item but starts without listeners.
    GroceryItemContainer(const GroceryItemContainer& other);

    // Shows the item (picture with its aspect ratio kept, translated name, unit price with two
    // decimals in the current culture, no currency sign) with an empty quantity, and joins the
    // plus and minus buttons. Setting another item replaces the earlier one's buttons' actions.
    void SetContainer(const GroceryItem& groceryItem);
    // Quantity 0, shown as an empty text. Nobody is told.
    void ResetCount();

    std::int32_t Amount() const { return amount; }
    std::int32_t ItemPrice() const { return itemPrice; }

    // Told with itemPrice on each change of the quantity.
    Engine::Event<std::int32_t> OnIncreaseItem;
    Engine::Event<std::int32_t> OnDecreaseItem;

    // Set in the scene; a missing label or picture is skipped.
    Engine::Ref<Engine::UI::Image> productImage;
    Engine::Ref<Engine::UI::Text> nameText;
    Engine::Ref<Engine::UI::Text> priceText;
    Engine::Ref<Engine::UI::Text> amountText;
    Engine::Ref<Engine::UI::Button> increaseAmountButton;
    Engine::Ref<Engine::UI::Button> decreaseAmountButton;

private:
    void IncreaseAmount();
    void DecreaseAmount();

    std::int32_t itemPrice = 0;
    std::int32_t amount = 0;
    Engine::Event<>::Token increaseToken = 0;
    Engine::Event<>::Token decreaseToken = 0;
};

}  // namespace PaymentEvents
