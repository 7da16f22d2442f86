/*
 * Gives each group a slot in the RectTransform of its object and, separately, works out the
 * effective values by walking from an object up through its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

CanvasGroup::CanvasGroup(const CanvasGroup& other) = default;

void CanvasGroup::Awake() {
    if (RectTransform* rt = RectTransform::Of(gameObject()))
        rt->RegisterGroup(this);
}

void CanvasGroup::OnDestroy() {
    // Another group on the same object may have taken the slot since; the check leaves that
    // registration alone.
    if (RectTransform* rt = RectTransform::Of(gameObject()); rt && rt->GroupHere() == this)
        rt->RegisterGroup(nullptr);
}

CanvasGroup::Effective CanvasGroup::Of(const SceneObject& object) {
    Effective result;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (o->IsDestroyed() || !o->ActiveInHierarchy())
            continue;
        for (const auto& c : o->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || group->IsDestroyed() || !group->Enabled())
                continue;
            // Nested groups fade each other: 0.5 on the object under 0.5 on its parent gives 0.25.
            result.alpha *= group->alpha;
            result.interactable = result.interactable && group->interactable;
            result.blocksRaycasts = result.blocksRaycasts && group->blocksRaycasts;
            if (group->ignoreParentGroups)
                return result;
        }
    }
    return result;
}

}  // namespace Engine::UI
