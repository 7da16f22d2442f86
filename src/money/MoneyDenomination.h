#pragma once
// One kind of euro note or coin. A small immutable value: copied freely, equal when all three
// fields are equal (the wallet and the drop zone key maps by it), ordered by value alone with
// the higher value first.
#include <cstddef>
#include <functional>
#include <string>

namespace Money {

class MoneyDenomination {
public:
    // An empty record (0 cents, no name, a note) so that scene data and containers can hold one
    // before it is filled.
    MoneyDenomination() = default;
    MoneyDenomination(int valueInCents, std::string name, bool isCoin);

    int ValueInCents() const { return valueInCents; }
    const std::string& Name() const { return name; }
    bool IsCoin() const { return isCoin; }
    float ValueInEuros() const { return static_cast<float>(valueInCents) / 100.0f; }

    // Negative when this denomination is worth more than `other`, positive when less, 0 when
    // the values are equal (names and kinds are not compared).
    int CompareTo(const MoneyDenomination& other) const;

    // "50¢" for a coin below one euro, "€2", "€500" (no decimals, current culture) otherwise.
    std::string ToString() const;

    // Field-wise: value, name and kind.
    bool operator==(const MoneyDenomination& other) const = default;

private:
    int valueInCents = 0;
    std::string name;
    bool isCoin = false;
};

}  // namespace Money

template <>
struct std::hash<Money::MoneyDenomination> {
    std::size_t operator()(const Money::MoneyDenomination& d) const noexcept {
        std::size_t h = std::hash<int>{}(d.ValueInCents());
        h ^= std::hash<std::string>{}(d.Name()) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= std::hash<bool>{}(d.IsCoin()) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};
