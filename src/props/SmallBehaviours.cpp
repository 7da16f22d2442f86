#include "props/SmallBehaviours.h"

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Device.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

void ObjectRotator::Start() {
    if (stepSeconds > 0.0f)
        StartTask(Steps());
}

// Turning smoothly, both turn a little in every frame: each asks for the next one, or a frame
// loop at rest would let them stand still.
void ObjectRotator::Update() {
    if (stepSeconds > 0.0f)
        return;
    transform().Rotate(rotationPerSecond * Engine::Time::DeltaTime());
    if (rotationPerSecond.x != 0.0f || rotationPerSecond.y != 0.0f || rotationPerSecond.z != 0.0f)
        Engine::World::RequestNextFrame();
}

// A waiting task is a timer the frame loop wakes for; the steps need no frame in between.
// Set to turn smoothly later, it stops stepping.
Engine::Task<> ObjectRotator::Steps() {
    while (stepSeconds > 0.0f) {
        const float step = stepSeconds;
        co_await Engine::WaitForSeconds(step);
        if (stepSeconds > 0.0f && IsActiveAndEnabled())
            transform().Rotate(rotationPerSecond * step);
    }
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
