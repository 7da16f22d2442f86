#pragma once
// The two fixed tables of euro denominations the game knows, both ordered from the highest
// value down. Built on first use and never changed, so references into them stay valid for
// the whole run.
#include <vector>

#include "money/MoneyDenomination.h"

namespace Money {

class EuroDenominations {
public:
    // All 15 notes and coins, €500 note down to the 1¢ coin.
    static const std::vector<MoneyDenomination>& All();
    // The 10 in everyday use: €50 note down to the 5¢ coin (no €500/€200/€100, no 2¢/1¢).
    // Each entry equals, field for field, the entry of All() with the same value.
    static const std::vector<MoneyDenomination>& Common();
};

}  // namespace Money
