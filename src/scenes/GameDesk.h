#pragma once
// The builders of the game scene's three places, shared by GameScene.cpp. The desk is one
// world seen by one camera: three world-space canvases of the reference size hang side by
// side, facing the camera, and the camera travels between the places in front of them. Every
// place is laid out in reference units from the top left of its canvas (Kit::Place).
//
//   calendar  the wall calendar, the budget panel beside it and the way back to the menu
//   laptop    the grocery order on the laptop's screen
//   door      the two payment screens: their event cards, and the shared cash area with the
//             wallet, the drop zone and the pay button
#include <vector>

#include "calendar_scene/CalendarScreen.h"
#include "cash/CashSceneKit.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "payment_events/EventContainer.h"
#include "payment_events/EventLibrary.h"
#include "payment_flow/GroceryOrderManager.h"
#include "scenes/GameAssets.h"
#include "payment_flow/PaymentEventManager.h"
#include "scenes/CalculatorWindow.h"
#include "screen_flow/PanelController.h"

namespace Launch::Desk {

// World units per reference unit of a place's canvas, and the canvas centres in the world:
// nearly edge to edge, so the camera's travel pans along one room, with a seam just wide
// enough that a place at rest keeps its neighbours out of view (they then cost no drawing).
// Panels slide off above or below their canvas, never sideways into the next place.
inline constexpr float CANVAS_SCALE = 0.01f;
inline constexpr Engine::Vector3 CALENDAR_CENTRE{0.0f, 0.0f, 0.0f};
inline constexpr Engine::Vector3 LAPTOP_CENTRE{19.6f, 0.0f, 0.0f};
inline constexpr Engine::Vector3 DOOR_CENTRE{39.2f, 0.0f, 0.0f};
// How far in front of a canvas the camera stands so that the canvas just fills a 60 degree
// view: half the canvas height over tan(30 degrees).
inline constexpr float VIEW_DISTANCE = 5.4f / 0.57735027f;

// A world-space canvas of the reference size centred at `centre`, seen through `camera`, with
// its backdrop picture filling it.
Engine::UI::Canvas& MakePlaceCanvas(Engine::Scene& scene, const char* name, Engine::Camera& camera,
                                    Engine::Vector3 centre, const char* backdrop);

// The room around a place, beyond its canvas: its backdrop's edges stretched outwards, in an
// inactive child "Surround" that PlaceView shows while the camera rests at the place. Drawn
// only then, so that the places' pictures in the room keep their size. `inFront` draws it
// over the canvas's content, like a stage's wings over what waits beside the stage; `veil`,
// when not clear, is laid over the stretched edges as it is over the backdrop. Without a
// backdrop ("") the room around is plain, in the veil's colour.
void AddSurround(Engine::SceneObject& canvas, const char* backdrop, bool inFront = false,
                 Engine::Color veil = Engine::Color(0.0f, 0.0f, 0.0f, 0.0f));

// A controller sliding one element between its place and `offset` away from it.
PanelController& SlidingPanel(Engine::SceneObject& element, Engine::Vector2 offset);

struct CalendarPlace {
    Calendar::CalendarScreen screen;
    PanelController* panels = nullptr;  // the budget panel and the menu button
};
CalendarPlace BuildCalendarPlace(Engine::UI::Canvas& canvas, PaymentEvents::Event_Library library);

struct LaptopPlace {
    PaymentEvents::GroceryOrderManager* order = nullptr;
    PanelController* panels = nullptr;
};
LaptopPlace BuildLaptopPlace(Engine::UI::Canvas& canvas,
                             const PaymentEvents::PaymentEvent& shoppingEvent);

struct DoorPlace {
    Money::CashArea cash;
    PaymentEvents::EventContainer* bills = nullptr;
    PaymentEvents::EventContainer* optionals = nullptr;
    Engine::UI::Button* payButton = nullptr;
    PanelController* cashPanel = nullptr;  // shared by both payment screens
    PanelController* billPanel = nullptr;
    PanelController* optionalPanel = nullptr;
};
DoorPlace BuildDoorPlace(Engine::UI::Canvas& canvas);

// The way into the practice room, in a corner of the screen above the popups.
Engine::SceneObject& BuildPracticeControl(Engine::Scene& scene, GameAssets& assets);
// The calculator window and the props around the places (GameDeskProps.cpp).
struct DeskProps {
    CalculatorWindow calculator;
    // The calculator below the menu button and its note.
    Engine::SceneObject* deskCalculator = nullptr;
    Engine::SceneObject* deskNote = nullptr;
    Engine::UI::Text* deskNoteText = nullptr;
    std::vector<Engine::SceneObject*> watched;  // for the layout report
};
DeskProps BuildDeskProps(Engine::Scene& scene, Engine::Camera& mainCamera,
                         Engine::UI::Canvas& wall, const DoorPlace& door,
                         PaymentEvents::PaymentEventManager& payments);

}  // namespace Launch::Desk
