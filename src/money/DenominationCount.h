#pragma once
// How many pieces of one denomination a breakdown holds.
#include <string>

#include "money/MoneyDenomination.h"

namespace Money {

struct DenominationCount {
    DenominationCount() = default;
    DenominationCount(MoneyDenomination denomination, int count);

    // denomination.valueInCents * count (wrapping on 32-bit overflow, never undefined).
    int TotalValue() const;
    // "3x €20 Bill".
    std::string ToString() const;

    bool operator==(const DenominationCount& other) const = default;

    MoneyDenomination denomination;
    int count = 0;
};

}  // namespace Money
