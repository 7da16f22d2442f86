// The props of the game room: the pocket calculator leaning on the wall below the menu button
// (and a smaller one beside the pay button) with the sticky notes its results go on, the
// tablet on its stand in front of the plant showing the room through a security camera in
// the corner, and the wall clock's second hand.
//
// The tablet and the second hand are small world canvases of their own just in front of the
// wall: what changes on them paints their own few pixels again, never the wall's picture
// (which the renderer keeps while the camera travels).
#include <fmt/format.h>

#include <memory>

#include "engine/scene/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "props/Calculator.h"
#include "props/CalculatorDemo.h"
#include "props/SmallBehaviours.h"
#include "props/Tablet.h"
#include "scenes/CalculatorWindow.h"
#include "scenes/GameDesk.h"
#include "scenes/SceneKit.h"

namespace Launch::Desk {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

constexpr Color NOTE_INK = Color::FromBytes(26, 35, 126);
constexpr Color SECOND_HAND = Color::FromBytes(198, 40, 40);
// The tablet's picture, and where its screen lies on the tablet (reference units).
constexpr int PICTURE_W = 240, PICTURE_H = 160;
constexpr float PICTURE_RATE = 15.0f;
constexpr float TABLET_W = 380.0f, TABLET_H = 274.0f;
constexpr float SCREEN_X = 26.0f, SCREEN_Y = 22.0f, SCREEN_W = 328.0f, SCREEN_H = 218.7f;

// The world point of a place's canvas point given in reference units from its top left,
// `lift` in front of it.
Vector3 OnCanvas(Vector3 centre, float x, float y, float lift) {
    return {centre.x + (x - REFERENCE_RESOLUTION.x / 2) * CANVAS_SCALE,
            centre.y + (REFERENCE_RESOLUTION.y / 2 - y) * CANVAS_SCALE, centre.z - lift};
}

// A small world canvas of `size` units centred on `at`, drawn over the places.
Canvas& PropCanvas(Scene& scene, const char* name, Camera& camera, Vector3 at, Vector2 size) {
    RectTransform& rect = CreateUIObject(name);
    rect.gameObject().transform().localPosition = at;
    rect.gameObject().transform().localScale = {CANVAS_SCALE, CANVAS_SCALE, CANVAS_SCALE};
    Canvas& canvas = rect.gameObject().AddComponent<Canvas>();
    canvas.renderMode = RenderMode::WorldSpace;
    canvas.worldCamera = &camera;
    // Over the place at rest (PlaceView::RESTING_SORTING_ORDER).
    canvas.sortingOrder = 2;
    rect.SetSizeDelta(size);
    (void)scene;
    return canvas;
}

struct Note {
    SceneObject* object = nullptr;
    Text* text = nullptr;
};

// A sticky note, hidden until a result is written on it.
Note AddNote(SceneObject& parent, const char* name, float x, float y, float side) {
    Image& paper = AddImage(parent, name, "sticky_note");
    Place(paper.rectTransform(), x, y, side, side);
    paper.raycastTarget = false;
    Text& text = AddText(paper.gameObject(), "Text", "", int(side * 0.26f), NOTE_INK,
                         TextAnchor::MiddleCenter, true);
    Place(text.rectTransform(), side * 0.08f, side * 0.16f, side * 0.8f, side * 0.7f);
    text.wrap = false;
    paper.gameObject().SetActive(false);
    return {&paper.gameObject(), &text};
}

// A picture of the calculator that opens the window.
Button& AddCalculatorProp(SceneObject& parent, const char* name, float x, float y, float w) {
    Image& prop = AddImage(parent, name, "desk_calculator");
    Place(prop.rectTransform(), x, y, w, w * 1.25f);
    Button& button = prop.gameObject().AddComponent<Button>();
    button.colors.highlightedColor = Color(1.12f, 1.12f, 1.12f, 1.0f);
    button.colors.pressedColor = Color(0.85f, 0.85f, 0.85f, 1.0f);
    return button;
}

void BuildTablet(Scene& scene, Camera& mainCamera) {
    // The security camera high in the room's corner, looking down at the wall.
    SceneObject& lens = scene.CreateObject("SecurityCamera");
    lens.SetActive(false);
    lens.transform().localPosition = {CALENDAR_CENTRE.x + 3.0f, CALENDAR_CENTRE.y + 1.6f,
                                      CALENDAR_CENTRE.z - 9.0f};
    lens.transform().localRotation = Quaternion::Euler(8.0f, -12.0f, 0.0f);
    Camera& camera = lens.AddComponent<Camera>();
    camera.fieldOfView = 58.0f;
    camera.targetTexture = RenderTexture::Create("SecurityCamera", PICTURE_W, PICTURE_H);
    // Security video at 15 pictures a second: on a screen this small the second hand and the
    // marker move as smoothly as at 60, for a quarter of the cost of drawing the room again
    // in every frame.
    camera.targetTexture->SetRefreshRate(PICTURE_RATE);
    lens.AddComponent<FreebieCameraHookupScript>();
    lens.SetActive(true);

    // The tablet's body and its screen are world canvases of their own, the screen just in
    // front: a new camera picture paints the screen's pixels again, not the body around it.
    SceneObject& tablet = scene.CreateObject("Tablet");
    tablet.SetActive(false);
    Canvas& body =
        PropCanvas(scene, "TabletBody", mainCamera,
                   OnCanvas(CALENDAR_CENTRE, 1490.0f + TABLET_W / 2, 640.0f + TABLET_H / 2, 0.01f),
                   {TABLET_W, TABLET_H});
    body.gameObject().SetParent(&tablet);
    Image& bodyImage = AddImage(body.gameObject(), "Body", "tablet_body");
    Stretch(bodyImage.rectTransform());
    bodyImage.raycastTarget = false;
    Canvas& screenCanvas = PropCanvas(scene, "TabletScreen", mainCamera,
                                      OnCanvas(CALENDAR_CENTRE, 1490.0f + SCREEN_X + SCREEN_W / 2,
                                               640.0f + SCREEN_Y + SCREEN_H / 2, 0.012f),
                                      {SCREEN_W, SCREEN_H});
    screenCanvas.gameObject().SetParent(&tablet);
    RectTransform& screen = screenCanvas.rectTransform();

    auto live = std::make_shared<Material>(
        Material{"TabletCameraPicture", camera.targetTexture->Id(), Color::White()});
    auto off =
        std::make_shared<Material>(Material{"TabletScreenOff", "tablet_off", Color::White()});
    SurfaceRenderer& model = screen.gameObject().AddComponent<SurfaceRenderer>();
    model.SetSharedMaterials({live});
    auto& controller = tablet.AddComponent<TabletDisplayController>();
    controller.toggleCamera = true;
    controller.m_displayRenderer = &model;
    controller.m_cameraRenderMaterial = live;
    controller.m_disabledMaterial = off;
    tablet.AddComponent<TabletInput>();
    tablet.SetActive(true);
}

void BuildSecondHand(Scene& scene, Camera& mainCamera) {
    // The painted clock's centre and radius on the wall.
    constexpr float CX = 211.2f, CY = 324.0f, R = 132.0f;
    Canvas& canvas = PropCanvas(scene, "WallClock", mainCamera,
                                OnCanvas(CALENDAR_CENTRE, CX, CY, 0.005f), {2 * R, 2 * R});
    Image& hand = AddImage(canvas.gameObject(), "SecondHand", "", SECOND_HAND);
    RectTransform& rect = hand.rectTransform();
    rect.SetSizeDelta({5.0f, R * 0.86f});
    rect.SetPivot({0.5f, 0.18f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    hand.raycastTarget = false;
    // A quartz clock: the hand jumps once a second, and the room rests in between.
    auto& rotator = hand.gameObject().AddComponent<ObjectRotator>();
    rotator.rotationPerSecond = {0.0f, 0.0f, -6.0f};
    rotator.stepSeconds = 1.0f;
}

}  // namespace

DeskProps BuildDeskProps(Scene& scene, Camera& mainCamera, Canvas& wall, const DoorPlace& door,
                         PaymentEvents::PaymentEventManager& payments) {
    DeskProps props;
    props.calculator = BuildCalculatorWindow(scene);

    // The calculator below the menu button, its note beside it.
    SceneObject& w = wall.gameObject();
    Button& deskCalculator = AddCalculatorProp(w, "DeskCalculator", 70.0f, 700.0f, 150.0f);
    const Note deskNote = AddNote(w, "DeskNote", 240.0f, 700.0f, 170.0f);
    AddCalculatorOpener(deskCalculator.gameObject(), props.calculator, *deskNote.text,
                        deskNote.object);

    // Beside the pay button, a note that stays readable until the payment ends.
    SceneObject& cash = *door.cash.root;
    Button& payCalculator = AddCalculatorProp(cash, "PaymentCalculator", 1440.0f, 452.0f, 116.0f);
    const Note payNote = AddNote(cash, "PaymentNote", 1580.0f, 450.0f, 180.0f);
    AddCalculatorOpener(payCalculator.gameObject(), props.calculator, *payNote.text,
                        payNote.object);
    Ref<SceneObject> noteRef(*payNote.object);
    Ref<SceneObject> windowRef(*props.calculator.window);
    payments.OnGameEnd.AddListener([noteRef, windowRef] {
        if (SceneObject* n = noteRef.Get())
            n->SetActive(false);
        if (SceneObject* c = windowRef.Get())
            c->SetActive(false);
    });

    props.deskCalculator = &deskCalculator.gameObject();
    props.deskNote = deskNote.object;
    props.deskNoteText = deskNote.text;

    BuildTablet(scene, mainCamera);
    BuildSecondHand(scene, mainCamera);

    props.watched = {&deskCalculator.gameObject(), deskNote.object, &payCalculator.gameObject(),
                     payNote.object, props.calculator.window->Find("TitleBar")};
    for (const auto& key : props.calculator.window->Find("Buttons")->Children())
        props.watched.push_back(key.get());
    return props;
}

}  // namespace Launch::Desk
