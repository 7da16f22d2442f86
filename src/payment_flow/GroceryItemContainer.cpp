/*
 * Shows one item and keeps how many of it are ordered. SetContainer fills the labels and joins the
 * buttons; a press then changes the quantity and its text before it raises the event with the unit
 * price, so a listener that reads Amount() finds the new value.
 */
#include "payment_flow/GroceryItemContainer.h"

#include <string>

#include "engine/core/Culture.h"
#include "localisation/LocalisationManager.h"

namespace PaymentEvents {

// Both tokens stay 0, since the source's tokens stand for its own subscriptions.
GroceryItemContainer::GroceryItemContainer(const GroceryItemContainer& other)
    : Cloneable(other),
      productImage(other.productImage),
      nameText(other.nameText),
      priceText(other.priceText),
      amountText(other.amountText),
      increaseAmountButton(other.increaseAmountButton),
      decreaseAmountButton(other.decreaseAmountButton),
      itemPrice(other.itemPrice),
      amount(other.amount) {}

void GroceryItemContainer::SetContainer(const GroceryItem& groceryItem) {
    if (auto* image = productImage.Get()) {
        image->sprite = groceryItem.Icon;
        image->preserveAspect = true;
    }
    if (auto* label = nameText.Get())
        label->text = Corvex::Localisation::LocalisationManager::T(groceryItem.Name);
    itemPrice = groceryItem.CostInCents;
    // Euros are made for display only: 249 cents show as 2.49 or 2,49 by culture, while the events
    // carry whole cents.
    if (auto* label = priceText.Get())
        label->text =
            Engine::Culture::Current().FormatFixed(static_cast<float>(itemPrice) / 100.0f, 2);
    if (auto* label = amountText.Get())
        label->text.clear();

    // A cell filled twice would otherwise count every press twice.
    Engine::Ref<GroceryItemContainer> self(this);
    if (auto* button = increaseAmountButton.Get()) {
        button->onClick.Unsubscribe(increaseToken);
        increaseToken = button->onClick.AddListener([self] {
            if (auto* cell = self.Get())
                cell->IncreaseAmount();
        });
    }
    if (auto* button = decreaseAmountButton.Get()) {
        button->onClick.Unsubscribe(decreaseToken);
        decreaseToken = button->onClick.AddListener([self] {
            if (auto* cell = self.Get())
                cell->DecreaseAmount();
        });
    }
}

void GroceryItemContainer::ResetCount() {
    amount = 0;
    if (auto* label = amountText.Get())
        label->text.clear();
}

void GroceryItemContainer::IncreaseAmount() {
    amount += 1;
    if (auto* label = amountText.Get())
        label->text = std::to_string(amount);
    OnIncreaseItem.Invoke(itemPrice);
}

void GroceryItemContainer::DecreaseAmount() {
    // From 2 the text becomes "1" and the method returns. From 1 the event is raised and
    // ResetCount then blanks the "0". At 0 no event goes out, so the order's total is never
    // lowered for an item that is not in it.
    if (amount > 0) {
        amount -= 1;
        if (auto* label = amountText.Get())
            label->text = std::to_string(amount);
        OnDecreaseItem.Invoke(itemPrice);
        if (amount > 0)
            return;
    }
    ResetCount();
}

}  // namespace PaymentEvents
