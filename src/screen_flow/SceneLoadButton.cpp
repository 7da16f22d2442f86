/*
 * Runs a scene change as one coroutine that a click starts. Awake hooks the click, and LoadScene
 * launches the task without waiting for it. The coroutine is static and takes the scene name by
 * value, so it can go on after the button is gone.
 */
#include "screen_flow/SceneLoadButton.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"
#include "popup/PopupManager.h"
#include "screen_flow/ScreenFadeManager.h"

namespace Valdrin::General {

void SceneLoadButton::Awake() {
    if (auto* button = GetComponent<Engine::UI::Button>()) {
        Engine::Ref<SceneLoadButton> self(this);
        button->onClick.AddListener([self] {
            if (self)
                self->LoadScene();
        });
    }
}

void SceneLoadButton::LoadScene() {
    Engine::Tasks::Start(LoadSceneAsync(sceneToLoad));
}

Engine::Task<> SceneLoadButton::LoadSceneAsync(std::string sceneToLoad) {
    Popup::PopupManager::ClosePopups();
    if (ScreenFadeManager* fade = ScreenFadeManager::Instance())
        co_await fade->Fade(true);
    else
        Engine::LogError("ScreenFadeManager instance is missing.");

    Engine::SceneLoadOperation load = Engine::Scenes::Load(sceneToLoad);
    co_await load;
    if (!load.Succeeded())
        Engine::LogError(fmt::format("Scene {0} could not be loaded.", sceneToLoad));

    // Looked up again after the load, since a manager found before the wait may no longer exist.
    if (ScreenFadeManager* fade = ScreenFadeManager::Instance())
        co_await fade->Fade(false);
}

}  // namespace Valdrin::General
