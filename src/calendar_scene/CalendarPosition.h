#pragma once
// Where the player stands in the calendar, for readers outside its loop (the save manager,
// analytics): the manager created last is registered as the source, and reads as absent once
// it is destroyed, so those readers fall back to their own defaults.
namespace Calendar {

class CalendarManager;

// Makes `manager` the calendar that CalendarPositionSource::Current() reports.
void RegisterCalendarPosition(CalendarManager& manager);

}  // namespace Calendar
