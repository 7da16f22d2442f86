/*
 * Builds the whole game room in one pass. Three world canvases (calendar wall, laptop desk, door
 * hall) each get a camera stand in front of them, and the screen flow object ties stands, sliding
 * panels and camera together by tag. Screen canvases for popups, practice and progress lie over
 * them. The order matters: the payment manager exists before the calendar, the flow object sleeps
 * until its components are wired, and the layout reporter comes last because it watches elements
 * made by the earlier steps.
 */
#include "scenes/GameScene.h"

#include <string>
#include <tuple>

#include "cash/CashHelp.h"
#include "cash/MoneyDropZone.h"
#include "engine/scene/Device.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "money/MoneyManagerComponent.h"
#include "payment_flow/PaymentEventManager.h"
#include "popup/PopupKit.h"
#include "props/Calculator.h"
#include "scenes/DeskReach.h"
#include "scenes/GameDesk.h"
#include "scenes/GameLayoutReport.h"
#include "scenes/OffstagePanel.h"
#include "scenes/PauseMenu.h"
#include "scenes/ProgressView.h"
#include "calendar_scene/CalendarManager.h"
#include "scenes/PlaceView.h"
#include "scenes/RunServices.h"
#include "scenes/SceneKit.h"
#include "screen_flow/CameraMovementManager.h"
#include "screen_flow/PanelManager.h"
#include "screen_flow/TransitionManager.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using Valdrin::General::CameraPositionTag;
using Valdrin::General::PanelTag;

namespace Desk {

// Makes one place as a canvas standing in the world, its backdrop stretched over the full
// reference size. Contents are laid out in reference units, and CANVAS_SCALE on the transform
// turns these into world units. The backdrop takes no raycasts, so it cannot catch presses meant
// for the things on the place.
Canvas& MakePlaceCanvas(Scene& scene, const char* name, Camera& camera, Vector3 centre,
                        const char* backdrop) {
    SceneObject& object = scene.CreateObject(name);
    RectTransform& rect = object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.renderMode = RenderMode::WorldSpace;
    canvas.worldCamera = &camera;
    // What a camera canvas of this place takes when the camera rests before it (PlaceView).
    canvas.planeDistance = VIEW_DISTANCE;
    canvas.scaleMode = ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = Kit::REFERENCE_RESOLUTION;
    // At rest the place is seen whole in any window, centred, with the room around it.
    canvas.keepReferenceSize = true;
    rect.SetSizeDelta(Kit::REFERENCE_RESOLUTION);
    object.transform().localPosition = centre;
    object.transform().localScale = {CANVAS_SCALE, CANVAS_SCALE, CANVAS_SCALE};
    Image& picture = Kit::AddImage(object, "Backdrop", backdrop);
    Kit::Stretch(picture.rectTransform());
    picture.raycastTarget = false;
    AddSurround(object, backdrop);
    return canvas;
}

// Makes an already placed element slide between two positions: where it stands now, and that point
// moved by the offset. An element at (10, 20) with offset (0, -1100) gets (10, 20) and (10,
// -1080). The element needs a RectTransform and its final place before this call, because the
// position is read here once and later moves are not picked up.
PanelController& SlidingPanel(SceneObject& element, Vector2 offset) {
    RectTransform* rect = element.GetComponent<RectTransform>();
    PanelController& controller = element.AddComponent<PanelController>();
    element.AddComponent<Canvas>();
    element.AddComponent<OffstagePanel>().controller = &controller;
    const Vector2 at = rect->AnchoredPosition();
    controller.panels.push_back(
        {rect, {at.x, at.y, 0.0f}, {at.x + offset.x, at.y + offset.y, 0.0f}});
    return controller;
}

}  // namespace Desk

namespace {

// Puts a stand on the canvas's centre line, VIEW_DISTANCE back along z, which is the distance the
// canvases also take as their plane distance. The position is local, so it matches the canvas
// centre only while the parent objects stay unmoved at the origin.
SceneObject& CameraPlace(SceneObject& parent, const char* name, Vector3 canvasCentre) {
    SceneObject& place = CreateObject(name, &parent);
    place.transform().localPosition = {canvasCentre.x, canvasCentre.y,
                                       canvasCentre.z - Desk::VIEW_DISTANCE};
    return place;
}

}  // namespace

void BuildGameScene(Scene& scene, GameAssets& assets,
                    const std::optional<Corvex::Settings::AppSettings>& settings) {
    EnsureRunObjects(scene, settings);
    scene.CreateObject("MoneyManager").AddComponent<Money::MoneyManagerComponent>();

    // The camera and the screen flow are wired below, before they wake.
    SceneObject& flow = scene.CreateObject("ScreenFlow");
    flow.SetActive(false);
    SceneObject& places = CreateObject("CameraPlaces", &flow);
    SceneObject& calendarPlace = CameraPlace(places, "CalendarPlace", Desk::CALENDAR_CENTRE);
    SceneObject& laptopPlace = CameraPlace(places, "LaptopPlace", Desk::LAPTOP_CENTRE);
    SceneObject& doorPlace = CameraPlace(places, "DoorPlace", Desk::DOOR_CENTRE);
    SceneObject& cameraObject = CreateObject("MainCamera", &flow);
    cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
    Camera& camera = cameraObject.AddComponent<Camera>();
    // The camera begins exactly on the calendar's stand, so the game opens at the wall without any
    // travel.
    cameraObject.transform().localPosition = calendarPlace.transform().localPosition;

    // The calendar listens to the payment manager when it wakes: the manager comes first.
    SceneObject& paymentObject = scene.CreateObject("PaymentEventManager");
    auto& payments = paymentObject.AddComponent<PaymentEvents::PaymentEventManager>();

    const PaymentEvents::Event_Library library = PaymentEvents::Event_Library::LoadFromResources();
    Canvas& wall = Desk::MakePlaceCanvas(scene, "CalendarWall", camera, Desk::CALENDAR_CENTRE,
                                         "bg_calendar_wall");
    const Desk::CalendarPlace calendar = Desk::BuildCalendarPlace(wall, library);
    Canvas& desk =
        Desk::MakePlaceCanvas(scene, "LaptopDesk", camera, Desk::LAPTOP_CENTRE, "bg_laptop");
    // The shopping event from the library becomes the template of the laptop's order.
    const Desk::LaptopPlace laptop =
        Desk::BuildLaptopPlace(desk, library.GetEventByType(PaymentEvents::Type::SHOPPING_EVENT));
    Canvas& hall = Desk::MakePlaceCanvas(scene, "DoorHall", camera, Desk::DOOR_CENTRE, "bg_door");
    const Desk::DoorPlace door = Desk::BuildDoorPlace(hall);
    // The help sits on the cash area's root and works with the same wallet and drop zone as the
    // payment itself, so both look at the same money.
    auto& help = door.cash.root->AddComponent<Money::CashHelp>();
    help.wallet = door.cash.wallet;
    help.dropZone = door.cash.dropZone;

    // The manager had to be created before the door place existed, so its links to the drop zone,
    // the containers and the pay button can be filled in only now.
    payments.moneyDropZone = door.cash.dropZone;
    payments.billContainer = door.bills;
    payments.optionalEventContainer = door.optionals;
    payments.payButton = door.payButton;

    auto& moves = flow.AddComponent<Valdrin::General::CameraMovementManager>();
    moves.mainCamera = &camera;
    moves.positions = {{CameraPositionTag::CALENDAR, &calendarPlace},
                       {CameraPositionTag::LAPTOP, &laptopPlace},
                       {CameraPositionTag::DOOR, &doorPlace}};
    // The tags choose which panels belong to a step. Both door steps share the cash panel and
    // differ in the second one, bills or optional events, so a change to the cash panel affects
    // both.
    auto& panels = flow.AddComponent<Valdrin::General::PanelManager>();
    // The cash area comes in first, so the wallet is in place when the money is laid out.
    panels.panels = {
        {PanelTag::CALENDAR, {calendar.panels}},
        {PanelTag::ORDER_MINIGAME, {laptop.panels}},
        {PanelTag::PAY_BILLS_MINIGAME, {door.cashPanel, door.billPanel}},
        {PanelTag::PAY_OPTIONAL_EVENT_MINIGAME, {door.cashPanel, door.optionalPanel}},
    };
    auto& transitions = flow.AddComponent<Valdrin::General::TransitionManager>();
    transitions.panelManager = &panels;
    transitions.cameraMovementManager = &moves;
    auto& view = flow.AddComponent<PlaceView>();
    view.camera = &camera;
    view.viewDistance = Desk::VIEW_DISTANCE;
    // Each canvas must be paired with the stand and centre it was built with above; a mixed row
    // would have the view treat one place as if it stood at another. The surround is looked up by
    // name among the canvas's children, so its object has to keep the name "Surround".
    for (auto [canvas, stand, centre] : {std::tuple{&wall, &calendarPlace, Desk::CALENDAR_CENTRE},
                                         std::tuple{&desk, &laptopPlace, Desk::LAPTOP_CENTRE},
                                         std::tuple{&hall, &doorPlace, Desk::DOOR_CENTRE}})
        view.places.push_back(
            {canvas, stand, centre, Desk::CANVAS_SCALE, canvas->gameObject().Find("Surround")});
    // Waking the parent wakes the stands, the camera and the flow components together, now that
    // their references to each other are set.
    flow.SetActive(true);
    // The camera starts at the calendar; the other places' backdrops are ready before it first
    // travels there, so that no frame of the travel waits for a backdrop to be painted.
    Engine::Screen::Prefetch({"bg_laptop", "bg_door"});

    // Needs the finished wall, the door's cash area and the payment manager, and has to run before
    // the popup layer is linked up, since the desk calculator and its note are handed on there.
    const Desk::DeskProps props = Desk::BuildDeskProps(scene, camera, wall, door, payments);

    // Popups and their backdrop over every place, whatever the camera sees.
    Canvas& popupCanvas = Kit::MakeCanvas(scene, "PopupCanvas", 500);
    Popup::BuildPopupLayer(popupCanvas.gameObject());
    // Stays null when the popup layer has no backdrop to attach to; the reporter list below then
    // simply goes without this entry.
    SceneObject* inReach = nullptr;
    if (SceneObject* backdrop = popupCanvas.gameObject().Find("PopupBackdrop"))
        inReach = Desk::KeepDeskCalculatorInReach(
            scene, {props.deskCalculator, props.deskNote, props.deskNoteText}, props.calculator,
            *backdrop);
    SceneObject& practice = Desk::BuildPracticeControl(scene, assets);

    // My progress, from the month summary, over the popups.
    Canvas& progressCanvas = Kit::MakeCanvas(scene, "ProgressCanvas", 800);
    // The canvas numbers decide what lies on top: popups at 500, the practice button at 510,
    // progress at 800. Progress therefore covers both of the others while it is open.
    ProgressView& progress = BuildProgressView(progressCanvas.gameObject(), assets);
    Ref<ProgressView> progressRef(&progress);
    // This callback is static and so can outlive the scene, which is why it holds a Ref and not
    // the view itself. If the view is gone, closed is called at once, so whoever waits for the
    // progress view to close still gets to go on.
    Calendar::CalendarManager::showProgress = [progressRef](std::function<void()> closed) {
        if (ProgressView* view = progressRef.Get())
            view->Open(std::move(closed));
        else if (closed)
            closed();
    };

    PauseMenu& pause = BuildPauseMenu(scene, assets);
    pause.heldWhilePaused.emplace_back(props.calculator.calculator);

    // Where to press, for tools that drive the game with a real mouse.
    auto& reporter = popupCanvas.gameObject().AddComponent<GameLayoutReporter>();
    // Find may come back with nothing, and the reporter skips empty entries. The names looked up
    // here are also what appears in the log, so renaming one of these objects changes the lines
    // that tools read.
    reporter.watched = {&door.payButton->gameObject(),
                        &door.cash.dropZone->gameObject(),
                        pause.pauseButton.Get(),
                        &practice,
                        wall.gameObject().Find("MainMenuButton"),
                        desk.gameObject().Find("OrderButton")};
    for (SceneObject* watched : props.watched) reporter.watched.emplace_back(watched);
    if (inReach != nullptr)
        reporter.watched.emplace_back(inReach);
    reporter.watched.emplace_back(progress.months.Get());
    reporter.watched.emplace_back(progress.backButton.Get());
    // The pause buttons are found by path below the menu, and a button that is not there is left
    // out. They are listed from the start though the menu may be hidden, because an inactive
    // element is just not reported until it shows.
    if (SceneObject* menu = pause.menu.Get())
        for (const char* button : {"ResumeButton", "PauseMainMenuButton", "PauseQuitButton"})
            if (SceneObject* object = menu->Find(std::string("PauseCard/") + button))
                reporter.watched.emplace_back(object);
}

}  // namespace Launch
