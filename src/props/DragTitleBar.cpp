/*
 * Moves a window by the distance between the pointer's place at the press and its place now, both
 * measured in the plane of the window's parent. OnPointerDown stores the two starting positions,
 * and OnDrag works from them each time, so small errors do not add up.
 */
#include "props/DragTitleBar.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using Engine::UI::RectTransform;

// Without content or a RectTransform the references stay empty, and pressing and dragging then do
// nothing.
void DragTitleBar::Awake() {
    if (Engine::SceneObject* content = dragContent.Get()) {
        panelRectTransform = RectTransform::Of(*content);
        if (RectTransform* panel = panelRectTransform.Get())
            parentRectTransform = panel->ParentRectTransform();
    }
}

bool DragTitleBar::PointerInParent(Engine::Vector2 screen, Engine::Vector2& local) const {
    const RectTransform* parent = parentRectTransform.Get();
    if (parent == nullptr)
        return false;
    const Engine::UI::Canvas* canvas = Engine::UI::FindCanvas(parent->gameObject());
    // Without a canvas the camera is null and is passed on as such.
    const Engine::Camera* camera = canvas != nullptr ? canvas->EventCamera() : nullptr;
    return Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, screen,
                                                                               camera, local);
}

void DragTitleBar::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    RectTransform* panel = panelRectTransform.Get();
    if (panel == nullptr)
        return;
    // Comes before localPosition is read, because that position is the base of the whole drag.
    panel->UpdatePlacement();
    panelPositionAtPress = panel->transform().localPosition;
    // If the pointer cannot be mapped into the parent's plane, this stays false and OnDrag ignores
    // the gesture.
    pressed_ = PointerInParent(eventData.position, pointerOffsetAtPress);
}

void DragTitleBar::OnDrag(Engine::UI::PointerEventData& eventData) {
    RectTransform* panel = panelRectTransform.Get();
    if (panel == nullptr || parentRectTransform.Get() == nullptr || !pressed_)
        return;
    Engine::Vector2 local;
    if (!PointerInParent(eventData.position, local))
        return;
    // Pressed at (10, 5) and now at (30, 0), the pointer has moved (20, -5), so a window that
    // stood at (100, 50) goes to (120, 45). Its z is kept.
    const Engine::Vector2 moved = local - pointerOffsetAtPress;
    panel->transform().localPosition = {panelPositionAtPress.x + moved.x,
                                        panelPositionAtPress.y + moved.y, panelPositionAtPress.z};
}
