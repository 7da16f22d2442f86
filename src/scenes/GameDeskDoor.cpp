// The door place: the two payment screens. Each has its own event card on the left (the
// event's picture, the screen's heading, its name and cost); both share the cash area: the
// wallet along the bottom with a slot for each of the 15 denominations, the drop zone in
// front of the door, and the pay button beside it.
#include <utility>

#include "engine/ui/BestFit.h"
#include "engine/ui/Graphic.h"
#include "localisation/LocalisedText.h"
#include "scenes/GameDesk.h"
#include "scenes/SceneKit.h"

namespace Launch::Desk {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

constexpr Color CARD = Color::FromBytes(250, 247, 240);
constexpr Color BAND = Color::FromBytes(16, 30, 52, 210);
constexpr Color DARK = Color::FromBytes(28, 36, 52);
constexpr Color COST = Color::FromBytes(190, 52, 40);
constexpr Color HINT = Color::FromBytes(255, 255, 255, 230);

PaymentEvents::EventContainer& BuildCard(SceneObject& root, const char* name) {
    Image& frame = AddImage(root, name, "", CARD);
    Place(frame.rectTransform(), 40.0f, 60.0f, 500.0f, 560.0f);
    frame.raycastTarget = false;
    SceneObject& f = frame.gameObject();
    auto& card = f.AddComponent<PaymentEvents::EventContainer>();

    Image& picture = AddImage(f, "Picture", "");
    Place(picture.rectTransform(), 10.0f, 10.0f, 480.0f, 270.0f);
    picture.raycastTarget = false;
    card.backgroundImage = &picture;

    Image& band = AddImage(f, "Band", "", BAND);
    Place(band.rectTransform(), 10.0f, 10.0f, 480.0f, 64.0f);
    band.raycastTarget = false;
    Text& heading = AddText(band.gameObject(), "ScreenTitle", "", 34, Palette::Text,
                            TextAnchor::MiddleCenter, true);
    // Inside the band with room at both ends, so that a long title, which takes a smaller
    // font to stay on one line in every language, never runs edge to edge.
    Place(heading.rectTransform(), 28.0f, 0.0f, 480.0f - 2 * 28.0f, 64.0f);
    heading.wrap = false;
    heading.gameObject().AddComponent<BestFit>();
    card.screenTitle = &heading;

    Text& title = AddText(f, "Title", "", 40, DARK, TextAnchor::MiddleLeft, true);
    Place(title.rectTransform(), 30.0f, 296.0f, 440.0f, 64.0f);
    title.wrap = false;
    title.gameObject().AddComponent<BestFit>();
    card.titleText = &title;
    Text& cost = AddText(f, "Cost", "", 64, COST, TextAnchor::MiddleLeft, true);
    Place(cost.rectTransform(), 30.0f, 366.0f, 440.0f, 84.0f);
    card.costText = &cost;
    Text& description = AddText(f, "Description", "", 24, DARK, TextAnchor::UpperLeft);
    Place(description.rectTransform(), 30.0f, 456.0f, 440.0f, 90.0f);
    card.descriptionText = &description;
    Text& hint = AddText(f, "Hint", "Drag notes and coins into the tray, then pay.", 24, DARK,
                         TextAnchor::UpperLeft);
    Place(hint.rectTransform(), 30.0f, 470.0f, 440.0f, 80.0f);
    hint.gameObject().AddComponent<LocalisationSimpleTextUI>();
    return card;
}

}  // namespace

DoorPlace BuildDoorPlace(Canvas& canvas) {
    DoorPlace place;
    SceneObject& root = canvas.gameObject();

    place.bills = &BuildCard(root, "BillCard");
    place.optionals = &BuildCard(root, "OptionalCard");

    place.cash = Money::BuildCashArea(canvas);
    SceneObject& cash = *place.cash.root;

    Text& trayLabel =
        AddText(cash, "TrayLabel", "Pay here", 30, HINT, TextAnchor::MiddleCenter, true);
    Place(trayLabel.rectTransform(), 576.0f, 150.0f, 768.0f, 44.0f);
    trayLabel.gameObject().AddComponent<LocalisationSimpleTextUI>();

    // The payment manager shows and hides the button's own object.
    Button& payButton = AddPayButton(cash, "PayButton", 1430.0f, 300.0f);
    place.payButton = &payButton;
    // Shown only while a payment can be made.
    payButton.gameObject().SetActive(false);

    // The cash area rises from below; the cards come down from above.
    place.cashPanel = &SlidingPanel(cash, {0.0f, -1100.0f});
    place.billPanel = &SlidingPanel(place.bills->gameObject(), {0.0f, 700.0f});
    place.optionalPanel = &SlidingPanel(place.optionals->gameObject(), {0.0f, 700.0f});
    return place;
}

}  // namespace Launch::Desk
