#include "app/SceneManager.h"

#include "app/MessageType.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Corvex::Framework {

using Engine::MessageBus;

void SceneManager::Awake() {
    changeToken = MessageBus::Subscribe<std::string>(
        MessageType::ChangeScene, [this](std::string name) { ChangeScene(name); });
    addToken = MessageBus::Subscribe<std::string>(MessageType::AddScene,
                                                  [this](std::string name) { AddScene(name); });
    instance = this;
}

void SceneManager::OnDestroy() {
    MessageBus::Unsubscribe(*changeToken);
    MessageBus::Unsubscribe(*addToken);
}

void SceneManager::ChangeScene(const std::string& sceneName) {
    // A manager whose object is switched off cannot run the change (its sequence would be
    // refused and the manager would stay busy for good): answer like a busy one.
    if (*isLoading || !gameObject().ActiveInHierarchy()) {
        MessageBus::Post(MessageType::ChangeSceneEnded, false);
        return;
    }
    isLoading = true;
    StartTask(ChangeSceneSequence(sceneName));
}

void SceneManager::AddScene(const std::string& sceneName) {
    Engine::LogInfo("Add scene " + sceneName);
    if (!gameObject().ActiveInHierarchy()) {
        MessageBus::Post(MessageType::AddSceneEnded, sceneName, false);
        return;
    }
    StartTask(AddSceneSequence(sceneName));
}

Engine::Task<> SceneManager::ChangeSceneSequence(std::string sceneName) {
    MessageBus::Post(MessageType::ChangeSceneStarted, sceneName);

    // Cover the screen, and wait for as long as the overlay says the fade takes.
    float fade = 0.0f;
    if (auto* overlay = fadeCanvasGroupUI.Get())
        fade = overlay->FadeIn();
    co_await Engine::WaitForSeconds(fade);

    const Engine::SceneLoadOperation load =
        Engine::Scenes::Load(sceneName, Engine::LoadSceneMode::Single);
    co_await load;

    // A scene that could not be loaded is reported as a failed change (the loader has logged
    // why); the old scenes are still there, and the screen is uncovered all the same.
    MessageBus::Post(MessageType::ChangeSceneEnded, load.Succeeded());

    fade = 0.0f;
    if (auto* overlay = fadeCanvasGroupUI.Get())
        fade = overlay->FadeOut(nullptr);
    co_await Engine::WaitForSeconds(fade);

    isLoading = false;
}

Engine::Task<> SceneManager::AddSceneSequence(std::string sceneName) {
    MessageBus::Post(MessageType::AddSceneStarted, sceneName);
    const Engine::SceneLoadOperation load =
        Engine::Scenes::Load(sceneName, Engine::LoadSceneMode::Additive);
    co_await load;
    MessageBus::Post(MessageType::AddSceneEnded, sceneName, load.Succeeded());
}

}  // namespace Corvex::Framework
