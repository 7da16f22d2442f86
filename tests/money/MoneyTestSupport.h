#pragma once
// Small builders for the money tests: denominations by value, breakdowns from (value, count)
// pairs, and a scoped culture switch that always restores "en-US".
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Culture.h"
#include "money/EuroDenominations.h"
#include "money/MoneyBreakdown.h"

namespace MoneyTest {

inline const Money::MoneyDenomination& D(int valueInCents) {
    for (const auto& d : Money::EuroDenominations::All()) {
        if (d.ValueInCents() == valueInCents)
            return d;
    }
    throw std::invalid_argument("no euro denomination of " + std::to_string(valueInCents));
}

inline Money::MoneyBreakdown Make(std::initializer_list<std::pair<int, int>> valueCounts) {
    Money::MoneyBreakdown b(0);
    for (auto [value, count] : valueCounts) b.AddDenomination(D(value), count);
    return b;
}

// (value, count) of each entry, in order: compact to compare against.
inline std::vector<std::pair<int, int>> Entries(const Money::MoneyBreakdown& b) {
    std::vector<std::pair<int, int>> out;
    for (const auto& e : b.Breakdown()) out.emplace_back(e.denomination.ValueInCents(), e.count);
    return out;
}

class ScopedCulture {
public:
    explicit ScopedCulture(std::string_view name) { Engine::Culture::SetCurrent(name); }
    ~ScopedCulture() { Engine::Culture::SetCurrent("en-US"); }
    ScopedCulture(const ScopedCulture&) = delete;
    ScopedCulture& operator=(const ScopedCulture&) = delete;
};

}  // namespace MoneyTest
