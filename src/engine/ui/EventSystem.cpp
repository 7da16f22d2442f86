/*
 * Turns the frame's pointer states into enter, exit, press, drag, drop and click calls on scene
 * objects. Process runs once per frame on the current system, updates the stored data of each
 * pointer and hands it to ProcessPointer, which raycasts and then runs hover, press, drag and
 * release in that order. The data outlives the frame, so a release can still find what the press
 * and drag began with. Selection is kept apart from the pointers, though a press can clear it.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Raycaster.h"

namespace Engine::UI {

namespace {
// Enabled systems in the order they were enabled. The last one is current, so disabling it hands
// the role back to the one enabled before it.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}
}  // namespace

// Only the drag threshold is copied; held pointers and the selection stay with the original.
EventSystem::EventSystem(const EventSystem& other)
    : Cloneable<EventSystem>(other), pixelDragThreshold(other.pixelDragThreshold) {}

EventSystem* EventSystem::Current() {
    auto& systems = Systems();
    return systems.empty() ? nullptr : systems.back();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
}

void EventSystem::OnDisable() {
    // Removed from the list first, so handlers called below no longer find this system through
    // Current().
    std::erase(Systems(), this);
    // Let go of everything held, so nothing stays pressed or dragged while disabled.
    // A plain reference, not a structured binding: clang 14 cannot capture bindings in lambdas.
    for (auto& entry : pointers_) {
        PointerEventData& data = entry.second;
        if (SceneObject* press = data.pointerPress.Get()) {
            ExecuteEvents::Execute<IPointerUpHandler>(
                press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        }
        if (SceneObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
            ExecuteEvents::Execute<IEndDragHandler>(drag,
                                                    [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
        HandleEnterExit(data, nullptr);
    }
    pointers_.clear();
    lastPositions_.clear();
}

void EventSystem::RaycastAll(const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) const {
    Raycaster::RaycastAll(eventData.position, results);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
    return Raycaster::RaycastAll(screen);
}

// Answers from the hover state of the last processed frame, without a new raycast. An unknown
// pointer id gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter.Get() != nullptr;
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    if (selecting_)
        return;  // a select handler selecting again would recurse
    if (object == selected_.Get())
        return;
    selecting_ = true;
    // During OnDeselect the event data and the selection still name the old object; both are
    // switched before OnSelect runs.
    BaseEventData data{this, selected_};
    if (SceneObject* old = selected_.Get()) {
        ExecuteEvents::Execute<IDeselectHandler>(old,
                                                 [&](IDeselectHandler& h) { h.OnDeselect(data); });
    }
    selected_ = object;
    data.selectedObject = selected_;
    if (object) {
        ExecuteEvents::Execute<ISelectHandler>(object,
                                               [&](ISelectHandler& h) { h.OnSelect(data); });
    }
    selecting_ = false;
}

void EventSystem::Update() {
    Process();
}

void EventSystem::Process() {
    // Several event systems may be enabled at once; only the current one sends events, once
    // per frame.
    if (Current() != this)
        return;
    // A direct call to Process and the regular Update in one frame would otherwise send the same
    // press twice.
    if (lastProcessedFrame_ == Time::FrameCount())
        return;
    lastProcessedFrame_ = Time::FrameCount();
    for (const Pointer& p : Input::Pointers()) {
        auto [it, isNew] = pointers_.try_emplace(p.id);
        PointerEventData& data = it->second;
        data.pointerId = p.id;
        // A pointer seen for the first time has no earlier position, so its delta is zero instead
        // of a jump from the origin.
        Vector2 previous = isNew ? p.position : lastPositions_[p.id];
        data.position = p.position;
        data.delta = p.position - previous;
        lastPositions_[p.id] = p.position;
        ProcessPointer(data, p.pressedThisFrame, p.releasedThisFrame, p.id != MOUSE_POINTER_ID);
    }
    // Forget touches that are gone.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (!Input::GetPointer(it->first)) {
            lastPositions_.erase(it->first);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Press comes before release, so a tap that begins and ends within one frame still clicks. In the
// frame of a release the drag step is skipped, and movement in that frame sends no OnDrag.
void EventSystem::ProcessPointer(PointerEventData& data, bool pressed, bool released,
                                 bool isTouch) {
    Raycaster::RaycastAll(data.position, data.raycastResults);
    data.pointerCurrentRaycast =
        data.raycastResults.empty() ? RaycastResult{} : data.raycastResults.front();
    SceneObject* over = data.pointerCurrentRaycast.gameObject.Get();

    HandleEnterExit(data, over);
    if (pressed)
        ProcessPress(data, over);
    if (!released)
        ProcessDrag(data);
    if (released) {
        ProcessRelease(data, over);
        // A lifted finger hovers over nothing, unlike the mouse, which stays where it is.
        if (isTouch)
            HandleEnterExit(data, nullptr);
    }
}

void EventSystem::ProcessPress(PointerEventData& data, SceneObject* over) {
    data.eligibleForClick = true;
    // Movement that led up to the press must not count as dragging.
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // Pressing anything that is not the selection (or one of its parts) clears the selection.
    SceneObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    // Runs before the pointer-down handlers, so a control that selects itself there is not
    // deselected again.
    if (selectHandler != selected_.Get())
        SetSelectedGameObject(nullptr);

    SceneObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that handles clicks but not pointer-down must still be recorded as pressed, or the
    // release would find nothing to click.
    if (!press)
        press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Counts repeated presses on the same receiver; the time between them plays no part. A press
    // on another receiver starts again at 1.
    if (press == data.lastPress.Get()) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.pointerPress = press;
    data.rawPointerPress = over;
    // Looked up separately from the press, so a drag that starts on a button can go to a draggable
    // parent while the button gets the press.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (SceneObject* drag = data.pointerDrag.Get()) {
        // A handler may clear useDragThreshold here. The drag then begins in this same frame with
        // zero delta, and OnDrag follows once the pointer moves.
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    SceneObject* drag = data.pointerDrag.Get();
    if (!drag)
        return;
    if (!data.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares, which spares a root: with a threshold of 10, a move of (6, 8) gives
        // 100 against 100 and starts the drag.
        bool far = (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold;
        if (data.useDragThreshold && !far)
            return;
        // Everything moved since the press goes into the first drag event.
        data.delta = data.position - data.pressPosition;
        ExecuteEvents::Execute<IBeginDragHandler>(
            drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // Read again because OnBeginDrag may have cleared the receiver or destroyed its object.
    drag = data.pointerDrag.Get();
    if (!drag || !data.IsPointerMoving())
        return;
    // A drag on a different object takes over the pointer: the pressed object gets its pointer-up
    // now and no click later. When both are the same object the press is kept, so releasing over
    // it can still click.
    if (SceneObject* press = data.pointerPress.Get(); press && press != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data, SceneObject* over) {
    if (SceneObject* press = data.pointerPress.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Read again after OnPointerUp, which may have destroyed the object. A click also needs the
    // release to resolve to the same handler as the press, so sliding off a button before letting
    // go cancels it.
    SceneObject* press = data.pointerPress.Get();
    if (press && press == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.pointerDrag.Get() && data.dragging) {
        // The drop goes to whatever lies under the pointer and comes before OnEndDrag, while
        // pointerDrag still tells the receiver what was dragged.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over,
                                                      [&](IDropHandler& h) { h.OnDrop(data); });
    }
    // Saved before the press is cleared, since the next press compares against it for the click
    // count.
    data.lastPress = data.pointerPress;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (SceneObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(drag,
                                                [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.pointerDrag = nullptr;
    data.dragging = false;
}

// Moves the hover from the old object to the new one, treating the ancestors of both as hovered
// too. A null target ends the hover entirely.
void EventSystem::HandleEnterExit(PointerEventData& data, SceneObject* newEnter) {
    SceneObject* current = data.pointerEnter.Get();
    // Drop hovered entries that died.
    std::erase_if(data.hovered, [](const Ref<SceneObject>& r) { return !r; });
    // Two nulls do not stop here: if the hovered object was destroyed, its surviving ancestors in
    // the list still need their exit.
    if (newEnter == current && current)
        return;
    if (!newEnter || !current) {
        for (auto it = data.hovered.rbegin(); it != data.hovered.rend(); ++it) {
            if (SceneObject* o = it->Get()) {
                ExecuteEvents::Execute<IPointerExitHandler>(
                    o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
            }
        }
        data.hovered.clear();
        data.pointerEnter = nullptr;
        if (!newEnter)
            return;
        current = nullptr;
    }
    // The nearest common ancestor keeps its hover; below it, exits then enters.
    SceneObject* common = nullptr;
    if (current) {
        // Moving from one child of a panel to its sibling finds the panel as common ancestor, so
        // the first child exits, the second enters and the panel hears nothing.
        for (SceneObject* a = current; a && !common; a = a->Parent()) {
            if (newEnter->IsChildOf(*a))
                common = a;
        }
        for (SceneObject* o = current; o && o != common; o = o->Parent()) {
            ExecuteEvents::Execute<IPointerExitHandler>(
                o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
            std::erase_if(data.hovered, [o](const Ref<SceneObject>& r) { return r.Get() == o; });
        }
    }
    data.pointerEnter = newEnter;
    std::vector<SceneObject*> entering;
    // The chain is collected before a handler runs, so one that changes parents cannot alter who
    // gets the enter.
    for (SceneObject* o = newEnter; o && o != common; o = o->Parent()) entering.push_back(o);
    for (SceneObject* o : entering) {
        ExecuteEvents::Execute<IPointerEnterHandler>(
            o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        data.hovered.push_back(o);
    }
}

}  // namespace Engine::UI
