#pragma once
// The grocery order on the laptop screen, the shopping event's day action: a fixed set of
// item cells and a running total. The order button starts a payment of the total, built from
// the event record set in the scene, which then runs like any other payment. An empty order
// is no payment: the order button waits (not interactable) until at least one item is in.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "payment_events/GroceryLibrary.h"
#include "payment_events/PaymentEvent.h"
#include "payment_flow/GroceryItemContainer.h"

namespace PaymentEvents {

class GroceryOrderManager : public Engine::Cloneable<GroceryOrderManager> {
public:
    GroceryOrderManager() = default;
    // A copy keeps the scene data and is a manager of its own, joined to nothing yet.
    GroceryOrderManager(const GroceryOrderManager& other);

    // The registered manager; when none is (or it was destroyed), the first one found among
    // the loaded scene objects, which is then registered. Null when there is none.
    static GroceryOrderManager* Instance();

    // Opens a fresh order: total 0, every quantity empty, then starts the move to the laptop.
    void StartGroceryOrder();

    std::int32_t TotalPrice() const { return totalPrice; }

    // Set in the scene. Cell i shows item i; the library needs at least as many items as
    // there are cells (cells without an item are left empty, with an error logged).
    GroceryLibrary groceryLibrary;
    std::vector<Engine::Ref<GroceryItemContainer>> containers;
    Engine::Ref<Engine::UI::Text> totalPriceText;
    Engine::Ref<Engine::UI::Button> makeOrderButton;
    PaymentEvent paymentEventTemplate;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Initialize();
    void IncreasePrice(std::int32_t amount);
    void DecreasePrice(std::int32_t amount);
    void ChangeTotalText();
    // The order button can be pressed only while something is ordered.
    void UpdateOrderButton();
    void StartEvent();

    std::int32_t totalPrice = 0;

    static inline Engine::Ref<GroceryOrderManager> instance;
};

}  // namespace PaymentEvents
