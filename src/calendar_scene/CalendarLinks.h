#pragma once
// The calendar's links to the screens it hands over to: the payment of a day's event (or the
// grocery order for the shopping event), the end of every payment, and the camera's way back
// to the calendar. Each call logs and does nothing when the scene lacks the other part, so a
// calendar without payment screens still runs its months.
#include <functional>

#include "engine/scene/Task.h"
#include "payment_events/PaymentEvent.h"

namespace Calendar::CalendarLinks {

// Starts the payment on the scene's payment manager.
void StartPaymentEvent(const PaymentEvents::PaymentEvent& paymentEvent);
// Opens the grocery order on the laptop.
void StartGroceryOrder();
// Calls `listener` whenever the payment manager closes a payment. False when there is no
// payment manager to listen to.
bool ListenForPaymentEnd(std::function<void()> listener);
// The transition back to the calendar screen. Without a transition manager it ends on the
// next frame; a transition that fails is logged and ends there.
Engine::Task<> TransitionToCalendar();

}  // namespace Calendar::CalendarLinks
