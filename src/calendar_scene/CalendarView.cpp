/*
 * Fills and repaints the calendar's cells and moves the marker between them. SetDay gives a cell
 * its number, event and click action; the looks applied later leave the stored event and its
 * listener alone. A press and StartEvent both reach RunDayAction through the button's listener, so
 * the same once-per-filling check covers both. A scene reference that is not set is skipped.
 */
#include "calendar_scene/CalendarView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "calendar_scene/CalendarLinks.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"

namespace Calendar {

namespace {
void SetObjectActive(Engine::Component* component, bool active) {
    if (component != nullptr)
        component->gameObject().SetActive(active);
}
}  // namespace

void DayContainer::SetDay(const Day& day, const PaymentEvents::PaymentEvent& paymentEvent) {
    if (auto* label = text.Get()) {
        label->gameObject().SetActive(true);
        label->text = std::to_string(day.DayOfTheMonth);
    }
    SetButton(paymentEvent);
    if (auto* background = backgroundImage.Get()) {
        background->color = Engine::Color::White();
        background->color = activeDayColor;
    }
    if (auto* mark = currentDayImageGO.Get())
        mark->SetActive(false);
}

void DayContainer::SetButton(const PaymentEvents::PaymentEvent& paymentEvent) {
    // A new filling: the day's event has not been started from this cell yet.
    eventStarted = false;
    // The cell keeps its own copy, so FixPrice can change the price without touching the caller's
    // event.
    dayEvent = paymentEvent;
    auto* cellButton = button.Get();
    // The old action always goes. A day without event that kept the action of an earlier
    // month's event would start that stale payment when pressed as the current day (the
    // first or last day of a month).
    if (cellButton != nullptr)
        cellButton->onClick.RemoveAllListeners();

    // A day without event returns with no listener added, so it starts nothing even after
    // SetAsCurrentDay enables its button.
    if (paymentEvent.Type == PaymentEvents::Type::NO_EVENT) {
        if (cellButton != nullptr)
            cellButton->interactable = false;
        SetObjectActive(eventIcon.Get(), false);
        return;
    }

    // Adding the action does not enable the button; SetAsCurrentDay does that.
    if (cellButton != nullptr) {
        Engine::Ref<DayContainer> self(this);
        // The event is read when the press comes, not when the listener is added, so a price fixed
        // in between is the one passed on.
        cellButton->onClick.AddListener([self] {
            if (self)
                self->RunDayAction(self->dayEvent);
        });
    }
    if (auto* icon = eventIcon.Get()) {
        icon->sprite = paymentEvent.CalendarIcon;
        icon->color = Engine::Color(paymentEvent.IconColor.r, paymentEvent.IconColor.g,
                                    paymentEvent.IconColor.b, paymentEvent.IconColor.a);
        icon->gameObject().SetActive(true);
        icon->preserveAspect = true;
    }
}

// Call it after SetDay, which overwrites the stored event, and before the event is started.
void DayContainer::FixPrice(std::int32_t costInCents) {
    if (dayEvent.Type == PaymentEvents::Type::NO_EVENT)
        return;
    dayEvent.AverageCostInCents = costInCents;
    dayEvent.IsCostRandomized = false;
}

void DayContainer::RunDayAction(const PaymentEvents::PaymentEvent& paymentEvent) {
    if (eventStarted) {
        Engine::LogInfo("The event of this day has already been started.");
        return;
    }
    // Set before the call below, so a press arriving while the event is being started is already
    // refused.
    eventStarted = true;
    // The grocery order is started without the event, so a price fixed on this cell does not
    // travel with that call.
    if (paymentEvent.Type == PaymentEvents::Type::SHOPPING_EVENT)
        CalendarLinks::StartGroceryOrder();
    else
        CalendarLinks::StartPaymentEvent(paymentEvent);
}

// Marks this cell alone; the cell that was current before keeps its mark until its own look is
// changed.
void DayContainer::SetAsCurrentDay() {
    if (auto* cellButton = button.Get())
        cellButton->interactable = true;
    if (auto* background = backgroundImage.Get())
        background->color = currentDayColor;
    if (auto* mark = currentDayImageGO.Get())
        mark->SetActive(true);
}

void DayContainer::DayPassed() {
    if (auto* background = backgroundImage.Get())
        background->color = passedDayColor;
    if (auto* cellButton = button.Get())
        cellButton->interactable = false;
    if (auto* mark = currentDayImageGO.Get())
        mark->SetActive(false);
}

void DayContainer::DayOutOfMonth() {
    if (auto* background = backgroundImage.Get())
        background->color = passedDayColor;
    if (auto* cellButton = button.Get())
        cellButton->interactable = false;
    // Number and icon are hidden, not cleared; the next SetDay shows the number again, and the
    // icon if the day has an event.
    SetObjectActive(eventIcon.Get(), false);
    SetObjectActive(text.Get(), false);
    if (auto* mark = currentDayImageGO.Get())
        mark->SetActive(false);
}

void DayContainer::StartEvent() {
    if (auto* cellButton = button.Get())
        cellButton->onClick.Invoke();
}

std::string DayContainer::GetEventIcon() const {
    auto* icon = eventIcon.Get();
    return icon != nullptr ? icon->sprite : std::string();
}

void CalendarMarker::Move(Engine::Vector3 target) {
    transform().SetPosition(target);
}

Engine::Task<> CalendarMarker::MoveMarkerAsync(std::vector<Engine::Vector3> calendarDays) {
    for (const Engine::Vector3& position : calendarDays) co_await MoveAsync(position);
}

Engine::Task<> CalendarMarker::MoveAsync(Engine::Vector3 target) {
    Engine::Ref<CalendarMarker> self(this);
    const Engine::Vector3 start = transform().GetPosition();
    float elapsed = 0.0f;
    // The position is set before each wait, so at least one frame passes. With frames of 0.25 s
    // the marker is drawn at 0 and at half the way, then the loop ends at 0.5 s.
    do {
        const float t = std::clamp(elapsed / LERP_DURATION, 0.0f, 1.0f);
        transform().SetPosition(start + (target - start) * t);
        elapsed += Engine::Time::DeltaTime();
        co_await Engine::NextFrame();
        // The marker went with its scene: nothing is left to move.
        if (!self)
            co_return;
    } while (elapsed < LERP_DURATION);
    // The last step of the loop stops short of the end, so the exact target is set here.
    transform().SetPosition(target);
}

}  // namespace Calendar
