#pragma once
// A breakdown to and from its stored JSON text (see SerializableMoneyBreakdown). The save
// writes the player's cash with ToJson and reads it back with FromJson.
#include <string>
#include <string_view>

#include "money/MoneyBreakdown.h"

namespace Money::MoneyBreakdownExtensions {

std::string ToJson(const MoneyBreakdown& breakdown);
// Raises on malformed text or wrong member types (both std::exception).
MoneyBreakdown FromJson(std::string_view json);

}  // namespace Money::MoneyBreakdownExtensions
