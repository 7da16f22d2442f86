/*
 * Books payments as whole cents, converts them to euros only when asked, and carries the stored
 * sums through JSON unrounded.
 */
#include "player/MonthEconomics.h"

#include "player/SaturatingAdd.h"

namespace Json = Engine::Json;

// An optional payment counts in both sums: 500 obligatory and then 300 optional give 800 and 300,
// so the obligatory part comes out as 500. Each sum stops at the 32-bit limits.
void MonthEconomics::AddSpenting(std::int32_t amount, bool isOptional) {
    AmountSpent = PlayerDetail::SaturatingAdd(AmountSpent, amount);
    if (isOptional)
        OptionalSpending = PlayerDetail::SaturatingAdd(OptionalSpending, amount);
}

float MonthEconomics::GetAmountSpent() const {
    return static_cast<float>(AmountSpent) / 100.0f;
}

float MonthEconomics::GetOptionalSpending() const {
    return static_cast<float>(OptionalSpending) / 100.0f;
}

float MonthEconomics::GetObligatorySpending() const {
    // In 64 bits: sums read from a save may be far apart.
    auto obligatory = static_cast<std::int64_t>(AmountSpent) - OptionalSpending;
    return static_cast<float>(obligatory) / 100.0f;
}

Json::Value ToJson(const MonthEconomics& economics) {
    Json::Value out = Json::Value::object();
    out["AmountSpent"] = economics.AmountSpentInCents();
    out["OptionalSpending"] = economics.OptionalSpendingInCents();
    return out;
}

MonthEconomics MonthEconomicsFromJson(const Json::Value& value) {
    Json::AsObject(value, "MonthEconomics");
    // Both arguments are plain integers, so swapping them would compile; the total comes first.
    return MonthEconomics(Json::ReadInt32(value, "AmountSpent"),
                          Json::ReadInt32(value, "OptionalSpending"));
}
