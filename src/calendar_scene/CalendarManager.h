#pragma once
// The game's main loop, day by day. At a month's start it generates and shows the month,
// pays the salary as a random mix of notes and coins and shows the month-start message; then,
// each time the player is ready, the marker glides over the empty days to the next day with
// an event and the event popup offers to start it (or, for an optional event, to skip it).
// When the payment closes, the camera returns to the calendar and the marker moves on; on the
// last day the month summary is shown, and its "Continue" makes the next month.
//
// States: month start -> moving -> at event -> paying -> returning -> moving ... -> month end
// -> month start. A restored game enters "moving" from its saved day, which counts as done.
#include <functional>
#include <cstdint>
#include <optional>
#include <vector>

#include "calendar/Month.h"
#include "calendar/MonthGenerator.h"
#include "calendar_scene/CalendarView.h"
#include "engine/scene/Component.h"
#include "payment_events/EventLibrary.h"
#include "player/Save.h"

namespace Calendar {

class CalendarManager : public Engine::Cloneable<CalendarManager> {
public:
    // Opens the player's progress over the game and runs the step given once it is closed;
    // set by the scene that has a progress view. Unset: the month summary offers none.
    static inline std::function<void(std::function<void()> closed)> showProgress;
    // Days of the first month, and the name of the day taken to come before it (so that the
    // game begins on a Monday).
    static constexpr int FIRST_MONTH_DAYS = 31;
    static constexpr const char* DAY_BEFORE_FIRST_MONTH = "Sunday";

    // --- Set in the scene ---
    PaymentEvents::Event_Library eventLibrary;
    // The grid cells in reading order, each row starting on Monday; at least 37.
    std::vector<Engine::Ref<DayContainer>> dayContainers;
    Engine::Ref<CalendarMarker> calendarMarker;

    // The manager created last; absent once it is destroyed. No look-up in the scenes.
    static CalendarManager* Instance() { return instance.Get(); }

    // The month being played and the index of the current day in its Days, from 0.
    const Month& CurrentMonth() const { return currentMonth; }
    std::int32_t CurrentDayOfMonth() const { return currentDayOfMonth; }
    // False until the first month is generated or restored.
    bool HasMonth() const { return hasMonth; }
    bool IsMarkerMoving() const { return isMarkerMoving; }

    // Restores a saved month and day: the month shown, days up to the saved one passed, the
    // marker on it, the month's spending back in the player. No popup is shown.
    void LoadSavedMonth(const Save& saveData);

    // The weekday of each grid column, Monday first; the screen's headers show the same.
    static constexpr const char* WEEKDAY_COLUMNS[7] = {
        "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // The grid column of a weekday, Monday 0 to Sunday 6; 0 for any other name.
    static int GetContainerIndexForDayName(const std::string& dayName);

protected:
    void Awake() override;
    void Start() override;
    // While the marker rests it stays on its cell: the cells move when the screen's size
    // changes (and take their places only once the canvas is laid out on the first frame).
    void LateUpdate() override;

private:
    Engine::Task<> FirstFrame();
    void OnEventEnd();
    Engine::Task<> ReturnToCalendar();
    void GenerateNewMonth();
    void OnMonthStart();
    void GiveSalary();
    void OnMonthEnd();
    void SetMarkerAtStart();
    void ShowMonth(const Month& month);
    static bool IsSaveValid();
    void SetMarkerToCurrentDay();
    void UpdateAllDayStates();
    Engine::Task<> ProgressToNextEvent();
    void UpdateDayStates();
    void ShowEventPopup(const PaymentEvents::PaymentEvent& paymentEvent,
                        int currentDayContainerIndex);

    // Starts the move on from the day a popup was shown for. A popup's button can still be
    // pressed while the popup closes, so a second press could otherwise arrive after the
    // first move has ended and carry the marker past the next event unseen.
    void ProgressFrom(std::int32_t monthCountShown, std::int32_t dayShown);
    DayContainer* ContainerAt(int index) const;
    // Puts the marker on a cell at once and keeps it there until it moves again.
    void PlaceMarkerOn(int cellIndex);
    // The world position of a cell with the screen's layout brought up to date.
    static Engine::Vector3 CellPosition(const DayContainer& cell);
    int FirstColumn() const;
    bool IsCurrentDayValid() const;

    static inline Engine::Ref<CalendarManager> instance;

    std::optional<MonthGenerator> monthGenerator;
    Month currentMonth;
    bool hasMonth = false;
    std::int32_t currentDayOfMonth = 0;
    bool isMarkerMoving = false;
    // The cell the resting marker sits on; -1 while it sits on none.
    int markerCellIndex = -1;
    bool isFirstMonth = true;
    std::int32_t monthCount = 0;
};

}  // namespace Calendar
