#pragma once
// Where the player stands in the calendar, for readers outside the calendar's loop: analytics
// reports the game month of a payment and the save manager stores the month and day. The
// calendar manager registers a reader here when it is created; the reader answers nothing
// while no live manager is registered (a destroyed manager counts as absent), so that the
// readers fall back to their own defaults.
//
//     CalendarPositionSource::Register([manager = Engine::Ref<CalendarManager>(this)]()
//             -> std::optional<CalendarPosition> {
//         if (!manager) return std::nullopt;
//         return CalendarPosition{manager->CurrentMonth(), manager->CurrentDayOfMonth()};
//     });
#include <cstdint>
#include <functional>
#include <optional>

#include "calendar/Month.h"

struct CalendarPosition {
    // The month being played; null while the calendar has none yet.
    const Calendar::Month* currentMonth = nullptr;
    // Index of the current day in currentMonth->Days, from 0.
    std::int32_t currentDayOfMonth = 0;
};

class CalendarPositionSource {
public:
    using Reader = std::function<std::optional<CalendarPosition>()>;

    CalendarPositionSource() = delete;

    // Replaces the registered reader (the calendar manager registered last wins).
    static void Register(Reader reader);
    static void Unregister();
    // The live calendar's position, or nothing when no reader is registered or it reports no
    // live manager. The month pointer is valid until the calendar changes its month.
    static std::optional<CalendarPosition> Current();
};
