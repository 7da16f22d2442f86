/*
 * Builds one record per finished payment or minigame and passes it to RestManager, whose callbacks
 * only write to the log. Both SendAnalytics overloads end in the euro one, which holds the offline
 * check, so a caller in cents is covered too.
 */
#include "rest/AnalyticsManager.h"

#include <string>

#include "app/AppEngine.h"
#include "app/AppSettings.h"
#include "engine/core/Log.h"
#include "player/Player.h"
#include "rest/CalendarPositionSource.h"
#include "rest/RestManager.h"

namespace Analytics {

void AnalyticsManager::SendAnalytics(PaymentEvents::Type actionType, int evaluation,
                                     std::int32_t paymentAmountInCents) {
    SendAnalytics(actionType, evaluation, CentsToEuros(paymentAmountInCents));
}

void AnalyticsManager::SendAnalytics(PaymentEvents::Type actionType, int evaluation,
                                     float paymentAmountInEuro) {
    if (Corvex::Settings::IsOffline(Corvex::Framework::AppEngine::Settings())) {
        return;
    }
    const PaymentAnalytics record = MakeRecord(actionType, evaluation, paymentAmountInEuro);
    // The account identifier falls back to an empty string here, while the record itself keeps an
    // unknown account as absent.
    Corvex::Rest::RestManager::SendAnalytics(
        Player::ID.value_or(std::string()), record, [] { Engine::LogInfo("Analytics Sent"); },
        [](const Corvex::Rest::RestCallError& error) {
            Engine::LogError(std::to_string(error.Code));
        });
}

PaymentAnalytics AnalyticsManager::MakeRecord(PaymentEvents::Type actionType, int evaluation,
                                              float paymentAmountInEuro) {
    // The shift by one leaves 0 for Unfinished: evaluation 2 becomes 3, Perfect.
    return PaymentAnalytics(Player::ID, actionType, static_cast<Score>(evaluation + 1),
                            paymentAmountInEuro, GetCurrentMonth(actionType));
}

std::int32_t AnalyticsManager::GetCurrentMonth(PaymentEvents::Type actionType) {
    const auto kind = static_cast<std::int32_t>(actionType);
    // Kinds 0 to 2 are the minigames; they return before the calendar is asked, so they log no
    // warning.
    if (kind >= 0 && kind <= 2) {
        return 0;
    }
    const auto position = CalendarPositionSource::Current();
    if (!position || position->currentMonth == nullptr) {
        Engine::LogWarning("No calendar month is known: the game month is sent as 0");
        return 0;
    }
    return position->currentMonth->MonthCount + 1;
}

}  // namespace Analytics
