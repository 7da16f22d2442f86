#pragma once
// The player's statistics: every judged attempt, grouped by the kind of event or minigame,
// with a running score per kind, plus three overall figures. Achievements are decided from
// these numbers and the whole record travels inside every save.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "payment_events/Type.h"

namespace Statistics {

// One judged attempt. Payments score 0 underpaid, 1 overpaid, 2 perfect; the counting
// minigames record 1 for every finished game.
struct Action {
    PaymentEvents::Type Type = PaymentEvents::Type::COUNT_MONEY_MINIGAME;
    std::int32_t Evaluation = 0;

    bool operator==(const Action&) const = default;
};

class Stats;
class StatsSaxReader;

// The history of one kind: it accepts only actions of its own kind.
class EventEvaluation {
public:
    explicit EventEvaluation(PaymentEvents::Type actionType) : type_(actionType) {}

    // Appends the action and adds its score, unless the action is of another kind.
    void AddAction(const Action& action);

    const std::vector<Action>& Actions() const { return actions_; }
    std::int32_t TotalScore() const { return totalScore_; }
    std::int32_t Attempts() const { return static_cast<std::int32_t>(actions_.size()); }
    // The kind this history accepts.
    PaymentEvents::Type ActionType() const { return type_; }

private:
    friend Stats StatsFromJson(const Engine::Json::Value& value);
    friend class StatsSaxReader;

    PaymentEvents::Type type_;
    std::vector<Action> actions_;
    std::int32_t totalScore_ = 0;
};

class Stats {
public:
    EventEvaluation CountMoneyEvaluation{PaymentEvents::Type::COUNT_MONEY_MINIGAME};
    EventEvaluation PayMinigameEvaluation{PaymentEvents::Type::PAY_MINIGAME};
    EventEvaluation CountChangeEvaluation{PaymentEvents::Type::COUNT_CHANGE_MINIGAME};
    EventEvaluation PayElectricityEvaluation{PaymentEvents::Type::PAY_ELECTRICITY};
    EventEvaluation PayWaterEvaluation{PaymentEvents::Type::PAY_WATER};
    EventEvaluation PayInternetEvaluation{PaymentEvents::Type::PAY_INTERNET};
    EventEvaluation PayRentEvaluation{PaymentEvents::Type::PAY_RENT};
    EventEvaluation DinnerEvaluation{PaymentEvents::Type::DINNER_EVENT};
    EventEvaluation FoodOrderEvaluation{PaymentEvents::Type::FOOD_ORDER_EVENT};
    EventEvaluation ShoppingEvaluation{PaymentEvents::Type::SHOPPING_EVENT};
    EventEvaluation TravelEvaluation{PaymentEvents::Type::TRAVEL_EVENT};

    // Payments made exactly; callers add 1 for each score of 2.
    std::int32_t PerfectPayments = 0;
    // Euros spent over the whole game (Player::AddSpenting adds each accepted payment).
    float TotalSpendingsInEuro = 0.0f;
    // Read by the savings achievement; nothing in the game adds to it, it only travels in saves.
    std::int32_t TotalSavingsPerMonth = 0;

    // Records (type, score) in the evaluation of that kind; NO_EVENT has none and records
    // nothing.
    void AddEvaluation(PaymentEvents::Type type, std::int32_t score);

private:
    EventEvaluation* GetEvaluation(PaymentEvents::Type type);
};

// JSON form, compact with members in declared order: the eleven evaluations (each
// {"Actions":[{"Type":n,"Evaluation":n},...],"TotalScore":n,"Attempts":n}), then
// "PerfectPayments", "TotalSpendingsInEuro" (a float with at least one decimal) and
// "TotalSavingsPerMonth".
Engine::Json::Value ToJson(const Action& action);
Engine::Json::Value ToJson(const EventEvaluation& evaluation);
Engine::Json::Value ToJson(const Stats& stats);
// Streams the same text as Dump(ToJson(stats)) without building a tree.
std::string ToJsonText(const Stats& stats);

// Reading starts from a new Stats, so every evaluation keeps the kind of the member that holds
// it. A present evaluation appends its "Actions" as written and takes "TotalScore" as its total
// ("Attempts" follows from the list and is not read). Member names match without regard to
// case, missing or null members keep their empty values, unknown members are ignored, and a
// member of the wrong type raises Engine::Json::ReadError (a Stats that is no object too).
Stats StatsFromJson(const Engine::Json::Value& value);
// The same reading, streamed from text without building a tree (StatsSax.h); malformed JSON
// raises the parser's error (a std::exception).
Stats StatsFromJsonText(std::string_view text);

}  // namespace Statistics
