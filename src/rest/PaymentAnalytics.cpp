/*
 * Fills the analytics record, deriving both names from their numbers so that they agree, and
 * writes it as JSON. It also turns cents into the rounded euro amount that such a record carries.
 */
#include "rest/PaymentAnalytics.h"

#include <cmath>
#include <utility>

namespace Analytics {
namespace Json = Engine::Json;

std::string ScoreToName(Score score) {
    switch (score) {
        case Score::Unfinished:
            return "Unfinished";
        case Score::Underpaid:
            return "Underpaid";
        case Score::Overpaid:
            return "Overpaid";
        case Score::Perfect:
            return "Perfect";
    }
    // Reached by a number cast to Score without a matching enumerator: evaluation 5 becomes score
    // 6 and gives "6".
    return std::to_string(static_cast<std::int32_t>(score));
}

PaymentAnalytics::PaymentAnalytics(std::optional<std::string> userID,
                                   PaymentEvents::Type actionType, Analytics::Score score,
                                   float amountPaid, std::int32_t gameMonth)
    : UserID(std::move(userID)),
      GameID(static_cast<std::int32_t>(actionType)),
      GameName(PaymentEvents::TypeName(actionType)),
      Score(static_cast<std::int32_t>(score)),
      ScoreName(ScoreToName(score)),
      AmountPaid(amountPaid),
      GameMonth(gameMonth) {}

Json::Value ToJson(const PaymentAnalytics& record) {
    Json::Value out = Json::Value::object();
    // An unknown account is written as an explicit null, so the key is present in either case.
    out["UserID"] = record.UserID ? Json::Value(*record.UserID) : Json::Value(nullptr);
    out["GameID"] = record.GameID;
    out["GameName"] = record.GameName;
    out["Score"] = record.Score;
    out["ScoreName"] = record.ScoreName;
    out["AmountPaid"] = Json::FromFloat(record.AmountPaid);
    out["GameMonth"] = record.GameMonth;
    return out;
}

std::string ToJsonText(const PaymentAnalytics& record) {
    return Json::Dump(ToJson(record));
}

float CentsToEuros(std::int32_t cents) {
    // The rounding removes the error of the single-precision division: 1999 gives about
    // 19.9899998, which scales to about 1998.99998, rounds to 1999 and returns as the float
    // nearest 19.99.
    float euros = static_cast<float>(cents) / 100.0f;
    // Scale, round half to even under the default rounding mode, scale back: two decimals.
    double rounded = std::nearbyint(static_cast<double>(euros) * 100.0) / 100.0;
    return static_cast<float>(rounded);
}

}  // namespace Analytics
