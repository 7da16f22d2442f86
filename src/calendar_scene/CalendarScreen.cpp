#include "calendar_scene/CalendarScreen.h"

#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "engine/ui/BestFit.h"
#include "engine/ui/RectTransform.h"
#include "localisation/LocalisedText.h"

namespace Calendar {

namespace {
using Engine::SceneObject;
using Engine::Vector2;
using Engine::UI::CreateStretchedUIObject;
using Engine::UI::RectTransform;

constexpr Engine::Color INK{0.09f, 0.12f, 0.18f, 1.0f};
constexpr Engine::Color MARK{0.95f, 0.75f, 0.19f, 1.0f};
// The sheet the month is printed on: the cells' white and grey read against it, and so do the
// dark headers and balance, whatever the scene shows behind the screen.
constexpr Engine::Color SHEET{0.80f, 0.83f, 0.88f, 1.0f};

Engine::UI::Text& Label(RectTransform& rect, std::string text, int fontSize,
                        Engine::UI::TextAnchor alignment) {
    auto& label = rect.gameObject().AddComponent<Engine::UI::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = INK;
    label.alignment = alignment;
    label.raycastTarget = false;
    return label;
}

// The grid takes the area below the header row and above the balance.
constexpr float GRID_TOP = 0.84f;
constexpr float GRID_BOTTOM = 0.10f;
constexpr float HEADER_TOP = 0.92f;
// Room kept clear at each end of a day's name, in the calendar's units.
constexpr float HEADER_GAP = 5.0f;
constexpr float CELL_GAP = 0.006f;

DayContainer& MakeCell(SceneObject& grid, int index) {
    const int column = index % CalendarScreen::COLUMNS;
    const int row = index / CalendarScreen::COLUMNS;
    const float width = 1.0f / CalendarScreen::COLUMNS;
    const float height = 1.0f / CalendarScreen::ROWS;
    const float x0 = column * width + CELL_GAP;
    const float y1 = 1.0f - row * height - CELL_GAP;
    auto& rect =
        CreateStretchedUIObject("Day" + std::to_string(index), grid,
                                {x0, y1 - height + 2 * CELL_GAP}, {x0 + width - 2 * CELL_GAP, y1});
    auto& background = rect.gameObject().AddComponent<Engine::UI::Image>();
    auto& button = rect.gameObject().AddComponent<Engine::UI::Button>();
    button.targetGraphic = &background;
    // The background's tint is the cell's look; the button's state colours would hide it.
    button.transition = Engine::UI::Transition::None;

    auto& mark =
        CreateStretchedUIObject("CurrentDayMark", rect.gameObject(), {0.0f, 0.0f}, {1.0f, 0.08f});
    auto& markImage = mark.gameObject().AddComponent<Engine::UI::Image>();
    markImage.color = MARK;
    markImage.raycastTarget = false;

    auto& number =
        CreateStretchedUIObject("Number", rect.gameObject(), {0.06f, 0.55f}, {0.5f, 0.95f});
    auto& text = Label(number, "", 28, Engine::UI::TextAnchor::UpperLeft);

    auto& icon =
        CreateStretchedUIObject("EventIcon", rect.gameObject(), {0.35f, 0.12f}, {0.95f, 0.85f});
    auto& iconImage = icon.gameObject().AddComponent<Engine::UI::Image>();
    iconImage.preserveAspect = true;
    iconImage.raycastTarget = false;

    auto& cell = rect.gameObject().AddComponent<DayContainer>();
    cell.backgroundImage = &background;
    cell.eventIcon = &iconImage;
    cell.button = &button;
    cell.text = &text;
    cell.currentDayImageGO = &mark.gameObject();
    // Out of month until a month is shown.
    cell.DayOutOfMonth();
    return cell;
}
}  // namespace

CalendarScreen BuildCalendarScreen(SceneObject& parent, PaymentEvents::Event_Library eventLibrary) {
    CalendarScreen screen;
    auto& root = CreateStretchedUIObject("CalendarScreen", parent);
    auto& sheet = root.gameObject().AddComponent<Engine::UI::Image>();
    sheet.color = SHEET;
    sheet.raycastTarget = false;

    // The days' names read as one row: one size for all seven, the largest at which the
    // longest fits its column, with a gap between neighbours.
    auto& weekdays = root.gameObject().AddComponent<Engine::UI::BestFitGroup>();
    for (int column = 0; column < CalendarScreen::COLUMNS; ++column) {
        const float width = 1.0f / CalendarScreen::COLUMNS;
        auto& header =
            CreateStretchedUIObject("WeekdayHeader" + std::to_string(column), root.gameObject(),
                                    {column * width, GRID_TOP}, {(column + 1) * width, HEADER_TOP});
        header.SetSizeDelta({-2.0f * HEADER_GAP, 0.0f});
        // A name of two words ("Dé Domhnaigh") may take two lines.
        Label(header, CalendarManager::WEEKDAY_COLUMNS[column], 30,
              Engine::UI::TextAnchor::MiddleCenter);
        weekdays.Add(header.gameObject().AddComponent<Engine::UI::BestFit>());
        // Keeps the English name as its key and shows the translation.
        header.gameObject().AddComponent<LocalisationSimpleTextUI>();
    }

    auto& grid = CreateStretchedUIObject("CalendarGrid", root.gameObject(), {0.0f, GRID_BOTTOM},
                                         {1.0f, GRID_TOP});
    std::vector<Engine::Ref<DayContainer>> cells;
    cells.reserve(CalendarScreen::CELLS);
    for (int i = 0; i < CalendarScreen::CELLS; ++i)
        cells.emplace_back(&MakeCell(grid.gameObject(), i));

    // The marker is drawn above the cells and lets presses through to them.
    const float width = 1.0f / CalendarScreen::COLUMNS;
    const float height = 1.0f / CalendarScreen::ROWS;
    auto& markerRect = CreateStretchedUIObject("CalendarMarker", grid.gameObject(),
                                               {0.0f, 1.0f - height}, {width, 1.0f});
    markerRect.SetPivot({0.5f, 0.5f});
    auto& markerImage = markerRect.gameObject().AddComponent<Engine::UI::Image>();
    markerImage.sprite = "calendar_marker";
    markerImage.preserveAspect = true;
    markerImage.raycastTarget = false;
    screen.marker = &markerRect.gameObject().AddComponent<CalendarMarker>();

    auto& balanceRect = CreateStretchedUIObject("Balance", root.gameObject(), {0.55f, 0.01f},
                                                {0.97f, GRID_BOTTOM - 0.01f});
    auto& balanceText = Label(balanceRect, "", 40, Engine::UI::TextAnchor::MiddleRight);
    screen.balance = &balanceRect.gameObject().AddComponent<WalletBalanceViewer>();
    screen.balance->text = &balanceText;

    auto& managerObject = Engine::CreateObject("CalendarManager", &root.gameObject());
    auto& manager = managerObject.AddComponent<CalendarManager>();
    manager.eventLibrary = std::move(eventLibrary);
    manager.dayContainers = std::move(cells);
    manager.calendarMarker = screen.marker;
    screen.manager = &manager;
    return screen;
}

}  // namespace Calendar
