#include "props/SmallBehaviours.h"

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Device.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

// Both turn a little in every frame: each asks for the next one, or a frame loop at rest
// would let them stand still.
void ObjectRotator::Update() {
    transform().Rotate(rotationPerSecond * Engine::Time::DeltaTime());
    if (rotationPerSecond.x != 0.0f || rotationPerSecond.y != 0.0f || rotationPerSecond.z != 0.0f)
        Engine::World::RequestNextFrame();
}

void RotatingImage::Update() {
    transform().Rotate(Engine::Vector3{0.0f, 0.0f, 1.0f},
                       Engine::Time::DeltaTime() * DEGREES_PER_SECOND);
    Engine::World::RequestNextFrame();
}

void DeleteStoredSettings::DeleteSettings() {
    Engine::SettingsStore::Shared().DeleteAll();
    Engine::LogInfo("Stored settings deleted");
    onDeleted.Invoke();
}

void ExitApp::QuitApp() {
    Engine::Application::Quit();
}
