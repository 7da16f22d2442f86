#pragma once
// A physical amount of euro cash: how many pieces of each note and coin make it up. The
// player's cash, a salary, change, the drop zone's content and a minigame's wallet are all
// breakdowns.
//
// MoneyBreakdown is a value type: copying one is the deep copy, and combining two (+, -)
// always makes a new one. Where the game shares one breakdown between holders (the player's
// cash), it holds it through std::shared_ptr<MoneyBreakdown>; the shared_ptr operators and the
// pointer-taking functions below are the forms that can meet a missing operand and raise.
//
// Invariants kept by every operation here: at most one entry per value (an entry keeps the
// denomination record it was first added with), every count at least 1, entries ascending
// by value, and the stored total equal to the entries' value. A *prepared* breakdown (built
// from data with the entries-and-total constructor) holds exactly what the data says; the
// total properties still recompute from the entries.
#include <memory>
#include <string>
#include <vector>

#include "money/DenominationCount.h"
#include "money/MoneyDenomination.h"
#include "money/MoneyErrors.h"

namespace Money {

class MoneyBreakdown {
public:
    // An empty breakdown whose stored total is the argument. The game always passes 0; any
    // other value is a stored total that no entry accounts for (IsValid() is false until a
    // total property is read).
    explicit MoneyBreakdown(int totalValueInCents = 0);
    // A prepared breakdown: these entries, in this order, with this stored total, unchecked.
    MoneyBreakdown(std::vector<DenominationCount> entries, int totalValueInCents);

    // Copying is deep: entries are copied one by one, later changes to either side do not
    // reach the other.
    MoneyBreakdown(const MoneyBreakdown&) = default;
    MoneyBreakdown& operator=(const MoneyBreakdown&) = default;
    MoneyBreakdown(MoneyBreakdown&&) noexcept = default;
    MoneyBreakdown& operator=(MoneyBreakdown&&) noexcept = default;
    // The copy constructor for a source that may be missing: raises ArgumentNullError for
    // the parameter "other" when it is null.
    static MoneyBreakdown CopyOf(const MoneyBreakdown* other);
    static MoneyBreakdown CopyOf(const std::shared_ptr<const MoneyBreakdown>& other) {
        return CopyOf(other.get());
    }

    // Recompute the stored total from the entries, store it, and return it (in cents, or
    // divided by 100 as a float).
    int TotalValueInCents() const;
    float TotalValueInEuros() const;
    // Number of pieces: the sum of all counts.
    int TotalItems() const;
    // The stored total as it is, without recomputing (what IsValid compares and what the
    // subtraction's overall check uses).
    int StoredTotalInCents() const { return totalValueInCents; }

    // The entries, in order. They are the breakdown's own objects; references stay valid
    // until the breakdown is next changed.
    const std::vector<DenominationCount>& Breakdown() const { return breakdown; }

    // Adds `count` pieces (nothing happens for a count below 1), then re-sorts by value.
    void AddDenomination(const MoneyDenomination& denomination, int count);
    // Takes `count` pieces away; nothing happens when fewer are held. The entry goes when its
    // last piece does. Callers pass a positive count.
    void RemoveDenomination(const MoneyDenomination& denomination, int count);
    // Pieces held of the denomination's value, 0 when none.
    int GetCount(const MoneyDenomination& denomination) const;
    // The note entries / coin entries, in breakdown order: pointers to this breakdown's own
    // entries, valid until it is next changed.
    std::vector<const DenominationCount*> GetBills() const;
    std::vector<const DenominationCount*> GetCoins() const;

    // True when the stored total equals the entries' value; compares without recomputing.
    bool IsValid() const;
    // No entries, stored total 0.
    void Clear();

    // "Breakdown for €41.50 (5 items):" and one line per entry, grouped under "Bills:" and
    // "Coins:" when asked; "No breakdown for €0.00" when empty. Numbers in the current culture.
    std::string GetFormattedString(bool separateBillsAndCoins) const;
    std::string ToString() const { return GetFormattedString(true); }

    // Same entries in the same order with the same stored total.
    bool operator==(const MoneyBreakdown& other) const = default;

private:
    std::vector<DenominationCount> breakdown;
    // Recomputed by the total properties, which are logically const reads.
    mutable int totalValueInCents;
};

// New breakdown holding both operands' pieces. Operands are unchanged.
MoneyBreakdown operator+(const MoneyBreakdown& left, const MoneyBreakdown& right);
// New breakdown of `left` less `right`, piece by piece (no piece is broken up). Raises
// InvalidOperation "Subtraction would result in negative money value" when right's stored
// total exceeds left's, and "Cannot subtract {0} of {1} when only {2} available" when a
// denomination is short.
MoneyBreakdown operator-(const MoneyBreakdown& left, const MoneyBreakdown& right);

// The operators for operands that may be missing: ArgumentNullError with
// "Cannot add null MoneyBreakdown objects" / "Cannot subtract null MoneyBreakdown objects".
MoneyBreakdown Add(const MoneyBreakdown* left, const MoneyBreakdown* right);
MoneyBreakdown Subtract(const MoneyBreakdown* left, const MoneyBreakdown* right);
// Shared forms (found by argument-dependent lookup on std::shared_ptr<MoneyBreakdown>): a new
// shared breakdown, or the same errors for a null operand.
std::shared_ptr<MoneyBreakdown> operator+(const std::shared_ptr<const MoneyBreakdown>& left,
                                          const std::shared_ptr<const MoneyBreakdown>& right);
std::shared_ptr<MoneyBreakdown> operator-(const std::shared_ptr<const MoneyBreakdown>& left,
                                          const std::shared_ptr<const MoneyBreakdown>& right);

}  // namespace Money
