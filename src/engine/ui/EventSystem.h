#pragma once
// Turns the engine's pointer state into UI events, once per frame in its Update, and keeps
// the selected object (keyboard focus for input fields).
//
// Per pointer and frame: raycast at the pointer; enter/exit as the topmost hit changes; on
// press: deselect when pressing outside the selection, pointer-down to the nearest handler
// (else the nearest click handler becomes the press target), the nearest drag handler is
// remembered; while held: a drag begins once the pointer is `pixelDragThreshold` pixels from
// the press, then every move sends a drag (a press target other than the drag target gets
// its pointer-up and loses the click); on release: pointer-up, click when released over the
// same click handler that was pressed and no drag took it over, drop on the handler under the
// pointer, end drag. Touch pointers leave (exit) when released.
//
// The current event system is the one enabled last.
#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace Engine::UI {

class EventSystem final : public Cloneable<EventSystem> {
public:
    int pixelDragThreshold = 10;

    EventSystem() = default;
    EventSystem(const EventSystem& other);

    static EventSystem* Current();

    // Every hit under the screen point, topmost first (see Raycaster.h).
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
    // True when some UI element (raycast target) is under the pointer of that id.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    SceneObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(SceneObject* object);

    // The persistent event record of a pointer, or null when it is not known.
    const PointerEventData* PointerData(int pointerId) const;

    // Runs one frame of pointer processing now (Update calls it).
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessPointer(PointerEventData& data, bool pressed, bool released, bool isTouch);
    void HandleEnterExit(PointerEventData& data, SceneObject* newEnter);
    void ProcessPress(PointerEventData& data, SceneObject* over);
    void ProcessRelease(PointerEventData& data, SceneObject* over);
    void ProcessDrag(PointerEventData& data);

    std::map<int, PointerEventData> pointers_;
    std::map<int, Vector2> lastPositions_;
    Ref<SceneObject> selected_;
    bool selecting_ = false;
    std::int64_t lastProcessedFrame_ = -1;
};

}  // namespace Engine::UI
