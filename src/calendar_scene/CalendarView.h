#pragma once
// The calendar screen's parts: one DayContainer per grid cell (day number, event icon in the
// event's colour, one of four looks) and the CalendarMarker that jumps or glides from cell to
// cell. The calendar manager drives both; they hold no game logic of their own beyond the
// cell's click action, which starts the day's event.
#include <string>
#include <vector>

#include "calendar/Month.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "payment_events/PaymentEvent.h"

namespace Calendar {

class DayContainer : public Engine::Cloneable<DayContainer> {
public:
    // Tints of the cell's background. Active and current days share a tint; the current day
    // is told apart by its mark (currentDayImageGO).
    static inline Engine::Color passedDayColor{0.3f, 0.3f, 0.3f, 1.0f};
    static inline Engine::Color activeDayColor{1.0f, 1.0f, 1.0f, 1.0f};
    static inline Engine::Color currentDayColor{1.0f, 1.0f, 1.0f, 1.0f};

    // --- Set in the scene ---
    Engine::Ref<Engine::UI::Image> backgroundImage;
    Engine::Ref<Engine::UI::Image> eventIcon;
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::Text> text;
    Engine::Ref<Engine::SceneObject> currentDayImageGO;

    // Fills the cell with a day of the month and the event looked up for its kind: number
    // shown, click action and icon set, background white, no current-day mark.
    void SetDay(const Day& day, const PaymentEvents::PaymentEvent& paymentEvent);

    void SetAsCurrentDay();
    // Number and icon stay visible; the button cannot be pressed.
    void DayPassed();
    // Icon, number and mark hidden; the button cannot be pressed.
    void DayOutOfMonth();

    // Runs the cell's click action as a press would, also when the button cannot be pressed
    // now (the event popup's "Start" uses it).
    void StartEvent();

    // Fixes the price of the day's payment before the player chooses, so that the event's
    // popup can name it and the payment charges the same (a randomised cost is drawn here,
    // not when the payment starts). Nothing for a day without event.
    void FixPrice(std::int32_t costInCents);

    // The picture the event icon shows now (an art id; empty for none).
    std::string GetEventIcon() const;

    // True once the day's event has been started from this cell since it was last filled.
    bool HasStartedEvent() const { return eventStarted; }

private:
    void SetButton(const PaymentEvents::PaymentEvent& paymentEvent);
    // The click action of a day with an event: starts it once per filling of the cell. A
    // second press while its payment runs (the camera still travelling, the payment screen
    // up, or the way back to the calendar) would start a second payment of the same day.
    void RunDayAction(const PaymentEvents::PaymentEvent& paymentEvent);

    bool eventStarted = false;
    PaymentEvents::PaymentEvent dayEvent;
};

class CalendarMarker : public Engine::Cloneable<CalendarMarker> {
public:
    // Seconds of one step from a cell to the next.
    static constexpr float LERP_DURATION = 0.5f;

    // Puts the marker at the world position at once.
    void Move(Engine::Vector3 target);
    // Glides to each position in list order, LERP_DURATION each; an empty list ends at once.
    Engine::Task<> MoveMarkerAsync(std::vector<Engine::Vector3> calendarDays);

private:
    Engine::Task<> MoveAsync(Engine::Vector3 target);
};

}  // namespace Calendar
