/*
 * Keeps cash as entries of a denomination and a count, and combines such lists. AddDenomination
 * and RemoveDenomination edit the entries in place and move the stored total by the same value,
 * while the total properties recompute it from the entries and overwrite it. The operators use a
 * working list: ItemsOf merges the left operand, the right one is added or taken off, and
 * FromItems builds the sorted result. The pointer and shared_ptr forms check for null and then use
 * those operators. Sums of counts and values go through the wrapping helpers.
 */
#include "money/MoneyBreakdown.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Culture.h"
#include "money/Wrapping.h"

namespace Money {
namespace {

// The working map of the operators: one item per value, in first-seen order. Breakdowns hold
// at most 15 values, so a linear search beats any hashed map here.
struct ValueItem {
    MoneyDenomination denomination;
    int count;
};

// The returned pointer leads into `items` and is good only until an item is next added or erased.
ValueItem* FindValue(std::vector<ValueItem>& items, int valueInCents) {
    for (auto& item : items) {
        if (item.denomination.ValueInCents() == valueInCents)
            return &item;
    }
    return nullptr;
}

// `reserve` is only capacity: operator+ asks for room for both operands, so its later additions
// need no reallocation.
std::vector<ValueItem> ItemsOf(const MoneyBreakdown& breakdown, size_t reserve) {
    std::vector<ValueItem> items;
    items.reserve(reserve);
    for (const auto& entry : breakdown.Breakdown()) {
        // A prepared breakdown may list a value twice; the first record is kept.
        if (ValueItem* item = FindValue(items, entry.denomination.ValueInCents())) {
            // Two entries of 500 with counts 1 and 2 become one item with count 3.
            item->count = Detail::WrapAdd(item->count, entry.count);
        } else {
            items.push_back({entry.denomination, entry.count});
        }
    }
    return items;
}

// AddDenomination sorts the items, drops those with a count below 1 and builds the total up from
// 0. The result's stored total therefore fits its entries, whatever totals the operands had
// stored.
MoneyBreakdown FromItems(const std::vector<ValueItem>& items) {
    MoneyBreakdown result(0);
    for (const auto& item : items) result.AddDenomination(item.denomination, item.count);
    return result;
}

std::string Euros(float euros) {
    return Engine::Culture::Current().FormatFixed(euros, 2);
}

}  // namespace

MoneyBreakdown::MoneyBreakdown(int totalValueInCents) : totalValueInCents(totalValueInCents) {}

MoneyBreakdown::MoneyBreakdown(std::vector<DenominationCount> entries, int totalValueInCents)
    : breakdown(std::move(entries)), totalValueInCents(totalValueInCents) {}

MoneyBreakdown MoneyBreakdown::CopyOf(const MoneyBreakdown* other) {
    if (other == nullptr)
        throw ArgumentNullError::ForParameter("other");
    return *other;
}

// A const read that still writes: afterwards IsValid, == and the overall check of operator- see
// the new total. A breakdown made with a total of 500 and no entries holds 500 until this runs,
// then 0.
int MoneyBreakdown::TotalValueInCents() const {
    int total = 0;
    for (const auto& entry : breakdown) total = Detail::WrapAdd(total, entry.TotalValue());
    totalValueInCents = total;
    return total;
}

float MoneyBreakdown::TotalValueInEuros() const {
    return static_cast<float>(TotalValueInCents()) / 100.0f;
}

int MoneyBreakdown::TotalItems() const {
    int items = 0;
    for (const auto& entry : breakdown) items = Detail::WrapAdd(items, entry.count);
    return items;
}

void MoneyBreakdown::AddDenomination(const MoneyDenomination& denomination, int count) {
    // Keeps entries with a count of zero or less out of the list.
    if (count <= 0)
        return;
    // Read before the list changes, because `denomination` may refer to a record inside this
    // breakdown, which the sort below can move. Entries are matched by value alone, not by name.
    const int value = denomination.ValueInCents();
    auto it = std::find_if(breakdown.begin(), breakdown.end(), [value](const auto& entry) {
        return entry.denomination.ValueInCents() == value;
    });
    if (it != breakdown.end()) {
        it->count = Detail::WrapAdd(it->count, count);
    } else {
        breakdown.emplace_back(denomination, count);
    }
    // Stable insertion sort: the list is sorted but for the one appended entry (or, for a
    // prepared list, close to sorted), and this allocates nothing.
    for (size_t i = 1; i < breakdown.size(); ++i) {
        // The strict comparison leaves equal values in their order. Adding 1000 to [500, 2000]
        // appends it, swaps it once with 2000 and stops at 500.
        for (size_t j = i; j > 0 && breakdown[j - 1].denomination.ValueInCents() >
                                        breakdown[j].denomination.ValueInCents();
             --j) {
            std::swap(breakdown[j - 1], breakdown[j]);
        }
    }
    // Moves the stored total by the added value without recomputing it, so a prepared total that
    // differed from its entries still differs by the same amount.
    totalValueInCents = Detail::WrapAdd(totalValueInCents, Detail::WrapMul(count, value));
}

void MoneyBreakdown::RemoveDenomination(const MoneyDenomination& denomination, int count) {
    // Read up front because `denomination` may be the record of the very entry erased below, and
    // the value is still needed for the total.
    const int value = denomination.ValueInCents();
    auto it = std::find_if(breakdown.begin(), breakdown.end(), [value](const auto& entry) {
        return entry.denomination.ValueInCents() == value;
    });
    if (it == breakdown.end())
        return;
    // All or nothing: with 2 pieces held, removing 3 changes neither the entries nor the total.
    // The caller gets no sign of it; GetCount beforehand tells.
    if (it->count < count)
        return;
    it->count = Detail::WrapSub(it->count, count);
    // An entry must not stay with a count of 0. Erasing keeps the others in order, so no new sort
    // is needed.
    if (it->count == 0)
        breakdown.erase(it);
    totalValueInCents = Detail::WrapSub(totalValueInCents, Detail::WrapMul(count, value));
}

int MoneyBreakdown::GetCount(const MoneyDenomination& denomination) const {
    for (const auto& entry : breakdown) {
        if (entry.denomination.ValueInCents() == denomination.ValueInCents())
            return entry.count;
    }
    return 0;
}

std::vector<const DenominationCount*> MoneyBreakdown::GetBills() const {
    std::vector<const DenominationCount*> bills;
    for (const auto& entry : breakdown) {
        if (!entry.denomination.IsCoin())
            bills.push_back(&entry);
    }
    return bills;
}

std::vector<const DenominationCount*> MoneyBreakdown::GetCoins() const {
    std::vector<const DenominationCount*> coins;
    for (const auto& entry : breakdown) {
        if (entry.denomination.IsCoin())
            coins.push_back(&entry);
    }
    return coins;
}

// Adds up the entries itself, since TotalValueInCents would overwrite the stored total and the
// comparison could then never fail.
bool MoneyBreakdown::IsValid() const {
    int sum = 0;
    for (const auto& entry : breakdown) sum = Detail::WrapAdd(sum, entry.TotalValue());
    return totalValueInCents == sum;
}

void MoneyBreakdown::Clear() {
    breakdown.clear();
    totalValueInCents = 0;
}

std::string MoneyBreakdown::GetFormattedString(bool separateBillsAndCoins) const {
    // With no entries the recomputed total is 0 whatever was stored, hence always 0.00.
    if (breakdown.empty())
        return "No breakdown for €" + Euros(TotalValueInEuros());

    std::string text =
        fmt::format("Breakdown for €{} ({} items):\n", Euros(TotalValueInEuros()), TotalItems());
    auto line = [&text](const DenominationCount& entry) {
        text += fmt::format("  {}x {}\n", entry.count, entry.denomination.Name());
    };
    // Grouping changes the order as well: entries ascend by value, so 50¢ comes before €20 in the
    // plain list, while the grouped one puts the €20 under "Bills:" first. A group without entries
    // gets no heading.
    if (separateBillsAndCoins) {
        auto bills = GetBills();
        auto coins = GetCoins();
        if (!bills.empty()) {
            text += "Bills:\n";
            for (const auto* entry : bills) line(*entry);
        }
        if (!coins.empty()) {
            text += "Coins:\n";
            for (const auto* entry : coins) line(*entry);
        }
    } else {
        for (const auto& entry : breakdown) line(entry);
    }
    // Takes off the line break that the last entry leaves behind.
    auto end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Two €5 notes plus one €5 and one €20 note give counts of 3 and 1. Items can be appended in any
// order, as FromItems sorts them.
MoneyBreakdown operator+(const MoneyBreakdown& left, const MoneyBreakdown& right) {
    auto items = ItemsOf(left, left.Breakdown().size() + right.Breakdown().size());
    for (const auto& entry : right.Breakdown()) {
        if (ValueItem* item = FindValue(items, entry.denomination.ValueInCents())) {
            // The left operand's record is kept for a value both hold.
            item->count = Detail::WrapAdd(item->count, entry.count);
        } else {
            items.push_back({entry.denomination, entry.count});
        }
    }
    return FromItems(items);
}

// Passing the overall check is not enough: one €10 note less one €5 note would leave 500 cents,
// yet it raises in the loop because no €5 note is held. `left` stays untouched, as only the
// working list is changed.
MoneyBreakdown operator-(const MoneyBreakdown& left, const MoneyBreakdown& right) {
    // The overall check uses the stored totals and comes before any single denomination.
    if (Detail::WrapSub(left.StoredTotalInCents(), right.StoredTotalInCents()) < 0)
        throw InvalidOperation("Subtraction would result in negative money value");

    auto items = ItemsOf(left, left.Breakdown().size());
    for (const auto& entry : right.Breakdown()) {
        const int value = entry.denomination.ValueInCents();
        // Looked up afresh for each entry, since the erase or append of an earlier round may have
        // moved the items.
        ValueItem* item = FindValue(items, value);
        const int available = item ? item->count : 0;
        if (available > entry.count) {
            // Only a prepared right operand with a negative count can get here without an item.
            if (item) {
                item->count = Detail::WrapSub(available, entry.count);
            } else {
                items.push_back({entry.denomination, Detail::WrapSub(0, entry.count)});
            }
        } else if (available == entry.count) {
            // There is no item when the right entry has a count of 0 for a value the left does not
            // hold; then nothing needs erasing.
            if (item)
                items.erase(items.begin() + (item - items.data()));
        } else {
            throw InvalidOperation(fmt::format("Cannot subtract {} of {} when only {} available",
                                               entry.count, entry.denomination.Name(), available));
        }
    }
    return FromItems(items);
}

// Both pointers are tested before either is dereferenced, so the error is the same whichever
// operand is null.
MoneyBreakdown Add(const MoneyBreakdown* left, const MoneyBreakdown* right) {
    if (left == nullptr || right == nullptr)
        throw ArgumentNullError("Cannot add null MoneyBreakdown objects");
    return *left + *right;
}

MoneyBreakdown Subtract(const MoneyBreakdown* left, const MoneyBreakdown* right) {
    if (left == nullptr || right == nullptr)
        throw ArgumentNullError("Cannot subtract null MoneyBreakdown objects");
    return *left - *right;
}

// An empty shared_ptr yields a null pointer here, so Add raises before a result is allocated.
std::shared_ptr<MoneyBreakdown> operator+(const std::shared_ptr<const MoneyBreakdown>& left,
                                          const std::shared_ptr<const MoneyBreakdown>& right) {
    return std::make_shared<MoneyBreakdown>(Add(left.get(), right.get()));
}

std::shared_ptr<MoneyBreakdown> operator-(const std::shared_ptr<const MoneyBreakdown>& left,
                                          const std::shared_ptr<const MoneyBreakdown>& right) {
    return std::make_shared<MoneyBreakdown>(Subtract(left.get(), right.get()));
}

}  // namespace Money
