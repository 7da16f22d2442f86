/*
 * Converts denominations and breakdowns to JSON values and back without correcting them. The
 * writing and reading functions share their member names, so a name changed on one side must
 * change on the other.
 */
#include "money/MoneyData.h"

namespace Money::MoneyData {
namespace Json = Engine::Json;

Json::Value DenominationToData(const MoneyDenomination& denomination) {
    return Json::Value{{"valueInCents", denomination.ValueInCents()},
                       {"name", denomination.Name()},
                       {"isCoin", denomination.IsCoin()}};
}

MoneyDenomination DenominationFromData(const Json::Value& data) {
    Json::AsObject(data, "denomination");
    return MoneyDenomination(Json::ReadInt32(data, "valueInCents"), Json::ReadString(data, "name"),
                             Json::ReadBool(data, "isCoin"));
}

Json::Value BreakdownToData(const MoneyBreakdown& breakdown) {
    // Starts as an array so that a breakdown without entries is written as an empty list, not as
    // null.
    Json::Value entries = Json::Value::array();
    for (const auto& entry : breakdown.Breakdown()) {
        entries.push_back(Json::Value{{"denomination", DenominationToData(entry.denomination)},
                                      {"count", entry.count}});
    }
    Json::Value data = Json::Value::object();
    data["breakdown"] = std::move(entries);
    // Writes the stored total and not a recomputed one, so a total that differs from the entries
    // survives the round trip.
    data["totalValueInCents"] = breakdown.StoredTotalInCents();
    return data;
}

MoneyBreakdown BreakdownFromData(const Json::Value& data) {
    Json::AsObject(data, "breakdown");
    std::vector<DenominationCount> entries;
    const Json::Value* list = Json::Find(data, "breakdown");
    if (list != nullptr && !list->is_null()) {
        for (const auto& item : Json::AsArray(*list, "breakdown")) {
            Json::AsObject(item, "breakdown entry");
            const Json::Value* denomination = Json::Find(item, "denomination");
            // An entry whose denomination is missing or null is kept, with a default denomination
            // and its own count.
            entries.emplace_back(denomination != nullptr && !denomination->is_null()
                                     ? DenominationFromData(*denomination)
                                     : MoneyDenomination(),
                                 Json::ReadInt32(item, "count"));
        }
    }
    // The prepared constructor keeps order, repeated values and counts as read; AddDenomination
    // would sort, merge and drop counts below 1.
    return MoneyBreakdown(std::move(entries), Json::ReadInt32(data, "totalValueInCents"));
}

}  // namespace Money::MoneyData
