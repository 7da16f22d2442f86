#include "calendar_scene/CalendarLinks.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "payment_flow/GroceryOrderManager.h"
#include "payment_flow/PaymentEventManager.h"
#include "screen_flow/PanelTag.h"
#include "screen_flow/TransitionManager.h"

namespace Calendar::CalendarLinks {

void StartPaymentEvent(const PaymentEvents::PaymentEvent& paymentEvent) {
    auto* payments = PaymentEvents::PaymentEventManager::Instance();
    if (payments == nullptr) {
        Engine::LogError("No payment event manager: the day's event cannot start.");
        return;
    }
    payments->StartEvent(paymentEvent);
}

void StartGroceryOrder() {
    auto* order = PaymentEvents::GroceryOrderManager::Instance();
    if (order == nullptr) {
        Engine::LogError("No grocery order manager: the shopping cannot start.");
        return;
    }
    order->StartGroceryOrder();
}

bool ListenForPaymentEnd(std::function<void()> listener) {
    auto* payments = PaymentEvents::PaymentEventManager::Instance();
    if (payments == nullptr)
        return false;
    payments->OnGameEnd.AddListener(std::move(listener));
    return true;
}

Engine::Task<> TransitionToCalendar() {
    auto* transitions = Valdrin::General::TransitionManager::Instance();
    if (transitions == nullptr) {
        Engine::LogWarning("No transition manager: the calendar is shown where it is.");
        // Still not in the same frame: a payment tells the calendar before it books the cash
        // and saves, and the save must find the calendar on the day that was paid.
        co_await Engine::NextFrame();
        co_return;
    }
    try {
        co_await transitions->Transition(Valdrin::General::PanelTag::CALENDAR, false);
    } catch (const std::exception& error) {
        // A scene without a camera place or panels for the calendar: the calendar goes on.
        Engine::LogError(std::string("The transition to the calendar failed: ") + error.what());
    }
}

}  // namespace Calendar::CalendarLinks
