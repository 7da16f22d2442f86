#pragma once
// Builds one month of the calendar: names the days so that the weekdays run on from the
// previous month, spreads the bills evenly with a jitter of a day, then places an optional
// event every two or three days. Day 1 and the last day stay free: the calendar uses them for
// the salary and the month summary.
#include <array>
#include <cstdint>
#include <string_view>

#include "calendar/Month.h"
#include "engine/core/Random.h"
#include "payment_events/EventLibrary.h"

namespace Calendar {

// Index 0 to 6; a month's days follow this table cyclically.
inline constexpr std::array<std::string_view, 7> WEEKDAY_NAMES = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
};

class MonthGenerator {
public:
    // The generator's own random source gets a fresh seed; the calendar makes a new generator
    // for every month, so each month is drawn from a new seed.
    explicit MonthGenerator(PaymentEvents::Event_Library library);
    // A fixed seed, for reproducible months.
    MonthGenerator(PaymentEvents::Event_Library library, std::uint32_t seed);

    Month GenerateMonth(int daysInMonth, const Day& lastDayOfPreviousMonth, int monthCount);
    // The same for the Gregorian length of `month` (1 to 12) of `year`, leap years counted.
    Month GenerateMonth(int month, int year, const Day& lastDayOfPreviousMonth, int monthCount);

    // The steps of GenerateMonth in the order it runs them, open so that each can be checked
    // on its own. Obligatory draws all come before the first optional draw.
    void GenerateDaysWithNames(Month& month, int daysInMonth,
                               const Day& lastDayOfPreviousMonth) const;
    void AssignObligatoryEvents(Month& month);
    void AssignOptionalEvents(Month& month);
    // The free day nearest to `preferredDay` (the earlier one at equal distance), or -1. The
    // last day is never returned, nor is day 0 unless it is the preferred day itself.
    int FindFreeDayNear(const Month& month, int preferredDay) const;

    const PaymentEvents::Event_Library& EventLibrary() const { return eventLibrary; }

private:
    PaymentEvents::Event_Library eventLibrary;
    Engine::SeededGenerator random;
};

}  // namespace Calendar
