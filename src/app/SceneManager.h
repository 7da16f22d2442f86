#pragma once
// Scene changes by message: anyone posts ChangeScene (or AddScene) with a scene name on the
// bus, and the manager covers the screen with its overlay, loads the scene and uncovers the
// screen, announcing each stage on the bus (see MessageType.h for the arguments).
//
// Only one change runs at a time; a request that arrives meanwhile is answered at once with
// ChangeSceneEnded(false) and dropped, not queued. Adding a scene ignores the running change.
// The manager and its overlay must outlive the change they run, so they belong on a
// persistent object (the engine object's); a manager that goes with the old scene stops there.
#include <string>

#include "app/FadeCanvasGroupUI.h"
#include "app/Transient.h"
#include "engine/scene/Component.h"
#include "engine/scene/MessageBus.h"

namespace Corvex::Framework {

class SceneManager : public Engine::Cloneable<SceneManager> {
public:
    // The manager registered last, or null.
    static SceneManager* Instance() { return instance.Get(); }

    // True while a scene change runs: from the request until the fade-out has had its time.
    bool IsLoading() const { return *isLoading; }

    // The overlay that covers the screen during a change (set in the scene).
    Engine::Ref<Nerida::Tools::FadeCanvasGroupUI> fadeCanvasGroupUI;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ChangeScene(const std::string& sceneName);
    void AddScene(const std::string& sceneName);
    Engine::Task<> ChangeSceneSequence(std::string sceneName);
    Engine::Task<> AddSceneSequence(std::string sceneName);

    static inline Engine::Ref<SceneManager> instance;

    Utils::Transient<bool> isLoading{false};
    Utils::Transient<Engine::MessageBus::Token> changeToken{0};
    Utils::Transient<Engine::MessageBus::Token> addToken{0};
};

}  // namespace Corvex::Framework
