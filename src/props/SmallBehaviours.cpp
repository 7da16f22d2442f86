#include "props/SmallBehaviours.h"

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Device.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void ObjectRotator::Update() {
    transform().Rotate(rotationPerSecond * Engine::Time::DeltaTime());
}

void RotatingImage::Update() {
    transform().Rotate(Engine::Vector3{0.0f, 0.0f, 1.0f},
                       Engine::Time::DeltaTime() * DEGREES_PER_SECOND);
}

void DeleteStoredSettings::DeleteSettings() {
    Engine::SettingsStore::Shared().DeleteAll();
    Engine::LogInfo("Stored settings deleted");
    onDeleted.Invoke();
}

void ExitApp::QuitApp() {
    Engine::Application::Quit();
}
