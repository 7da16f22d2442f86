#pragma once
// What pointer events carry, the handler interfaces components implement to receive them,
// and how events find their receivers.
//
// An event aimed at an object goes to the nearest object at or above it that has an active,
// enabled component implementing the handler (so a click on a button's label reaches the
// button), and there to every such component in component order.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine::UI {

class Canvas;
class EventSystem;
class Graphic;

struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;     // the root canvas
    float distance = 0.0f;  // along the camera ray (0 for overlay canvases)
    Vector3 worldPosition;  // the point hit, in world space
    Vector2 screenPosition;
    int sortingOrder = 0;
    int depth = 0;  // drawing index inside its canvas; higher is drawn later
    int index = 0;  // place in the sorted list, 0 topmost

    bool IsValid() const { return gameObject.Get() != nullptr; }
};

enum class InputButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;
    // Movement since the previous event of this pointer. The first drag event of a drag carries
    // all the movement since the press, so a dragged element ends exactly under the pointer.
    Vector2 delta;
    Vector2 pressPosition;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Every hit under the pointer this frame, topmost first.
    std::vector<RaycastResult> raycastResults;

    Ref<SceneObject> pointerEnter;     // the object the pointer is over (receiving enter/exit)
    Ref<SceneObject> pointerPress;     // receiver of the press (down, or click handler)
    Ref<SceneObject> rawPointerPress;  // what was under the pointer at the press
    Ref<SceneObject> pointerDrag;      // receiver of the drag
    Ref<SceneObject> lastPress;
    std::vector<Ref<SceneObject>> hovered;

    SceneObject* PointerPress() const { return pointerPress.Get(); }
    SceneObject* PointerDrag() const { return pointerDrag.Get(); }
    SceneObject* PointerEnter() const { return pointerEnter.Get(); }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
};

struct BaseEventData {
    EventSystem* eventSystem = nullptr;
    Ref<SceneObject> selectedObject;
};

// --- Handler interfaces ------------------------------------------------------------------
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

// --- Delivery ----------------------------------------------------------------------------
namespace ExecuteEvents {

// True when the object has an active, enabled component implementing Handler.
template <typename Handler>
bool CanHandle(const SceneObject& object) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy())
        return false;
    for (const auto& c : object.Components()) {
        if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get()))
            return true;
    }
    return false;
}

// The nearest object at or above `object` that can handle the event, or null.
template <typename Handler>
SceneObject* GetEventHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent()) {
        if (CanHandle<Handler>(*o))
            return o;
    }
    return nullptr;
}

// Calls `call(handler)` on every active, enabled handler component of the object itself.
// Components destroyed by an earlier handler of the same event are skipped.
template <typename Handler, typename Call>
bool Execute(SceneObject* object, Call&& call) {
    if (!object || object->IsDestroyed())
        return false;
    std::vector<Component*> snapshot;
    for (const auto& c : object->Components()) snapshot.push_back(c.get());
    bool handled = false;
    for (Component* c : snapshot) {
        if (!c->IsActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<Handler*>(c)) {
            call(*h);
            handled = true;
        }
    }
    return handled;
}

// Execute on the nearest handler at or above `object`; returns that object or null.
template <typename Handler, typename Call>
SceneObject* ExecuteHierarchy(SceneObject* object, Call&& call) {
    SceneObject* target = GetEventHandler<Handler>(object);
    if (target)
        Execute<Handler>(target, std::forward<Call>(call));
    return target;
}

}  // namespace ExecuteEvents

}  // namespace Engine::UI
