/*
 * Keeps the running total of an order and hands it over as a payment. Awake fills the cells and
 * subscribes to their price events; each event changes the total in cents, then its text, then the
 * state of the order button. StartGroceryOrder clears total and cells before the laptop screen is
 * brought in, and StartEvent passes the total on to PaymentEventManager.
 */
#include "payment_flow/GroceryOrderManager.h"

#include <fmt/format.h>

#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "payment_flow/PaymentEventManager.h"
#include "screen_flow/TransitionManager.h"

namespace PaymentEvents {

GroceryOrderManager::GroceryOrderManager(const GroceryOrderManager& other)
    : Cloneable(other),
      groceryLibrary(other.groceryLibrary),
      containers(other.containers),
      totalPriceText(other.totalPriceText),
      makeOrderButton(other.makeOrderButton),
      paymentEventTemplate(other.paymentEventTemplate),
      totalPrice(other.totalPrice) {}

GroceryOrderManager* GroceryOrderManager::Instance() {
    return Engine::FindCachedObjectOfType(instance);
}

void GroceryOrderManager::Awake() {
    instance = this;
    Initialize();
}

void GroceryOrderManager::OnDestroy() {
    // A manager that awoke later has taken over the registration, and the earlier one must not
    // clear it when it goes.
    if (instance.Get() == this)
        instance.Reset();
}

void GroceryOrderManager::Initialize() {
    Engine::Ref<GroceryOrderManager> self(this);
    for (std::size_t i = 0; i < containers.size(); ++i) {
        // A null cell still uses up its index, so the items after it do not shift.
        auto* cell = containers[i].Get();
        if (cell == nullptr)
            continue;
        if (i >= groceryLibrary.Items.size()) {
            Engine::LogError(fmt::format(
                "The grocery library has no item for cell {0}; the cell stays empty.", i));
            continue;
        }
        cell->SetContainer(groceryLibrary.Items[i]);
        // No token is kept for these listeners, so Initialize must run once per manager: a second
        // run would add each price twice.
        cell->OnIncreaseItem.AddListener([self](std::int32_t price) {
            if (auto* order = self.Get())
                order->IncreasePrice(price);
        });
        cell->OnDecreaseItem.AddListener([self](std::int32_t price) {
            if (auto* order = self.Get())
                order->DecreasePrice(price);
        });
    }
    if (auto* button = makeOrderButton.Get()) {
        button->onClick.AddListener([self] {
            if (auto* order = self.Get())
                order->StartEvent();
        });
    }
    // The total starts at 0, so the button waits from the beginning.
    UpdateOrderButton();
}

void GroceryOrderManager::IncreasePrice(std::int32_t amount) {
    totalPrice += amount;
    ChangeTotalText();
}

void GroceryOrderManager::DecreasePrice(std::int32_t amount) {
    totalPrice -= amount;
    ChangeTotalText();
}

void GroceryOrderManager::ChangeTotalText() {
    if (auto* label = totalPriceText.Get()) {
        label->text =
            Engine::Culture::Current().FormatFixed(static_cast<float>(totalPrice) / 100.0f, 2) +
            " €";
    }
    UpdateOrderButton();
}

void GroceryOrderManager::UpdateOrderButton() {
    if (auto* button = makeOrderButton.Get())
        button->interactable = totalPrice > 0;
}

void GroceryOrderManager::StartGroceryOrder() {
    // ResetCount raises no event, so clearing the cells would not bring the total down; it has to
    // be set here.
    totalPrice = 0;
    ChangeTotalText();
    for (const auto& ref : containers) {
        if (auto* cell = ref.Get())
            cell->ResetCount();
    }
    if (auto* transitions = Valdrin::General::TransitionManager::Instance())
        StartTask(transitions->Transition(Valdrin::General::PanelTag::ORDER_MINIGAME, false));
    else
        Engine::LogWarning("No transition manager: the order screen is not brought in.");
}

void GroceryOrderManager::StartEvent() {
    // Nothing ordered is nothing to pay: a press that got past the waiting button (the
    // keyboard's Return) is not judged as a payment of 0 €.
    if (totalPrice <= 0)
        return;
    // Only the cost is replaced; kind, texts and panel come from the scene's record.
    // IsCostRandomized must be off there, or the player would be asked for a spread of this total,
    // not the total itself.
    paymentEventTemplate.AverageCostInCents = totalPrice;
    auto* payments = PaymentEventManager::Instance();
    if (payments == nullptr) {
        Engine::LogError("No payment event manager to pay the grocery order with.");
        return;
    }
    payments->StartEvent(paymentEventTemplate);
}

}  // namespace PaymentEvents
