#pragma once
// The spending of one month, in cents; the month-end summary shows it in euros. Obligatory
// spending is not stored: it is what was spent beyond the optional part.
#include <cstdint>

#include "engine/core/Json.h"

class MonthEconomics {
public:
    MonthEconomics() = default;
    // A record holding these sums, as read from a save.
    MonthEconomics(std::int32_t amountSpent, std::int32_t optionalSpending)
        : AmountSpent(amountSpent), OptionalSpending(optionalSpending) {}

    // Adds `amount` cents to the month's spending, and to its optional part when isOptional.
    void AddSpenting(std::int32_t amount, bool isOptional);

    // Euros, for display.
    float GetAmountSpent() const;
    float GetOptionalSpending() const;
    float GetObligatorySpending() const;

    // The stored sums in cents, as saves keep them.
    std::int32_t AmountSpentInCents() const { return AmountSpent; }
    std::int32_t OptionalSpendingInCents() const { return OptionalSpending; }

    bool operator==(const MonthEconomics&) const = default;

private:
    std::int32_t AmountSpent = 0;
    std::int32_t OptionalSpending = 0;
};

// {"AmountSpent":cents,"OptionalSpending":cents}. Reading matches names without regard to case,
// missing members read 0, and a value of the wrong type (or no object) raises
// Engine::Json::ReadError.
Engine::Json::Value ToJson(const MonthEconomics& economics);
MonthEconomics MonthEconomicsFromJson(const Engine::Json::Value& value);
