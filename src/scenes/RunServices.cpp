/*
 * Creates the long-lived service objects that a scene relies on, skipping those that already have
 * an instance. One function covers the services alone; the other first provides an event system
 * and the engine object, then calls it.
 */
#include "scenes/RunServices.h"

#include <memory>

#include "achievements/AchievementManager.h"
#include "app/AppEngine.h"
#include "pointer_navigation/PointerNavigationKit.h"
#include "rest/RestManager.h"
#include "scenes/SceneKit.h"
#include "screen_flow/AudioManager.h"
#include "screen_flow/ScreenFadeManager.h"
#include "screen_flow/ScreenFlowKit.h"
#include "signin/GameManager.h"

namespace Launch {

using namespace Engine;

// Each service is checked separately, so a partly equipped run gets only what it lacks and
// repeated calls add no second copy.
void BuildRunServices(Scene& scene) {
    if (Valdrin::General::ScreenFadeManager::Instance() == nullptr)
        Valdrin::General::BuildScreenFade(scene);
    if (Valdrin::Audio::AudioManager::Instance() == nullptr)
        Valdrin::General::BuildAudioManager(scene);
    if (!Corvex::Rest::RestManager::Instance())
        scene.CreateObject("RestManager").AddComponent<Corvex::Rest::RestManager>();
    if (GameManager::Instance() == nullptr)
        scene.CreateObject("GameManager").AddComponent<GameManager>();
    if (Achievements::AchievementManager::Instance() == nullptr) {
        SceneObject& object = scene.CreateObject("AchievementManager");
        object.SetActive(false);  // the library is in place before it wakes
        auto& checker = object.AddComponent<Achievements::AchievementManager>();
        checker.AchievementLibrary = std::make_shared<Achievements::AchievementLibrary>(
            Achievements::AchievementLibrary::LoadFromResources());
        object.SetActive(true);
    }
    // Keyboard play on every screen from here on.
    Valdrin::PointerNavigation::EnsurePointerNavigation(scene);
}

// Settings are used only when the engine object is created here; an engine that is already running
// keeps its own.
void EnsureRunObjects(Scene& scene, const std::optional<Corvex::Settings::AppSettings>& settings) {
    Kit::EnsureEventSystem(scene);
    if (Corvex::Framework::AppEngine::Instance() == nullptr) {
        SceneObject& object = scene.CreateObject("AppEngine");
        // Kept inactive while the component is added and given its settings, so they are in place
        // when it wakes.
        object.SetActive(false);
        object.AddComponent<Corvex::Framework::AppEngine>().appSettings = settings;
        object.SetActive(true);
    }
    BuildRunServices(scene);
}

}  // namespace Launch
