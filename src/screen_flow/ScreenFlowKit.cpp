/*
 * Builds two root objects whose managers are added while the object is inactive, then filled and
 * only then activated. The order matters because the fade manager's Awake starts a fade at once,
 * and that fade throws without its cover. Each builder returns the manager it has just added.
 */
#include "screen_flow/ScreenFlowKit.h"

#include "art/SoundBank.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Valdrin::General {

namespace {
constexpr int FADE_SORTING_ORDER = 1000;
}

ScreenFadeManager& BuildScreenFade(Engine::Scene& scene) {
    Engine::SceneObject& root = scene.CreateObject("ScreenFade");
    root.AddComponent<Engine::UI::RectTransform>();
    root.AddComponent<Engine::UI::Canvas>().sortingOrder = FADE_SORTING_ORDER;
    Engine::UI::CanvasGroup& group = root.AddComponent<Engine::UI::CanvasGroup>();
    group.alpha = 1.0f;

    Engine::UI::RectTransform& cover = Engine::UI::CreateUIObject("Cover", &root);
    cover.SetAnchors({0, 0}, {1, 1});
    // With the anchors at opposite corners, a size delta of zero makes the image exactly as large
    // as its parent.
    cover.SetSizeDelta({0, 0});
    cover.gameObject().AddComponent<Engine::UI::Image>().color = Engine::Color(0, 0, 0, 1);

    // Wired before it wakes, also outside a scene build.
    root.SetActive(false);
    ScreenFadeManager& manager = root.AddComponent<ScreenFadeManager>();
    manager.fadeCanvas = group;
    root.SetActive(true);
    // If another fade manager is already registered, this one destroys its object on waking, so
    // the reference must not be kept.
    return manager;
}

Valdrin::Audio::AudioManager& BuildAudioManager(Engine::Scene& scene) {
    Engine::SceneObject& root = scene.CreateObject("AudioManager");
    root.SetActive(false);
    Valdrin::Audio::AudioManager& manager = root.AddComponent<Valdrin::Audio::AudioManager>();
    const Art::SoundBank bank;
    manager.library = std::make_shared<Valdrin::Audio::AudioLibrary>(
        Valdrin::Audio::AudioLibrary::LoadFromResources(bank));
    root.SetActive(true);
    return manager;
}

}  // namespace Valdrin::General
