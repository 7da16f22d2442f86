/*
 * Moves one cover's alpha frame by frame and keeps a single manager registered. Awake registers
 * the object, keeps it across scene loads and starts the first uncovering; OnDestroy clears the
 * registration. Fade hands the cover to a static coroutine that does not touch the manager.
 */
#include "screen_flow/ScreenFadeManager.h"

#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/scene/Find.h"
#include "engine/scene/Time.h"

namespace Valdrin::General {

using Engine::Ref;
using Engine::Task;

ScreenFadeManager* ScreenFadeManager::Instance() {
    return Engine::FindCachedObjectOfType(instance);
}

void ScreenFadeManager::Awake() {
    // Instance() may have registered this object before it woke, so finding itself is no
    // duplicate.
    if (ScreenFadeManager* live = instance.Get(); live != nullptr && live != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
    StartTask(Fade(false));
}

void ScreenFadeManager::OnDestroy() {
    if (instance.Get() == this)
        instance.Reset();
}

Task<> ScreenFadeManager::Fade(bool isFadeout) {
    // The fade holds only the cover, so it can run on while scenes change around it.
    return FadeCover(fadeCanvas, isFadeout);
}

Task<> ScreenFadeManager::FadeCover(Ref<Engine::UI::CanvasGroup> cover, bool isFadeout) {
    if (!cover)
        throw std::runtime_error("The screen fade has no cover.");
    cover->blocksRaycasts = true;
    const float goal = isFadeout ? 1.0f : 0.0f;
    const float start = cover->alpha;
    float time = 0.0f;
    while (time < FADE_TIME) {
        if (!cover)
            throw std::runtime_error("The screen fade cover went away.");
        // Uncovering from alpha 1, at 0.125 s: 1 + (0 - 1) * 0.25 = 0.75.
        cover->alpha = start + (goal - start) * Engine::Mathf::Clamp01(time / FADE_TIME);
        time += Engine::Time::DeltaTime();
        co_await Engine::NextFrame();
    }
    if (!cover)
        throw std::runtime_error("The screen fade cover went away.");
    // The last loop step stops short of the goal, as time is still below FADE_TIME there.
    cover->alpha = goal;
    if (!isFadeout)
        cover->blocksRaycasts = false;
}

}  // namespace Valdrin::General
