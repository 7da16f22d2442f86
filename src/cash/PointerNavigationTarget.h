#pragma once
// How a game component offers itself to the keyboard pointer navigation: as a target the
// pointer can jump to, and as something the use key acts on. The money pieces implement both.
#include "engine/scene/Object.h"

namespace Engine::UI {
class RectTransform;
}

namespace Valdrin::PointerNavigation {

class IPointerNavigationTarget {
public:
    virtual ~IPointerNavigationTarget() = default;
    // The element whose area stands for the target.
    virtual Engine::UI::RectTransform* PointerNavigationRectTransform() const = 0;
    // The object compared and used, as a rule the component itself.
    virtual Engine::Object* PointerNavigationIdentity() = 0;
    // Whether it may be a target now.
    virtual bool IsPointerNavigationTargetEligible() const = 0;
};

class IPointerNavigationInteractable {
public:
    virtual ~IPointerNavigationInteractable() = default;
    // The use key was pressed while this was the current target.
    virtual void InteractWithPointerNavigation() = 0;
};

}  // namespace Valdrin::PointerNavigation
