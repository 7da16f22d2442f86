/*
 * Orders and prints single denominations, using the current culture's number format for whole
 * euros.
 */
#include "money/MoneyDenomination.h"

#include <fmt/format.h>

#include "engine/core/Culture.h"

namespace Money {

MoneyDenomination::MoneyDenomination(int valueInCents, std::string name, bool isCoin)
    : valueInCents(valueInCents), name(std::move(name)), isCoin(isCoin) {}

int MoneyDenomination::CompareTo(const MoneyDenomination& other) const {
    // Comparing instead of subtracting cannot overflow; the reversed signs make an ascending sort
    // put 500 before 200.
    if (valueInCents > other.valueInCents)
        return -1;
    if (valueInCents < other.valueInCents)
        return 1;
    return 0;
}

std::string MoneyDenomination::ToString() const {
    if (isCoin && valueInCents < 100)
        return fmt::format("{}¢", valueInCents);
    return "€" + Engine::Culture::Current().FormatFixed(ValueInEuros(), 0);
}

}  // namespace Money
