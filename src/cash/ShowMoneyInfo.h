#pragma once
// Where the pool lays money out, and the request to do so.
#include <cstdint>
#include <memory>

#include "money/MoneyBreakdown.h"

namespace Valdrin::General {

enum class Position : std::int32_t { WALLET = 0, DROPZONE = 1 };

// A value record: it holds its own copy of the breakdown, so later changes of the caller's
// breakdown (the player's cash, shared elsewhere) do not reach a request already made.
struct ShowMoneyInfo {
    ShowMoneyInfo(Position position, const Money::MoneyBreakdown& moneyBreakdown)
        : position(position), moneyBreakdown(moneyBreakdown) {}
    // For a shared breakdown; a missing one raises the breakdown's ArgumentNullError.
    ShowMoneyInfo(Position position, const std::shared_ptr<const Money::MoneyBreakdown>& shared)
        : position(position), moneyBreakdown(Money::MoneyBreakdown::CopyOf(shared)) {}

    Position position;
    Money::MoneyBreakdown moneyBreakdown;
};

}  // namespace Valdrin::General
