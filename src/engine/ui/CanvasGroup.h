#pragma once
// Settings shared by everything below an object: opacity, whether its controls can be used,
// and whether it catches pointer hits. Effective values combine the groups on the object and
// its ancestors (alpha multiplies, the flags must all be set) up to and including a group
// with `ignoreParentGroups`. Only enabled groups on active objects count. Alpha never blocks
// hits by itself: a fully transparent element is still hit unless blocksRaycasts is off.
#include "engine/scene/Component.h"

namespace Engine::UI {

class CanvasGroup final : public Cloneable<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup& other);

    struct Effective {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined values that apply to `object` (groups on it and above it).
    static Effective Of(const SceneObject& object);
    static float EffectiveAlpha(const SceneObject& object) { return Of(object).alpha; }
    static bool AllowsInteraction(const SceneObject& object) { return Of(object).interactable; }
    static bool BlocksRaycasts(const SceneObject& object) { return Of(object).blocksRaycasts; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Engine::UI
