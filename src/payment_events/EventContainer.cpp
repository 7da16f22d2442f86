/*
 * Fills the payment card from one event, handling each widget separately so that an unset
 * reference leaves out just that part.
 */
#include "payment_events/EventContainer.h"

#include "engine/core/Culture.h"
#include "engine/scene/SceneObject.h"
#include "localisation/LocalisationManager.h"

namespace PaymentEvents {

using Corvex::Localisation::LocalisationManager;

void EventContainer::ShowEvent(const PaymentEvent& paymentEvent, float cost) {
    if (auto* label = screenTitle.Get())
        label->text = LocalisationManager::T(paymentEvent.ScreenTitle);
    if (auto* label = titleText.Get())
        label->text = LocalisationManager::T(paymentEvent.Name);
    // Unlike the background below, this sprite is assigned even when the event has none, so the
    // previous event's details picture is not kept beside the new title.
    if (auto* image = detailsBackgroundImage.Get())
        image->sprite = paymentEvent.DetailsBackgroundSprite;
    if (auto* label = descriptionText.Get())
        label->text.clear();
    if (auto* label = costText.Get())
        label->text = Engine::Culture::Current().FormatGeneral(cost) + "€";
    if (!paymentEvent.BackgroundImage.empty()) {
        if (auto* image = backgroundImage.Get()) {
            image->gameObject().SetActive(true);
            image->sprite = paymentEvent.BackgroundImage;
        }
    }
}

}  // namespace PaymentEvents
