/*
 * Turns a breakdown into JSON text and back by way of a flat record of cent values and counts.
 * Writing copies the entries as they stand. Reading first builds the record from the text, and the
 * euro table is consulted only when that record becomes a breakdown. The two free functions at the
 * end chain these steps for callers that need no record.
 */
#include "money/SerializableMoneyBreakdown.h"

#include "engine/core/Json.h"
#include "money/EuroDenominations.h"
#include "money/MoneyBreakdownExtensions.h"

namespace Money {
namespace Json = Engine::Json;

SerializableMoneyBreakdown SerializableMoneyBreakdown::FromMoneyBreakdown(
    const MoneyBreakdown& breakdown) {
    SerializableMoneyBreakdown record;
    record.denominations.reserve(breakdown.Breakdown().size());
    for (const auto& entry : breakdown.Breakdown())
        record.denominations.emplace_back(entry.denomination.ValueInCents(), entry.count);
    return record;
}

MoneyBreakdown SerializableMoneyBreakdown::ToMoneyBreakdown() const {
    const auto& table = EuroDenominations::All();
    MoneyBreakdown breakdown(0);
    for (const auto& item : denominations) {
        for (const auto& denomination : table) {
            // Matching is by cents alone, so the table's own entry, with its name and coin flag,
            // is what gets added. The break keeps one item from being added twice.
            if (denomination.ValueInCents() == item.valueInCents) {
                breakdown.AddDenomination(denomination, item.count);
                break;
            }
        }
        // A value that is no euro denomination is skipped.
    }
    return breakdown;
}

std::string SerializableMoneyBreakdown::ToJson() const {
    Json::Value items = Json::Value::array();
    for (const auto& item : denominations)
        items.push_back(Json::Value{{"valueInCents", item.valueInCents}, {"count", item.count}});
    Json::Value root = Json::Value::object();
    root["denominations"] = std::move(items);
    return Json::DumpIndented(root, 4);
}

// Only shape and types are checked here. A count of -3 or a value of 7 stays in the record as read
// and is dropped in ToMoneyBreakdown.
SerializableMoneyBreakdown SerializableMoneyBreakdown::FromJson(std::string_view json) {
    const Json::Value root = Json::Parse(json);
    Json::AsObject(root, "breakdown");
    SerializableMoneyBreakdown record;
    const Json::Value* items = Json::Find(root, "denominations");
    // An explicit null counts as a missing list, so it must be caught before AsArray.
    if (items == nullptr || items->is_null())
        return record;
    for (const auto& item : Json::AsArray(*items, "denominations")) {
        Json::AsObject(item, "denominations item");
        record.denominations.emplace_back(Json::ReadInt32(item, "valueInCents"),
                                          Json::ReadInt32(item, "count"));
    }
    return record;
}

namespace MoneyBreakdownExtensions {

std::string ToJson(const MoneyBreakdown& breakdown) {
    return SerializableMoneyBreakdown::FromMoneyBreakdown(breakdown).ToJson();
}

MoneyBreakdown FromJson(std::string_view json) {
    return SerializableMoneyBreakdown::FromJson(json).ToMoneyBreakdown();
}

}  // namespace MoneyBreakdownExtensions
}  // namespace Money
