#include "app/FadeCanvasGroupUI.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Nerida::Tools {

// Below this opacity nothing of the group shows, so its objects may be switched off.
constexpr float HIDDEN_ALPHA = 0.001f;
// How close to the ends the opacity must come before the input blocking switches.
constexpr float BLOCKING_MARGIN = 0.1f;

void FadeCanvasGroupUI::Start() {
    Animation();
    if (!canvasGroup)
        canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
    if (!canvasGroup) {
        Engine::LogWarning("Canvas Group missing :: " + gameObject().Name());
        return;
    }
    if (visible)
        ShowImmediately();
    else
        HideImmediately();
}

void FadeCanvasGroupUI::Update() {
    if (!blocksRaycastsWhenVisible)
        return;
    Engine::UI::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr)
        return;
    // Between the two margins the group keeps its last state, so it does not flicker.
    if (group->alpha > maxAlphaValue - BLOCKING_MARGIN)
        group->blocksRaycasts = true;
    else if (group->alpha < minAlphaValue + BLOCKING_MARGIN)
        group->blocksRaycasts = false;
}

float FadeCanvasGroupUI::FadeIn() {
    return StartFade(true, fadeDuration, nullptr);
}

float FadeCanvasGroupUI::FadeOut(std::function<void()> callback) {
    return FadeOut(fadeDuration, std::move(callback));
}

float FadeCanvasGroupUI::FadeOut(float duration, std::function<void()> callback) {
    return StartFade(false, duration, std::move(callback));
}

void FadeCanvasGroupUI::ShowImmediately() {
    StopRunningFade();
    SetObjectsActive(true);
    if (auto* group = canvasGroup.Get())
        group->alpha = maxAlphaValue;
    visible = true;
}

void FadeCanvasGroupUI::HideImmediately() {
    StopRunningFade();
    visible = false;
    if (auto* group = canvasGroup.Get()) {
        group->alpha = minAlphaValue;
        if (group->alpha < HIDDEN_ALPHA)
            SetObjectsActive(false);
    }
}

float FadeCanvasGroupUI::StartFade(bool fadeIn, float duration, std::function<void()> callback) {
    StopRunningFade();
    // Without a group there is nothing to fade (the start has warned about it); callers
    // still get the duration they asked for.
    if (!canvasGroup)
        return duration;
    runningFade = StartTask(FadeSequence(fadeIn, duration, std::move(callback)));
    return duration;
}

Engine::Task<> FadeCanvasGroupUI::FadeSequence(bool fadeIn, float duration,
                                               std::function<void()> callback) {
    if (fadeIn)
        SetObjectsActive(true);
    const float target = fadeIn ? maxAlphaValue : minAlphaValue;
    LerpAnimation& lerp = Animation();
    lerp.SmoothStep(canvasGroup->alpha, target, duration);
    Engine::Ref<LerpAnimation> animation = &lerp;
    // The animation steps in Update; this sequence resumes after it and copies the value.
    while (animation && animation->isAnimate()) {
        canvasGroup->alpha = animation->currentValue;
        co_await Engine::NextFrame();
        if (!canvasGroup)
            co_return;  // the group went away under the fade
    }
    canvasGroup->alpha = target;
    visible = fadeIn;
    if (!fadeIn) {
        if (canvasGroup->alpha < HIDDEN_ALPHA)
            SetObjectsActive(false);
        if (callback)
            callback();
    }
}

void FadeCanvasGroupUI::StopRunningFade() {
    runningFade->Stop();
    runningFade = Engine::TaskHandle{};
}

void FadeCanvasGroupUI::SetObjectsActive(bool value) {
    for (const auto& object : objectsToDisable) {
        if (auto* o = object.Get())
            o->SetActive(value);
    }
}

LerpAnimation& FadeCanvasGroupUI::Animation() {
    // Made at start, or at the first fade when one is asked for before the first frame.
    if (!lerpAnim)
        lerpAnim = &gameObject().AddComponent<LerpAnimation>();
    return *lerpAnim;
}

}  // namespace Nerida::Tools
