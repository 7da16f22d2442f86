#pragma once
// Fades a canvas group (and so everything under it) between two opacities along a smooth-step
// curve, switches a list of objects on while the group is shown and off once it is fully
// hidden, and lets the group catch pointer hits only while it is (nearly) opaque. The scene
// manager covers the screen with one during scene changes; buttons may call the triggers.
//
// At most one fade runs at a time: a new fade, ShowImmediately or HideImmediately stops the
// running one, which then never reaches its end (a stopped fade-out does not call back).
#include <functional>
#include <vector>

#include "app/LerpAnimation.h"
#include "app/Transient.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace Nerida::Tools {

class FadeCanvasGroupUI : public Engine::Cloneable<FadeCanvasGroupUI> {
public:
    // Starts a fade to maxAlphaValue over fadeDuration; returns fadeDuration (seconds), so
    // that callers can wait for it.
    float FadeIn();
    // FadeOut(fadeDuration, callback).
    float FadeOut(std::function<void()> callback);
    // Starts a fade to minAlphaValue over `duration`, calls `callback` (if any) once it has
    // ended, and returns `duration`.
    float FadeOut(float duration, std::function<void()> callback);
    // Jump to shown (objects on, maxAlphaValue) or hidden (minAlphaValue, objects off when
    // nothing shows any more), stopping a running fade.
    void ShowImmediately();
    void HideImmediately();
    // For buttons: FadeIn() and FadeOut(fadeDuration, no callback) without results.
    void FadeInUITrigger() { FadeIn(); }
    void FadeOutUITrigger() { FadeOut(fadeDuration, nullptr); }

    // True while a fade runs.
    bool IsFading() const { return !runningFade->IsDone(); }

    // Settings given in the scene.
    // The group to fade; the one on this object when not given.
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    // At start: whether to begin shown. Afterwards: whether the last fade or jump ended shown.
    bool visible = false;
    float minAlphaValue = 0.0f;
    float maxAlphaValue = 1.0f;
    float fadeDuration = 0.5f;
    // Whether the group's input blocking follows its opacity.
    bool blocksRaycastsWhenVisible = true;
    // Switched on when showing, off when fully hidden; missing entries are skipped.
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToDisable;

protected:
    void Start() override;
    void Update() override;

private:
    float StartFade(bool fadeIn, float duration, std::function<void()> callback);
    Engine::Task<> FadeSequence(bool fadeIn, float duration, std::function<void()> callback);
    void StopRunningFade();
    void SetObjectsActive(bool value);
    LerpAnimation& Animation();

    Engine::Ref<LerpAnimation> lerpAnim;
    Corvex::Utils::Transient<Engine::TaskHandle> runningFade;
};

}  // namespace Nerida::Tools
