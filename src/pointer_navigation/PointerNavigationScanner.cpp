/*
 * Collects everything the pointer could go to in one list: first the usable controls, then the
 * targets that game components provide themselves. The order matters, as a custom target whose
 * identity is already listed is dropped, so a control that is also a custom target appears once,
 * as the control. The list is reused: each Scan empties and refills it, and a caller's reference
 * then shows the new contents.
 */
#include "pointer_navigation/PointerNavigationScanner.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Valdrin::PointerNavigation {

using namespace Engine;
using namespace Engine::UI;
using PointerNavigationCanvasUtility::GetActiveCanvas;

std::vector<PointerNavigationTarget>& PointerNavigationScanner::Scan() {
    targets.clear();
    AddSelectableTargets();
    AddCustomTargets();
    return targets;
}

void PointerNavigationScanner::AddSelectableTargets() {
    for (Selectable* control : Selectable::AllSelectables()) {
        if (IsAbsent(control) || !control->IsActiveAndEnabled() || !control->interactable ||
            !control->navigable)
            continue;
        const SceneObject& object = control->gameObject();
        if (!object.ActiveInHierarchy())
            continue;
        RectTransform* rect = RectTransform::Of(object);
        if (rect == nullptr)
            continue;
        Canvas* canvas = GetActiveCanvas(rect);
        if (canvas == nullptr || PointerNavigationExcluded::Applies(object))
            continue;
        targets.emplace_back(rect, control, canvas);
    }
}

void PointerNavigationScanner::AddCustomTargets() {
    // A copy: an eligibility check may enable or disable components.
    const std::vector<IPointerNavigationTarget*> custom = PointerNavigationTargets::All();
    for (IPointerNavigationTarget* target : custom) {
        if (target == nullptr || !target->IsPointerNavigationTargetEligible())
            continue;
        RectTransform* rect = target->PointerNavigationRectTransform();
        Object* identity = target->PointerNavigationIdentity();
        Canvas* canvas = GetActiveCanvas(rect);
        // The absence test of rect comes first, as the exclusion test at the end dereferences it.
        if (IsAbsent(rect) || IsAbsent(identity) || canvas == nullptr ||
            ContainsIdentity(identity) || PointerNavigationExcluded::Applies(rect->gameObject()))
            continue;
        targets.emplace_back(rect, identity, canvas);
    }
}

// Compares addresses, so targets with equal names stay apart. It also catches two custom targets
// that share an identity, of which the first is kept.
bool PointerNavigationScanner::ContainsIdentity(const Object* identity) const {
    for (const PointerNavigationTarget& t : targets)
        if (t.Identity() == identity)
            return true;
    return false;
}

}  // namespace Valdrin::PointerNavigation
