#include "calendar/MonthGenerator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Culture.h"

namespace Calendar {
using PaymentEvents::Type;

namespace {

// Only the first four bills of the library are ever placed.
constexpr std::size_t MAX_OBLIGATORY_EVENTS = 4;

int DayCount(const Month& month) {
    return static_cast<int>(month.Days.size());
}

}  // namespace

MonthGenerator::MonthGenerator(PaymentEvents::Event_Library library)
    : eventLibrary(std::move(library)) {}

MonthGenerator::MonthGenerator(PaymentEvents::Event_Library library, std::uint32_t seed)
    : eventLibrary(std::move(library)), random(seed) {}

Month MonthGenerator::GenerateMonth(int daysInMonth, const Day& lastDayOfPreviousMonth,
                                    int monthCount) {
    Month month;
    GenerateDaysWithNames(month, daysInMonth, lastDayOfPreviousMonth);
    // Copies taken before any event is placed, so both read NO_EVENT. A month without days
    // (a length of 0 or less) keeps the empty days.
    if (!month.Days.empty()) {
        month.FirstDay = month.Days.front();
        month.LastDay = month.Days.back();
    }
    AssignObligatoryEvents(month);
    AssignOptionalEvents(month);
    month.MonthCount = monthCount;
    return month;
}

Month MonthGenerator::GenerateMonth(int month, int year, const Day& lastDayOfPreviousMonth,
                                    int monthCount) {
    return GenerateMonth(Engine::DaysInMonth(year, month), lastDayOfPreviousMonth, monthCount);
}

void MonthGenerator::GenerateDaysWithNames(Month& month, int daysInMonth,
                                           const Day& lastDayOfPreviousMonth) const {
    // A name outside the table (an empty one, say) starts the month on Saturday.
    int start = 6;
    for (std::size_t k = 0; k < WEEKDAY_NAMES.size(); ++k) {
        if (WEEKDAY_NAMES[k] == lastDayOfPreviousMonth.Name) {
            start = static_cast<int>(k) + 1;
            break;
        }
    }
    const int count = std::max(daysInMonth, 0);
    month.Days.clear();
    month.Days.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        month.Days.push_back(
            Day{std::string(WEEKDAY_NAMES[static_cast<std::size_t>((start + i) % 7)]), i + 1,
                Type::NO_EVENT});
    }
}

void MonthGenerator::AssignObligatoryEvents(Month& month) {
    const auto& list = eventLibrary.ObligatoryEvents;
    if (list.empty())
        return;
    const std::size_t n = std::min(list.size(), MAX_OBLIGATORY_EVENTS);
    const int days = DayCount(month);
    // Single precision throughout, as the positions (3.75, 11.25, ...) are defined; the
    // rounding sends exact halves to the even neighbour (3.5 -> 4, 10.5 -> 10).
    const float spacing = static_cast<float>(days) / static_cast<float>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float half = spacing * 0.5f;
        const float offset = spacing * static_cast<float>(i);
        const float position = half + offset;
        const int centre = static_cast<int>(std::nearbyint(static_cast<double>(position)));
        const int jittered = centre + random.Next(-1, 2);
        const int target = std::max(0, std::min(jittered, days - 1));
        const int d = FindFreeDayNear(month, target);
        if (d != -1)
            month.Days[static_cast<std::size_t>(d)].PaymentEventType = list[i].Type;
    }
}

void MonthGenerator::AssignOptionalEvents(Month& month) {
    const auto& list = eventLibrary.OptionalEvents;
    if (list.empty())
        return;
    const int days = DayCount(month);
    if (days < 1)
        return;
    std::size_t placed = 0;
    int i = 0;
    while (i < days) {
        const int step = random.Next(2, 4);
        if (i + step >= days)
            break;
        const int d = FindFreeDayNear(month, i + step);
        // No free day left: only possible in months far shorter than the calendar makes, and
        // going back to the start of the month would never end.
        if (d == -1)
            break;
        month.Days[static_cast<std::size_t>(d)].PaymentEventType = list[placed % list.size()].Type;
        ++placed;
        i = d + 1;
    }
}

int MonthGenerator::FindFreeDayNear(const Month& month, int preferredDay) const {
    const int max = DayCount(month) - 2;
    // A month of one day has nothing but its last day, which is never given out.
    if (max < 0)
        return -1;
    const auto isFree = [&month](int index) {
        return month.Days[static_cast<std::size_t>(index)].PaymentEventType == Type::NO_EVENT;
    };
    const int p = std::clamp(preferredDay, 0, max);
    if (isFree(p))
        return p;
    if (max < 2)
        return -1;
    for (int k = 1; k <= max - 1; ++k) {
        const int lower = p - k;
        if (lower >= 1 && isFree(lower))
            return lower;
        const int upper = p + k;
        if (upper < max && isFree(upper))
            return upper;
    }
    return -1;
}

}  // namespace Calendar
