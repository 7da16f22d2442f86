#pragma once
// Builds the calendar screen under a UI element: seven weekday headers (Monday first, passed
// through the dictionary and following language changes), a grid of 42 day cells in reading
// order, the marker that walks over them, the player's balance label and the calendar
// manager wired to all of them. Scene builders call it once; tests build the same screen.
//
// Object names: "WeekdayHeader0".."WeekdayHeader6", "Day0".."Day41" (each with "Number",
// "EventIcon" and "CurrentDayMark"), "CalendarMarker", "Balance", "CalendarManager".
#include "calendar_scene/CalendarManager.h"
#include "calendar_scene/CalendarView.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "payment_events/EventLibrary.h"
#include "player/WalletBalanceViewer.h"

namespace Calendar {

struct CalendarScreen {
    static constexpr int COLUMNS = 7;
    static constexpr int ROWS = 6;
    static constexpr int CELLS = COLUMNS * ROWS;

    CalendarManager* manager = nullptr;
    CalendarMarker* marker = nullptr;
    WalletBalanceViewer* balance = nullptr;
};

// `parent` is a UI element (on a canvas) whose rectangle the screen fills.
CalendarScreen BuildCalendarScreen(Engine::SceneObject& parent,
                                   PaymentEvents::Event_Library eventLibrary);

}  // namespace Calendar
