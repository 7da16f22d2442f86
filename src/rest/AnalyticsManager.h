#pragma once
// Reports every finished payment and minigame to the backend's action log as one analytics
// record of the player's game account. Fire and forget: a failed request is logged with its
// status code and dropped. The offline build sends (and queues) nothing.
#include <cstdint>

#include "payment_events/Type.h"
#include "rest/PaymentAnalytics.h"

namespace Analytics {

class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    // `evaluation` is the caller's result code, as in the statistics: 0 underpaid,
    // 1 overpaid, 2 perfect; the record's Score is evaluation + 1.
    // The cents become euros as CentsToEuros says (1250 -> 12.5).
    static void SendAnalytics(PaymentEvents::Type actionType, int evaluation,
                              std::int32_t paymentAmountInCents);
    static void SendAnalytics(PaymentEvents::Type actionType, int evaluation,
                              float paymentAmountInEuro);

    // The record that SendAnalytics sends (Player::ID, the kind, evaluation + 1, the amount,
    // the game month).
    static PaymentAnalytics MakeRecord(PaymentEvents::Type actionType, int evaluation,
                                       float paymentAmountInEuro);

    // 0 for the three minigame kinds; for bills and optional events the registered calendar's
    // MonthCount + 1. Such events only run in the calendar scene; should one be reported while
    // no calendar is registered (or it has no month yet), 0 is sent and a warning logged.
    static std::int32_t GetCurrentMonth(PaymentEvents::Type actionType);
};

}  // namespace Analytics
