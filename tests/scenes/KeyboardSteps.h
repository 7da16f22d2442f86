#pragma once
// Playing the real scenes with the keyboard pointer alone: where the pointer stands, and a
// walk to a given element with the arrow keys only (as a person would: towards it, along the
// longer way first, the other way when that leads nowhere new).
#include <cmath>
#include <set>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiDriver.h"
#include "pointer_navigation/PointerNavigationController.h"

namespace KeyboardSteps {

using Valdrin::PointerNavigation::PointerNavigationController;

inline Engine::SceneObject* Current() {
    auto* n = PointerNavigationController::Instance();
    if (n == nullptr || !n->HasCurrentTarget() || n->CurrentTarget().RectTransform() == nullptr)
        return nullptr;
    return &n->CurrentTarget().RectTransform()->gameObject();
}

inline bool PointerShown() {
    auto* n = PointerNavigationController::Instance();
    return n != nullptr && n->pointerRectTransform &&
           n->pointerRectTransform->gameObject().ActiveInHierarchy();
}

// True once the pointer stands on the goal (or an element inside it).
inline bool KeyTo(Engine::UI::UiDriver& ui, const Engine::SceneObject& goal) {
    using Engine::Key;
    std::set<std::pair<const Engine::SceneObject*, int>> tried;
    for (int step = 0; step < 80; ++step) {
        Engine::SceneObject* at = Current();
        if (at != nullptr && at->IsChildOf(goal))
            return true;
        if (at == nullptr) {
            ui.PressKey(Key::RightArrow);
            continue;
        }
        const auto from = Engine::UI::UiDriver::ScreenCenter(*at);
        const auto to = Engine::UI::UiDriver::ScreenCenter(goal);
        if (!from || !to)
            return false;
        const Engine::Vector2 d = *to - *from;
        const Key horizontal = d.x > 0 ? Key::RightArrow : Key::LeftArrow;
        const Key vertical = d.y > 0 ? Key::UpArrow : Key::DownArrow;
        Key key = std::abs(d.x) >= std::abs(d.y) ? horizontal : vertical;
        if (!tried.insert({at, static_cast<int>(key)}).second) {
            key = key == horizontal ? vertical : horizontal;
            if (!tried.insert({at, static_cast<int>(key)}).second)
                return false;
        }
        ui.PressKey(key);
    }
    Engine::SceneObject* at = Current();
    return at != nullptr && at->IsChildOf(goal);
}

}  // namespace KeyboardSteps
