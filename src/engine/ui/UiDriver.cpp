/*
 * Turns calls that name a UI element or a screen point into input for the headless driver, and
 * reads back what the UI shows. The element overloads of Click and Drag work out a screen point
 * through ScreenCenter and pass it to the point overloads. LocateOnScreen decides for both
 * ScreenRect and ScreenCenter whether an element has a place on the screen. The readers look at
 * the scene as it is at the moment of the call and advance no frame.
 */
#include "engine/ui/UiDriver.h"

#include "engine/scene/Find.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

void UiDriver::PointerDown(Vector2 screen, int id) {
    // Queue first, then advance: the frame handles the input, so its effect can be read as soon as
    // this returns. Move, up, typing and key presses follow the same order.
    driver_.PointerDown(screen, id);
    driver_.AdvanceFrame();
}

void UiDriver::PointerMove(Vector2 screen, int id) {
    driver_.PointerMove(screen, id);
    driver_.AdvanceFrame();
}

void UiDriver::PointerUp(Vector2 screen, int id) {
    driver_.PointerUp(screen, id);
    driver_.AdvanceFrame();
}

void UiDriver::Click(Vector2 screen, int id) {
    // No AdvanceFrame() here or in Drag: the driver's own gesture runs the frames it needs.
    driver_.Click(screen, id);
}

void UiDriver::Drag(Vector2 from, Vector2 to, int steps, int id) {
    driver_.Drag(from, to, steps, id);
}

// Only the position is taken from the element. The click goes to whatever lies topmost at that
// point, so true means that it was sent, not that this element received it.
bool UiDriver::Click(const SceneObject& element) {
    auto centre = ScreenCenter(element);
    if (!centre)
        return false;
    Click(*centre);
    return true;
}

bool UiDriver::Click(std::string_view objectName) {
    SceneObject* o = Find(objectName);
    return o && Click(*o);
}

bool UiDriver::Drag(const SceneObject& element, Vector2 to, int steps) {
    auto centre = ScreenCenter(element);
    if (!centre)
        return false;
    Drag(*centre, to, steps);
    return true;
}

void UiDriver::TypeText(const std::string& utf8) {
    driver_.TypeText(utf8);
    driver_.AdvanceFrame();
}

void UiDriver::PressKey(Key key) {
    driver_.PressKey(key);
    driver_.AdvanceFrame();
}

namespace {
// An element as the screen sees it: its rectangle and its canvas's event camera (null for an
// overlay). Absent when it is no element, lies on no canvas, or its canvas has no camera to
// be seen through.
struct OnScreen {
    // Refers to the element's own component, so use the result at once and do not keep it past the
    // element's life.
    const RectTransform& rect;
    const Camera* camera;
};

std::optional<OnScreen> LocateOnScreen(const SceneObject& element) {
    RectTransform* rt = RectTransform::Of(element);
    Canvas* canvas = FindCanvas(element);
    if (!rt || !canvas)
        return std::nullopt;
    Camera* camera = canvas->EventCamera();
    // A null camera is a valid answer for an overlay only; in the other modes it means that there
    // is nothing to project through.
    if (canvas->EffectiveRenderMode() != RenderMode::ScreenSpaceOverlay && !camera)
        return std::nullopt;
    return OnScreen{*rt, camera};
}
}  // namespace

std::optional<Rect> UiDriver::ScreenRect(const SceneObject& element) {
    auto located = LocateOnScreen(element);
    if (!located)
        return std::nullopt;
    return RectTransformUtility::ScreenRect(located->rect, located->camera);
}

std::optional<Vector2> UiDriver::ScreenCenter(const SceneObject& element) {
    auto located = LocateOnScreen(element);
    if (!located)
        return std::nullopt;
    // Projects the rectangle's world centre, which for a tilted element under a perspective camera
    // can differ from the middle of ScreenRect().
    return RectTransformUtility::WorldToScreenPoint(located->camera, located->rect.WorldCenter());
}

SceneObject* UiDriver::Find(std::string_view objectName) {
    return FindObjectByName(objectName);
}

bool UiDriver::IsActiveInHierarchy(std::string_view objectName) {
    SceneObject* o = Find(objectName);
    return o && o->ActiveInHierarchy();
}

// No value means that the object or its label was not found; a label that shows nothing gives an
// empty string.
std::optional<std::string> UiDriver::TextOf(std::string_view objectName) {
    SceneObject* o = Find(objectName);
    if (!o)
        return std::nullopt;
    Text* label = o->GetComponentInChildren<Text>();
    if (!label)
        return std::nullopt;
    return label->PlainText();
}

std::vector<Text*> UiDriver::FindTexts(std::string_view content, bool exact) {
    std::vector<Text*> found;
    for (Text* t : FindObjectsOfType<Text>()) {
        if (!t->IsActiveAndEnabled())
            continue;
        std::string plain = t->PlainText();
        // With `exact` off, an empty `content` is found in every string, so all active labels
        // match.
        if (exact ? plain == content : plain.find(content) != std::string::npos)
            found.push_back(t);
    }
    return found;
}

bool UiDriver::IsTextShown(std::string_view content, bool exact) {
    return !FindTexts(content, exact).empty();
}

std::vector<RaycastResult> UiDriver::RaycastAt(Vector2 screen) {
    return Raycaster::RaycastAll(screen);
}

SceneObject* UiDriver::TopmostAt(Vector2 screen) {
    auto hits = Raycaster::RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

}  // namespace Engine::UI
