#pragma once
// The card of the payment screen that shows one event: heading, name and cost (in the
// player's language and number format), the event's pictures, and an emptied description.
// The payment event manager owns two: one for bills and minigames, one for optional events.
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "payment_events/PaymentEvent.h"

namespace PaymentEvents {

class EventContainer : public Engine::Cloneable<EventContainer> {
public:
    // Shows the event with `cost` euros, written as the culture's general number followed
    // directly by "€" (45.5€, 60€; 12,3€ with a decimal comma). An event without a background
    // picture leaves the background as the previous event left it.
    void ShowEvent(const PaymentEvent& paymentEvent, float cost);

    // Set in the scene; a missing one is skipped.
    Engine::Ref<Engine::UI::Text> screenTitle;
    Engine::Ref<Engine::UI::Image> backgroundImage;
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Text> costText;
    Engine::Ref<Engine::UI::Text> descriptionText;
    Engine::Ref<Engine::UI::Image> detailsBackgroundImage;
};

}  // namespace PaymentEvents
