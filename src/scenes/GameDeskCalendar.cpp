// The calendar place: the month on the wall calendar's sheet, its number on the red header,
// the budget panel beside it and the way back to the main menu below the clock.
#include <utility>

#include "engine/ui/BestFit.h"
#include "engine/ui/Graphic.h"
#include "localisation/LocalisedText.h"
#include "scenes/BudgetPanel.h"
#include "scenes/GameDesk.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "screen_flow/SceneLoadButton.h"

namespace Launch::Desk {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

constexpr Color PANEL = Color::FromBytes(20, 34, 56, 228);
constexpr Color TRACK = Color::FromBytes(255, 255, 255, 40);
constexpr Color BILLS = Color::FromBytes(222, 92, 72);
constexpr Color EXTRAS = Color::FromBytes(240, 176, 48);

// A label whose English text is its dictionary key.
Text& Caption(SceneObject& parent, std::string name, std::string key, int size, float x, float y,
              float w, float h, Color color = Palette::Text, bool bold = false,
              TextAnchor anchor = TextAnchor::MiddleLeft) {
    Text& text = AddText(parent, std::move(name), std::move(key), size, color, anchor, bold);
    Place(text.rectTransform(), x, y, w, h);
    text.gameObject().AddComponent<LocalisationSimpleTextUI>();
    return text;
}

Text& Figure(SceneObject& parent, std::string name, int size, float x, float y, float w, float h,
             bool bold = false) {
    Text& text =
        AddText(parent, std::move(name), "", size, Palette::Text, TextAnchor::MiddleLeft, bold);
    Place(text.rectTransform(), x, y, w, h);
    // A figure and its translated name stay on their line.
    text.wrap = false;
    text.gameObject().AddComponent<BestFit>();
    return text;
}

// A bar on its track: the bar's width is set by the budget panel.
RectTransform& Bar(SceneObject& parent, std::string name, float y, float width, Color color) {
    Image& track = AddImage(parent, name + "Track", "", TRACK);
    Place(track.rectTransform(), 30.0f, y, width, 30.0f);
    track.raycastTarget = false;
    Image& bar = AddImage(track.gameObject(), std::move(name), "", color);
    Place(bar.rectTransform(), 0.0f, 0.0f, 4.0f, 30.0f);
    bar.raycastTarget = false;
    return bar.rectTransform();
}

BudgetPanel& BuildBudgetPanel(SceneObject& root, Text& monthTitle) {
    constexpr float WIDTH = 400.0f, TRACK_WIDTH = 340.0f;
    Image& panel = AddImage(root, "BudgetPanel", "", PANEL);
    Place(panel.rectTransform(), 1490.0f, 96.0f, WIDTH, 500.0f);
    panel.raycastTarget = false;
    SceneObject& p = panel.gameObject();

    Caption(p, "Heading", "This month", 38, 30.0f, 18.0f, 340.0f, 56.0f, Palette::Gold, true);
    Caption(p, "Salary", "Salary: 800€", 28, 30.0f, 78.0f, 340.0f, 40.0f, Palette::Muted);

    BudgetPanel& budget = p.AddComponent<BudgetPanel>();
    budget.monthTitle = &monthTitle;
    budget.trackWidth = TRACK_WIDTH;
    budget.obligatoryText = &Figure(p, "Bills", 30, 30.0f, 132.0f, 340.0f, 44.0f);
    budget.obligatoryBar = &Bar(p, "BillsBar", 180.0f, TRACK_WIDTH, BILLS);
    budget.optionalText = &Figure(p, "Extras", 30, 30.0f, 234.0f, 340.0f, 44.0f);
    budget.optionalBar = &Bar(p, "ExtrasBar", 282.0f, TRACK_WIDTH, EXTRAS);
    Image& rule = AddImage(p, "Rule", "", TRACK);
    Place(rule.rectTransform(), 30.0f, 340.0f, TRACK_WIDTH, 3.0f);
    rule.raycastTarget = false;
    budget.leftText = &Figure(p, "Left", 32, 30.0f, 350.0f, 340.0f, 56.0f, true);
    budget.cashText = &Figure(p, "Cash", 30, 30.0f, 412.0f, 340.0f, 56.0f);
    return budget;
}

}  // namespace

CalendarPlace BuildCalendarPlace(Canvas& canvas, PaymentEvents::Event_Library library) {
    CalendarPlace place;
    SceneObject& root = canvas.gameObject();

    // The month fills the calendar's white sheet below its red header.
    RectTransform& sheet = AddElement(root, "CalendarSheet");
    Place(sheet, 474.0f, 236.0f, 970.0f, 676.0f);
    place.screen = Calendar::BuildCalendarScreen(sheet.gameObject(), std::move(library));

    Text& monthTitle =
        AddText(root, "MonthTitle", "", 60, Palette::Text, TextAnchor::MiddleCenter, true);
    Place(monthTitle.rectTransform(), 474.0f, 120.0f, 970.0f, 100.0f);

    BudgetPanel& budget = BuildBudgetPanel(root, monthTitle);

    ButtonLook look;
    look.face = Palette::Secondary;
    look.lip = Palette::SecondaryLip;
    look.fontSize = 34;
    ButtonParts menu = AddButton(root, "MainMenuButton", "Main menu", nullptr, look);
    Place(menu.rect, 70.0f, 520.0f, 320.0f, 96.0f);
    menu.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    menu.button.gameObject().AddComponent<Valdrin::General::SceneLoadButton>().sceneToLoad =
        MAIN_MENU_SCENE;

    // The panel slides in from the right, the button from the left.
    PanelController& panels = SlidingPanel(budget.gameObject(), {700.0f, 0.0f});
    panels.panels.push_back(
        {&menu.rect,
         {menu.rect.AnchoredPosition().x, menu.rect.AnchoredPosition().y, 0.0f},
         {menu.rect.AnchoredPosition().x - 600.0f, menu.rect.AnchoredPosition().y, 0.0f}});
    place.panels = &panels;
    return place;
}

}  // namespace Launch::Desk
