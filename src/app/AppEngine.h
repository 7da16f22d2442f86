#pragma once
// The engine object: one per run, made with the start scene and kept across every later scene
// change. It gives all code the settings record (AppEngine::Settings()), calls the per-frame
// callback list, keeps the screen awake and shows the version. A second engine object (the
// start scene loaded again) removes itself at once.
#include <optional>

#include "app/AppSettings.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace Corvex::Framework {

class AppEngine : public Engine::Cloneable<AppEngine> {
public:
    // The settings of the live engine object; null (with the error "AppEngine instance is
    // missing.") when there is none, and null when it was given no settings.
    static const Corvex::Settings::AppSettings* Settings();

    // The live engine object, or null.
    static AppEngine* Instance() { return instance.Get(); }

    // Called once per frame by the live engine object. Anyone may join or leave.
    static inline Engine::Event<> ManagedUpdate;

    // Set in the scene.
    std::optional<Corvex::Settings::AppSettings> appSettings;
    Engine::Ref<Engine::UI::Text> appVersionLabel;

protected:
    void Awake() override;
    void Update() override;

private:
    static inline Engine::Ref<AppEngine> instance;
};

}  // namespace Corvex::Framework
