#pragma once
// The title bar of a window: dragging it moves the window (dragContent) with the pointer, in
// the plane of the window's parent as seen through the camera of the press. The window is
// not held inside its parent: it may be dragged past any edge.
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace Engine::UI {
class RectTransform;
}

class DragTitleBar : public Engine::Cloneable<DragTitleBar>,
                     public Engine::UI::IPointerDownHandler,
                     public Engine::UI::IDragHandler {
public:
    // --- Set in the scene ---
    Engine::Ref<Engine::SceneObject> dragContent;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    bool PointerInParent(Engine::Vector2 screen, Engine::Vector2& local) const;

    Engine::Ref<Engine::UI::RectTransform> panelRectTransform;
    Engine::Ref<Engine::UI::RectTransform> parentRectTransform;
    Engine::Vector2 pointerOffsetAtPress;  // the pointer in the parent's plane at the press
    Engine::Vector3 panelPositionAtPress;  // the window's local position at the press
    bool pressed_ = false;
};
