/*
 * Records judged attempts by kind and converts the statistics to JSON trees and back. A score
 * given to Stats passes through the kEvaluations table, indexed by the number of its type, to one
 * evaluation, which stores the action and raises its total. Writing and reading the tree loop over
 * the same table, so member names agree in both directions. The text forms hand over to the
 * streaming writer and reader.
 */
#include "player/Stats.h"

#include "player/SaturatingAdd.h"
#include "player/StatsMembers.h"
#include "player/StatsSax.h"

namespace Statistics {
namespace Json = Engine::Json;
using Detail::kEvaluations;
using PaymentEvents::Type;

namespace {

Action ActionFromJson(const Json::Value& value) {
    Json::AsObject(value, "Action");
    Action action;
    action.Type = static_cast<Type>(Json::ReadInt32(value, "Type"));
    action.Evaluation = Json::ReadInt32(value, "Evaluation");
    return action;
}

}  // namespace

void EventEvaluation::AddAction(const Action& action) {
    if (action.Type != type_)
        return;
    actions_.push_back(action);
    // The total is kept beside the list, not summed on demand: scores 2, 1 and 0 leave three
    // actions and a total of 3.
    totalScore_ = PlayerDetail::SaturatingAdd(totalScore_, action.Evaluation);
}

void Stats::AddEvaluation(Type type, std::int32_t score) {
    if (EventEvaluation* evaluation = GetEvaluation(type))
        evaluation->AddAction({type, score});
}

EventEvaluation* Stats::GetEvaluation(Type type) {
    auto index = static_cast<std::int32_t>(type);
    // The table follows the Type numbers, so 3 selects PayElectricityEvaluation. A number outside
    // 0 to 10 gives null, and AddEvaluation then records nothing.
    if (index < 0 || index >= static_cast<std::int32_t>(kEvaluations.size()))
        return nullptr;
    return &(this->*kEvaluations[static_cast<size_t>(index)].field);
}

Json::Value ToJson(const Action& action) {
    Json::Value out = Json::Value::object();
    out["Type"] = static_cast<std::int32_t>(action.Type);
    out["Evaluation"] = action.Evaluation;
    return out;
}

Json::Value ToJson(const EventEvaluation& evaluation) {
    Json::Value actions = Json::Value::array();
    for (const Action& action : evaluation.Actions()) actions.push_back(ToJson(action));
    Json::Value out = Json::Value::object();
    out["Actions"] = std::move(actions);
    out["TotalScore"] = evaluation.TotalScore();
    out["Attempts"] = evaluation.Attempts();
    return out;
}

Json::Value ToJson(const Stats& stats) {
    Json::Value out = Json::Value::object();
    for (const auto& member : kEvaluations) out[member.name] = ToJson(stats.*member.field);
    out["PerfectPayments"] = stats.PerfectPayments;
    out["TotalSpendingsInEuro"] = Json::FromFloat(stats.TotalSpendingsInEuro);
    out["TotalSavingsPerMonth"] = stats.TotalSavingsPerMonth;
    return out;
}

std::string ToJsonText(const Stats& stats) {
    std::string out;
    AppendJson(out, stats);
    return out;
}

Stats StatsFromJson(const Json::Value& value) {
    Json::AsObject(value, "Stats");
    Stats stats;
    for (const auto& member : kEvaluations) {
        const Json::Value* object = Json::Find(value, member.name);
        // Leaves the evaluation as the new Stats built it: its own kind, no actions, total 0.
        if (!object || object->is_null())
            continue;
        Json::AsObject(*object, member.name);
        EventEvaluation& evaluation = stats.*member.field;
        const Json::Value* actions = Json::Find(*object, "Actions");
        if (actions && !actions->is_null()) {
            for (const Json::Value& element : Json::AsArray(*actions, "Actions")) {
                // As written: a stored list is taken over whole, not filtered by kind.
                evaluation.actions_.push_back(ActionFromJson(element));
            }
        }
        // Taken as stored, not recomputed: actions scoring 2 and 1 beside a TotalScore of 5 give
        // 5, and later AddAction calls continue from there.
        evaluation.totalScore_ = Json::ReadInt32(*object, "TotalScore");
    }
    stats.PerfectPayments = Json::ReadInt32(value, "PerfectPayments");
    stats.TotalSpendingsInEuro = Json::ReadFloat(value, "TotalSpendingsInEuro");
    stats.TotalSavingsPerMonth = Json::ReadInt32(value, "TotalSavingsPerMonth");
    return stats;
}

Stats StatsFromJsonText(std::string_view text) {
    StatsSaxReader reader;
    // The returned flag can be ignored, because the reader's handlers either return true or throw;
    // malformed text leaves through parse_error().
    Json::Value::sax_parse(text.begin(), text.end(), &reader);
    std::unique_ptr<Stats> stats = reader.Take();
    // The text "null" parses without error but creates no Stats.
    if (!stats)
        throw Json::ReadError("Stats: expected object, got null");
    return std::move(*stats);
}

}  // namespace Statistics
