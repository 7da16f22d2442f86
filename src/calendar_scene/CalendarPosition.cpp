/*
 * Registers a callback that looks the manager up afresh at each read, so a reader gets no position
 * once it is gone.
 */
#include "calendar_scene/CalendarPosition.h"

#include <optional>

#include "calendar_scene/CalendarManager.h"
#include "rest/CalendarPositionSource.h"

namespace Calendar {

void RegisterCalendarPosition(CalendarManager& manager) {
    // The month is handed out as a pointer into the manager, not a copy.
    CalendarPositionSource::Register(
        [self = Engine::Ref<CalendarManager>(manager)]() -> std::optional<CalendarPosition> {
            if (!self)
                return std::nullopt;
            // Before its first frame the manager has no month yet.
            return CalendarPosition{self->HasMonth() ? &self->CurrentMonth() : nullptr,
                                    self->CurrentDayOfMonth()};
        });
}

}  // namespace Calendar
