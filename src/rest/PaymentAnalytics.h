#pragma once
// The record of one finished payment or minigame as it is reported to the backend's action
// log, and its wire form.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "payment_events/Type.h"

namespace Analytics {

// How an attempt ended, as the action log counts it: the game's evaluation plus one, so
// Unfinished is never sent.
enum class Score : std::int32_t {
    Unfinished = 0,
    Underpaid = 1,
    Overpaid = 2,
    Perfect = 3,
};

// The name of a score ("Perfect"); a number without a name gives its decimal digits.
std::string ScoreToName(Score score);

struct PaymentAnalytics {
    // The game account identifier, or "OfflinePlayer"; absent when no account is known yet.
    std::optional<std::string> UserID;
    // The event or minigame kind as its number, and its name ("PAY_RENT").
    std::int32_t GameID = 0;
    std::string GameName;
    // An Analytics::Score as its number, and its name ("Perfect").
    std::int32_t Score = 0;
    std::string ScoreName;
    // The amount in euros.
    float AmountPaid = 0.0f;
    // The game month from 1; 0 for a minigame.
    std::int32_t GameMonth = 0;

    PaymentAnalytics() = default;
    // Fills GameName and ScoreName from the numbers.
    PaymentAnalytics(std::optional<std::string> userID, PaymentEvents::Type actionType,
                     Analytics::Score score, float amountPaid, std::int32_t gameMonth);

    bool operator==(const PaymentAnalytics&) const = default;
};

// The wire form: one compact object with the seven fields in declared order, AmountPaid with
// at least one decimal (5 is 5.0), an absent UserID as null.
Engine::Json::Value ToJson(const PaymentAnalytics& record);
std::string ToJsonText(const PaymentAnalytics& record);

// Cents as the euros the action log records: cents / 100 in single precision, rounded to two
// decimals with ties to even in double precision, then narrowed back to single precision.
float CentsToEuros(std::int32_t cents);

}  // namespace Analytics
