#pragma once
// The stored form of a breakdown: values in cents and counts only. Names and coin flags come
// back from EuroDenominations::All() when read, so a save cannot rename a note.
//
// JSON text: {"denominations": [{"valueInCents": 50, "count": 3}, ...]}, written indented by
// four spaces in breakdown order. Reading ignores the case of member names and unknown
// members; a missing member reads as empty (no items, count 0); malformed text raises the JSON
// reader's error, a member of the wrong type Engine::Json::ReadError.
#include <string>
#include <string_view>
#include <vector>

#include "money/MoneyBreakdown.h"

namespace Money {

struct SerializableDenominationCount {
    SerializableDenominationCount() = default;
    SerializableDenominationCount(int valueInCents, int count)
        : valueInCents(valueInCents), count(count) {}
    bool operator==(const SerializableDenominationCount&) const = default;

    int valueInCents = 0;
    int count = 0;
};

struct SerializableMoneyBreakdown {
    // One item per entry, in breakdown order.
    static SerializableMoneyBreakdown FromMoneyBreakdown(const MoneyBreakdown& breakdown);
    // A new breakdown through AddDenomination: unknown values and counts below 1 are skipped,
    // repeated values merged, the result ordered by value.
    MoneyBreakdown ToMoneyBreakdown() const;
    std::string ToJson() const;
    static SerializableMoneyBreakdown FromJson(std::string_view json);

    bool operator==(const SerializableMoneyBreakdown&) const = default;

    std::vector<SerializableDenominationCount> denominations;
};

}  // namespace Money
