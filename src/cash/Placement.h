#pragma once
// Small helpers for moving user-interface elements between parents. A RectTransform writes
// the Transform lazily, so an element and its new parent are brought up to date before a move
// that keeps the world pose, and the element takes the new pose over at once after it; a
// later read can then never mistake the move for a stale placement.
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Money::Placement {

inline void Sync(const Engine::SceneObject& object) {
    if (const Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(object))
        rect->UpdatePlacement();
}

// Makes `object` a child of `parent`, keeping its world placement.
inline void MoveUnder(Engine::SceneObject& object, Engine::SceneObject& parent) {
    Sync(object);
    Sync(parent);
    object.SetParent(&parent, true);
    Sync(object);
}

// Sets the local position through the Transform and lets the element take it over.
inline void SetLocalPosition(Engine::SceneObject& object, Engine::Vector3 local) {
    Sync(object);
    object.transform().localPosition = local;
    Sync(object);
}

inline void SetWorldPosition(Engine::SceneObject& object, Engine::Vector3 world) {
    if (Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(object))
        rect->SetPosition(world);
    else
        object.transform().SetPosition(world);
}

}  // namespace Money::Placement
