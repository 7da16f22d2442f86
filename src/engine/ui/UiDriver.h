#pragma once
// Test helpers on top of the headless driver: pointer gestures aimed at UI elements, typing
// into the focused input field, and readers of what the UI shows.
//
// Gestures are queued like the driver's own and advance frames as they say; positions are
// screen pixels, origin lower left. An element's screen point is the centre of its screen
// rectangle, seen through its canvas's event camera.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/EventData.h"

namespace Engine::UI {

class Text;

class UiDriver {
public:
    explicit UiDriver(HeadlessDriver& driver) : driver_(driver) {}

    HeadlessDriver& Driver() { return driver_; }

    // --- Pointer ---
    void PointerDown(Vector2 screen, int id = MOUSE_POINTER_ID);
    void PointerMove(Vector2 screen, int id = MOUSE_POINTER_ID);
    void PointerUp(Vector2 screen, int id = MOUSE_POINTER_ID);
    void Click(Vector2 screen, int id = MOUSE_POINTER_ID);  // two frames
    void Drag(Vector2 from, Vector2 to, int steps = 10, int id = MOUSE_POINTER_ID);
    // Clicks the centre of the element; false (and nothing done) when it has no screen place.
    bool Click(const SceneObject& element);
    bool Click(std::string_view objectName);
    // Drags from the element's centre to `to`.
    bool Drag(const SceneObject& element, Vector2 to, int steps = 10);

    // --- Keyboard ---
    // Queues the text for the next frame and advances one frame.
    void TypeText(const std::string& utf8);
    // Presses the key during the next frame and advances one frame.
    void PressKey(Key key);

    // --- Readers ---
    // Screen rectangle (bounding box of the projected corners) of an element.
    static std::optional<Rect> ScreenRect(const SceneObject& element);
    static std::optional<Vector2> ScreenCenter(const SceneObject& element);
    // The first active object of that name, in find order.
    static SceneObject* Find(std::string_view objectName);
    static bool IsActiveInHierarchy(std::string_view objectName);
    // The plain text shown by the Text on the named active object (or its first active
    // descendant with a Text).
    static std::optional<std::string> TextOf(std::string_view objectName);
    // Active, enabled Text labels whose plain text equals / contains `content`.
    static std::vector<Text*> FindTexts(std::string_view content, bool exact = true);
    static bool IsTextShown(std::string_view content, bool exact = true);
    // Every hit under a point, topmost first, and the topmost object.
    static std::vector<RaycastResult> RaycastAt(Vector2 screen);
    static SceneObject* TopmostAt(Vector2 screen);

private:
    HeadlessDriver& driver_;
};

}  // namespace Engine::UI
