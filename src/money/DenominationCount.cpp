/*
 * Works out what a number of pieces of one denomination is worth and how it reads as text; three
 * €20 notes give 6000 cents.
 */
#include "money/DenominationCount.h"

#include <fmt/format.h>

#include "money/Wrapping.h"

namespace Money {

DenominationCount::DenominationCount(MoneyDenomination denomination, int count)
    : denomination(std::move(denomination)), count(count) {}

int DenominationCount::TotalValue() const {
    return Detail::WrapMul(denomination.ValueInCents(), count);
}

std::string DenominationCount::ToString() const {
    return fmt::format("{}x {}", count, denomination.Name());
}

}  // namespace Money
