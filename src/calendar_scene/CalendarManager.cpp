/*
 * Runs the game month by month: the marker walks to the next day with an event, a popup offers it,
 * and the walk goes on when the payment closes or the player skips. On the last day the summary
 * opens, and its button generates the next month, whose salary message starts the marker again.
 * The shared state is currentMonth and currentDayOfMonth, an index into its days from 0. Popup
 * callbacks that advance the calendar hold the manager weakly and remember the month, or month and
 * day, they were made for, so a late press does nothing.
 */
#include "calendar_scene/CalendarManager.h"

#include <memory>
#include <string>
#include <utility>

#include "achievements/AchievementManager.h"
#include "calendar_scene/CalendarLinks.h"
#include "calendar_scene/CalendarPosition.h"
#include "calendar_scene/MonthAdvice.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "localisation/LocalisationManager.h"
#include "money/MoneyManager.h"
#include "payment_flow/PaymentEventManager.h"
#include "payment_flow/PaymentExplanation.h"
#include "player/Player.h"
#include "popup/PopupManager.h"
#include "save/SaveManager.h"

namespace Calendar {

using Corvex::Localisation::LocalisationManager;

void CalendarManager::Awake() {
    instance = this;
    RegisterCalendarPosition(*this);
    // The listener outlives nothing it points at: it holds the manager weakly.
    Engine::Ref<CalendarManager> self(this);
    // The payment manager must have its instance by now, as listening is not tried again later;
    // without it the end of a payment does not move the calendar on.
    if (!CalendarLinks::ListenForPaymentEnd([self] {
            if (self)
                self->OnEventEnd();
        }))
        Engine::LogWarning("CalendarManager: no payment event manager to listen to.");
}

void CalendarManager::Start() {
    StartTask(FirstFrame());
}

// Keeps a resting marker on its cell when the layout shifts the grid. During a walk the marker's
// own movement sets the position, and a negative index means that no cell is held.
void CalendarManager::LateUpdate() {
    if (isMarkerMoving || markerCellIndex < 0)
        return;
    auto* marker = calendarMarker.Get();
    DayContainer* cell = ContainerAt(markerCellIndex);
    if (marker != nullptr && cell != nullptr)
        marker->Move(cell->transform().GetPosition());
}

// An index without a cell changes nothing. The index is stored even when there is no marker.
void CalendarManager::PlaceMarkerOn(int cellIndex) {
    DayContainer* cell = ContainerAt(cellIndex);
    if (cell == nullptr)
        return;
    markerCellIndex = cellIndex;
    if (auto* marker = calendarMarker.Get())
        marker->Move(CellPosition(*cell));
}

// The canvases are updated first, because cells filled or switched on in this frame may not have
// been laid out yet and would give an old position.
Engine::Vector3 CalendarManager::CellPosition(const DayContainer& cell) {
    Engine::UI::Canvas::ForceUpdateCanvases();
    return cell.transform().GetPosition();
}

// The month is filled in before the transition, so the calendar already shows its days when the
// camera arrives.
Engine::Task<> CalendarManager::FirstFrame() {
    bool loaded = false;
    if (IsSaveValid()) {
        LoadSavedMonth(*SaveManager::Save);
        loaded = true;
    } else {
        GenerateNewMonth();
    }
    co_await CalendarLinks::TransitionToCalendar();
    // A new game waits instead for the "Continue" of the month-start message.
    if (loaded)
        StartTask(ProgressToNextEvent());
}

// FirstFrame dereferences the save, and LoadSavedMonth its month, relying on this check.
bool CalendarManager::IsSaveValid() {
    return SaveManager::Save && SaveManager::Save->Month.has_value();
}

void CalendarManager::OnEventEnd() {
    StartTask(ReturnToCalendar());
}

// The day advances only after the transition. Until then currentDayOfMonth still names the paid
// day, which the save made by the payment relies on.
Engine::Task<> CalendarManager::ReturnToCalendar() {
    co_await CalendarLinks::TransitionToCalendar();
    StartTask(ProgressToNextEvent());
}

void CalendarManager::GenerateNewMonth() {
    monthGenerator.emplace(eventLibrary);
    int days = FIRST_MONTH_DAYS;
    Day previousLastDay;
    if (isFirstMonth) {
        isFirstMonth = false;
        // The generator reads only the name of this day, to find the weekday that follows; the 30
        // has no effect.
        previousLastDay = Day{DAY_BEFORE_FIRST_MONTH, 30, PaymentEvents::Type::NO_EVENT};
    } else {
        // Lengths alternate: 31 days are followed by 30, any other length by 31. The name of the
        // last day carries the weekdays on, so a month ending on Wednesday is followed by one
        // starting on Thursday.
        days = currentMonth.Days.size() == 31 ? 30 : 31;
        previousLastDay = currentMonth.LastDay;
    }
    currentMonth = monthGenerator->GenerateMonth(days, previousLastDay, monthCount);
    hasMonth = true;
    monthCount += 1;

    // The order matters: SetMarkerAtStart needs the new month's first column and resets the day to
    // 0, and OnMonthStart opens a popup that captures that day. Opened earlier, it would hold the
    // old day and ProgressFrom would refuse the press.
    ShowMonth(currentMonth);
    SetMarkerAtStart();
    OnMonthStart();
}

// Clears the whole grid, then fills it from the column of the first weekday, seven cells to a
// week. With the first day in column 2, day index 10 lands in cell 12. A month of 31 days starting
// in column 6 reaches cell 36, so it needs 37 cells; days beyond the grid are not shown.
void CalendarManager::ShowMonth(const Month& month) {
    for (const auto& cell : dayContainers) {
        if (auto* container = cell.Get())
            container->DayOutOfMonth();
    }
    const int c = GetContainerIndexForDayName(month.FirstDay.Name);
    for (std::size_t j = 0; j < month.Days.size(); ++j) {
        DayContainer* container = ContainerAt(c + static_cast<int>(j));
        if (container == nullptr)
            continue;
        container->gameObject().SetActive(true);
        container->SetDay(month.Days[j],
                          eventLibrary.GetEventByType(month.Days[j].PaymentEventType));
    }
}

void CalendarManager::SetMarkerAtStart() {
    currentDayOfMonth = 0;
    DayContainer* first = ContainerAt(FirstColumn());
    if (first == nullptr)
        return;
    PlaceMarkerOn(FirstColumn());
    first->SetAsCurrentDay();
}

void CalendarManager::OnMonthStart() {
    Player::LastMonthEconomics = MonthEconomics();
    GiveSalary();
}

// The message is shown even when no salary could be paid, since its button is what sets the marker
// moving in a new month.
void CalendarManager::GiveSalary() {
    auto* money = Money::MoneyManager::Instance();
    if (money == nullptr) {
        Engine::LogError("CalendarManager: no money manager, the salary is not paid.");
    } else if (auto salary = money->GenerateRandomBreakdown(Player::SALARY, false)) {
        // A player without cash yet gets the salary as the whole breakdown.
        auto cash = Player::GetMoneyBreakdown();
        Player::ChangeMoneyBreakdown(
            std::make_shared<Money::MoneyBreakdown>(cash ? *cash + *salary : *salary));
    }

    auto info = Popup::PopupManager::GetMonthStartInfo();
    Engine::Ref<CalendarManager> self(this);
    info.RightButtonCreateInfo.OnClickAction = [self, month = currentMonth.MonthCount,
                                                day = currentDayOfMonth] {
        if (self)
            self->ProgressFrom(month, day);
    };
    Popup::PopupManager::ShowPopup(std::move(info));
}

void CalendarManager::OnMonthEnd() {
    // The month goes into the history once (a game continued on its last day shows the
    // summary again but does not count the month twice), with what was saved of the salary;
    // that may earn the savings achievement, and the save keeps it.
    if (Player::CloseMonth(currentMonth.MonthCount)) {
        if (auto* achievements = Achievements::AchievementManager::Instance())
            achievements->CheckAchievements();
        SaveManager::SaveGame();
    }
    auto info = Popup::PopupManager::GetMonthEconomicsInfo();
    // Looked up in the history, not taken from CloseMonth, so a summary shown again for a month
    // already closed has these lines too.
    if (const auto* record = Player::History.FindMonth(currentMonth.MonthCount)) {
        info.Content.push_back(Popup::PopupContent::MakeText(SavedLine(*record)));
        info.Content.push_back(Popup::PopupContent::MakeText(MonthAdvice(*record)));
    }
    Engine::Ref<CalendarManager> self(this);
    const std::int32_t shown = currentMonth.MonthCount;
    // "My progress" looks back over the game and comes back to this summary.
    if (showProgress) {
        info.LeftButtonCreateInfo.IsUsed = true;
        info.LeftButtonCreateInfo.Text = LocalisationManager::T("My progress");
        info.LeftButtonCreateInfo.OnClickAction = [self, shown] {
            // The way back builds the summary anew through OnMonthEnd. This can be repeated
            // because CloseMonth then returns false, which skips the achievement check and the
            // save.
            showProgress([self, shown] {
                if (self && self->currentMonth.MonthCount == shown)
                    self->OnMonthEnd();
            });
        };
    }
    info.RightButtonCreateInfo.OnClickAction = [self, shown] {
        // Once only: a second press while the summary closes finds the next month begun.
        if (self && self->currentMonth.MonthCount == shown)
            self->GenerateNewMonth();
    };
    Popup::PopupManager::ShowPopup(std::move(info));
}

// Accepts a press only while the calendar stands where the popup was opened. A Skip made for day
// index 5 is dropped once the day has become 8, so it cannot pass over the event there.
void CalendarManager::ProgressFrom(std::int32_t monthCountShown, std::int32_t dayShown) {
    if (currentMonth.MonthCount != monthCountShown || currentDayOfMonth != dayShown)
        return;
    StartTask(ProgressToNextEvent());
}

// Collects the cells up to the next event or the last day, then walks the marker along them. From
// day index 3 with the next event at 6, the path holds the cells of 4, 5 and 6. A game loaded on
// its last day has an empty path and goes straight to the summary.
Engine::Task<> CalendarManager::ProgressToNextEvent() {
    if (isMarkerMoving)
        co_return;
    // Set before the first wait, so a second task started during the walk ends at the check above
    // instead of advancing the day as well.
    isMarkerMoving = true;
    std::vector<Engine::Vector3> path;
    const int c = FirstColumn();
    const int lastIndex = static_cast<int>(currentMonth.Days.size()) - 1;
    int arrivalCell = -1;
    while (currentDayOfMonth < lastIndex) {
        // The day runs ahead of the picture: it is already the day of arrival while the marker is
        // still walking.
        currentDayOfMonth += 1;
        if (DayContainer* cell = ContainerAt(c + currentDayOfMonth)) {
            path.push_back(CellPosition(*cell));
            arrivalCell = c + currentDayOfMonth;
        }
        if (IsCurrentDayValid() &&
            currentMonth.Days[currentDayOfMonth].PaymentEventType != PaymentEvents::Type::NO_EVENT)
            break;
    }
    if (!path.empty()) {
        // The cell is released for the walk and the arrival cell taken afterwards, so LateUpdate
        // does not pull the marker back to where it started.
        markerCellIndex = -1;
        if (auto* marker = calendarMarker.Get())
            co_await marker->MoveMarkerAsync(std::move(path));
        markerCellIndex = arrivalCell;
    }
    UpdateDayStates();
    isMarkerMoving = false;
    // The generator leaves the last day without an event, so in a generated month no event popup
    // competes with the summary.
    if (currentDayOfMonth >= lastIndex)
        OnMonthEnd();
}

// Also offers the event of the current day. LoadSavedMonth therefore calls UpdateAllDayStates
// instead: a restored day is only marked, and FirstFrame walks on from it.
void CalendarManager::UpdateDayStates() {
    UpdateAllDayStates();
    if (!IsCurrentDayValid())
        return;
    const auto kind = currentMonth.Days[currentDayOfMonth].PaymentEventType;
    if (kind == PaymentEvents::Type::NO_EVENT)
        return;
    ShowEventPopup(eventLibrary.GetEventByType(kind), FirstColumn() + currentDayOfMonth);
}

void CalendarManager::ShowEventPopup(const PaymentEvents::PaymentEvent& paymentEvent,
                                     int currentDayContainerIndex) {
    Popup::PopupCreateInfo info;
    info.PopupType = Popup::PopupType::LARGE;
    info.Title = LocalisationManager::T(paymentEvent.IsEventOptional ? "Optional" : "Mandatory");
    info.Content.push_back(
        Popup::PopupContent::MakeText(LocalisationManager::T(paymentEvent.Description)));
    DayContainer* cell = ContainerAt(currentDayContainerIndex);
    // The player sees the price before choosing: it is fixed now and charged as shown. The
    // grocery order's price is what the player orders.
    std::string priceLine;
    if (paymentEvent.Type == PaymentEvents::Type::SHOPPING_EVENT) {
        priceLine = LocalisationManager::T("The price is what you put in your order.");
    } else {
        const std::int32_t price =
            paymentEvent.IsCostRandomized
                ? PaymentEvents::PaymentEventManager::RandomCostRange(
                      paymentEvent.AverageCostInCents)
                : paymentEvent.AverageCostInCents;
        // The price is handed to the cell because Start runs the event through the cell, not
        // through this manager.
        if (cell != nullptr)
            cell->FixPrice(price);
        priceLine = PaymentEvents::PriceLine(price);
    }
    const auto& tint = paymentEvent.IconColor;
    info.Content.push_back(
        Popup::PopupContent::MakeImage(cell != nullptr ? cell->GetEventIcon() : std::string(),
                                       Engine::Color(tint.r, tint.g, tint.b, tint.a)));
    // The first item of the record is a text with a fully transparent colour.
    info.Content.front().Color = Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    info.Content.push_back(Popup::PopupContent::MakeText(std::move(priceLine)));

    Engine::Ref<DayContainer> cellRef(cell);
    info.LeftButtonCreateInfo.IsUsed = true;
    info.LeftButtonCreateInfo.Text = LocalisationManager::T("Start");
    info.LeftButtonCreateInfo.OnClickAction = [cellRef] {
        if (auto* day = cellRef.Get())
            day->StartEvent();
    };
    // A mandatory event gets no Skip; the calendar leaves it through OnEventEnd once its payment
    // closes.
    if (paymentEvent.IsEventOptional) {
        Engine::Ref<CalendarManager> self(this);
        info.RightButtonCreateInfo.IsUsed = true;
        info.RightButtonCreateInfo.Text = LocalisationManager::T("Skip");
        info.RightButtonCreateInfo.OnClickAction = [self, month = currentMonth.MonthCount,
                                                    day = currentDayOfMonth] {
            if (self)
                self->ProgressFrom(month, day);
        };
    }
    info.BlockBackground = true;
    Popup::PopupManager::ShowPopup(std::move(info));
}

void CalendarManager::LoadSavedMonth(const Save& saveData) {
    if (!saveData.Month) {
        Engine::LogWarning("CalendarManager: the save holds no month.");
        return;
    }
    // The month comes before the day, because the marker and the day states find their cells
    // through the month's first weekday.
    currentMonth = *saveData.Month;
    hasMonth = true;
    ShowMonth(currentMonth);
    currentDayOfMonth = saveData.CurrentDay;
    SetMarkerToCurrentDay();
    UpdateAllDayStates();
    // The month after a restored one follows it on, also when the save was taken on its first
    // day (a counting minigame played before the month-start "Continue" saves there): were it
    // taken for the game's first month again, the next month would restart on a Monday with
    // 31 days instead of running the weekdays on.
    isFirstMonth = false;
    // The next number follows the saved one, not a count of this session: a saved month 4 is
    // followed by 5.
    monthCount = saveData.Month->MonthCount + 1;
    Player::LastMonthEconomics = saveData.MonthEconomics.value_or(MonthEconomics());
    const auto cash = Player::GetMoneyBreakdown();
    // Month and day count from 0 inside and from 1 in the log, so day index 11 reads as day 12.
    Engine::LogInfo("Month " + std::to_string(currentMonth.MonthCount + 1) +
                    " taken up from the save on day " + std::to_string(currentDayOfMonth + 1) +
                    " with cash " + std::to_string(cash ? cash->TotalValueInCents() : 0));
}

void CalendarManager::SetMarkerToCurrentDay() {
    // A saved day beyond the grid leaves the marker where it is.
    PlaceMarkerOn(FirstColumn() + currentDayOfMonth);
}

// Marks the days before the current one as passed. With the first day in column 2 and day index 5,
// cells 2 to 6 are passed and cell 7 is current; later cells keep what ShowMonth gave them.
void CalendarManager::UpdateAllDayStates() {
    const int c = FirstColumn();
    for (int d = 0; d < currentDayOfMonth; ++d) {
        if (DayContainer* cell = ContainerAt(c + d))
            cell->DayPassed();
    }
    if (DayContainer* current = ContainerAt(c + currentDayOfMonth))
        current->SetAsCurrentDay();
}

// An unknown or empty name falls back to column 0. ShowMonth and FirstColumn both come here, so
// the days and the marker stay aligned even then.
int CalendarManager::GetContainerIndexForDayName(const std::string& dayName) {
    for (int i = 0; i < 7; ++i) {
        if (dayName == WEEKDAY_COLUMNS[i])
            return i;
    }
    return 0;
}

// Null stands both for an index outside the grid and for an entry whose cell is gone, so callers
// test the result before using it.
DayContainer* CalendarManager::ContainerAt(int index) const {
    if (index < 0 || index >= static_cast<int>(dayContainers.size()))
        return nullptr;
    return dayContainers[static_cast<std::size_t>(index)].Get();
}

int CalendarManager::FirstColumn() const {
    return GetContainerIndexForDayName(currentMonth.FirstDay.Name);
}

// Guards each use of the day as an index, since a day taken from a save is not checked against the
// month's length on loading.
bool CalendarManager::IsCurrentDayValid() const {
    return currentDayOfMonth >= 0 &&
           currentDayOfMonth < static_cast<std::int32_t>(currentMonth.Days.size());
}

}  // namespace Calendar
