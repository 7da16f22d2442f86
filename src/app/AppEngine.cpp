#include "app/AppEngine.h"

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Device.h"
#include "engine/scene/SceneObject.h"

namespace Corvex::Framework {

const Corvex::Settings::AppSettings* AppEngine::Settings() {
    AppEngine* engine = instance.Get();
    if (engine == nullptr) {
        Engine::LogError("AppEngine instance is missing.");
        return nullptr;
    }
    return engine->appSettings ? &*engine->appSettings : nullptr;
}

void AppEngine::Awake() {
    if (instance) {
        Engine::LogError("You can not have more than one instance of the AppEngine.");
        Engine::Destroy(gameObject());
        return;
    }
    // Nothing in the game writes "Account"; a value left by an older installation must not
    // be taken for a signed-in account.
    Engine::SettingsStore::Shared().DeleteKey("Account");

    instance = this;
    Engine::DontDestroyOnLoad(gameObject());

    Engine::Screen::SetSleepTimeout(Engine::Screen::NEVER_SLEEP);

    if (auto* label = appVersionLabel.Get(); label != nullptr && appSettings)
        label->text = "v " + appSettings->AppVersion;
}

void AppEngine::Update() {
    if (ManagedUpdate.HasSubscribers())
        ManagedUpdate.Invoke();
}

}  // namespace Corvex::Framework
