#pragma once
// The kinds of event a day or a minigame can be. The numbers are stored in saves and sent
// in analytics, and the names are sent spelled exactly so.
#include <cstdint>
#include <string>

namespace PaymentEvents {

enum class Type : std::int32_t {
    COUNT_MONEY_MINIGAME = 0,
    PAY_MINIGAME = 1,
    COUNT_CHANGE_MINIGAME = 2,
    PAY_ELECTRICITY = 3,
    PAY_WATER = 4,
    PAY_INTERNET = 5,
    PAY_RENT = 6,
    DINNER_EVENT = 7,
    FOOD_ORDER_EVENT = 8,
    SHOPPING_EVENT = 9,
    TRAVEL_EVENT = 10,
    NO_EVENT = 11,
};

// The name of a kind ("PAY_RENT"); a number without a name gives its decimal digits.
inline std::string TypeName(Type type) {
    static const char* const names[] = {
        "COUNT_MONEY_MINIGAME",
        "PAY_MINIGAME",
        "COUNT_CHANGE_MINIGAME",
        "PAY_ELECTRICITY",
        "PAY_WATER",
        "PAY_INTERNET",
        "PAY_RENT",
        "DINNER_EVENT",
        "FOOD_ORDER_EVENT",
        "SHOPPING_EVENT",
        "TRAVEL_EVENT",
        "NO_EVENT",
    };
    auto v = static_cast<std::int32_t>(type);
    if (v >= 0 && v <= 11)
        return names[v];
    return std::to_string(v);
}

// Dinner, food order, shopping and travel: booked as optional spending whatever the event's
// own flag says.
inline bool IsOptionalKind(Type type) {
    auto v = static_cast<std::int32_t>(type);
    return v >= 7 && v <= 10;
}

}  // namespace PaymentEvents
