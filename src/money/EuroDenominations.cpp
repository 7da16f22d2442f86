/*
 * Provides the euro denominations as two tables, each built on its first call, the shorter one cut
 * out of the full one.
 */
#include "money/EuroDenominations.h"

namespace Money {

const std::vector<MoneyDenomination>& EuroDenominations::All() {
    static const std::vector<MoneyDenomination> all{
        {50000, "€500 Bill", false}, {20000, "€200 Bill", false}, {10000, "€100 Bill", false},
        {5000, "€50 Bill", false},   {2000, "€20 Bill", false},   {1000, "€10 Bill", false},
        {500, "€5 Bill", false},     {200, "€2 Coin", true},      {100, "€1 Coin", true},
        {50, "50¢ Coin", true},      {20, "20¢ Coin", true},      {10, "10¢ Coin", true},
        {5, "5¢ Coin", true},        {2, "2¢ Coin", true},        {1, "1¢ Coin", true},
    };
    return all;
}

// Skips the first three records (50000, 20000, 10000) and the last two (2, 1), leaving 10 of 15.
// The offsets rest on the order and length of All(), so a record added there shifts this range.
const std::vector<MoneyDenomination>& EuroDenominations::Common() {
    // Taken from All() so that the two tables can never disagree on a record.
    static const std::vector<MoneyDenomination> common(All().begin() + 3, All().end() - 2);
    return common;
}

}  // namespace Money
