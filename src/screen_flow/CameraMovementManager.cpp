#include "screen_flow/CameraMovementManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"

namespace Valdrin::General {

using Engine::Ref;
using Engine::Task;

void CameraMovementManager::Awake() {
    if (!mainCamera)
        mainCamera = Engine::Camera::Main();
}

std::optional<CameraPosition> CameraMovementManager::GetCameraPosition(
    CameraPositionTag tag) const {
    for (const CameraPosition& p : positions) {
        if (p.CameraPositionTag == tag)
            return p;
    }
    return std::nullopt;
}

Task<> CameraMovementManager::MoveCameraToPositionAsync(CameraPositionTag targetTag) {
    if (*isMoving) {
        Engine::LogWarning(ALREADY_MOVING_WARNING);
        co_return;
    }
    const std::optional<CameraPosition> place = GetCameraPosition(targetTag);
    if (!place)
        throw std::runtime_error("No camera position for this place.");
    if (!place->Transform)
        throw std::runtime_error("The camera position has no transform.");
    co_await PerformCameraMovement(place->Transform);
}

Task<> CameraMovementManager::PerformCameraMovement(Ref<Engine::SceneObject> targetTransform) {
    Ref<CameraMovementManager> self(this);
    Ref<Engine::Camera> camera = mainCamera;
    if (!camera)
        throw std::runtime_error("There is no camera to move.");
    *isMoving = true;
    // A move whose sequence is stopped half way (its owner deactivated or destroyed) must not
    // leave the camera marked busy for good: every later move would be refused.
    struct ReleaseWhenGone {
        Ref<CameraMovementManager> manager;
        ~ReleaseWhenGone() {
            if (manager)
                *manager->isMoving = false;
        }
    } release{self};
    // Settings and goal are taken once: later changes of the target are not followed.
    const float duration = moveDuration;
    const Engine::AnimationCurve curve = movementCurve;
    const Engine::Vector3 startPosition = camera->transform().GetPosition();
    const Engine::Quaternion startRotation = camera->transform().GetRotation();
    const Engine::Vector3 goalPosition = targetTransform->transform().GetPosition();
    const Engine::Quaternion goalRotation = targetTransform->transform().GetRotation();

    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (!camera) {
            // The camera went with its scene: the manager is free for the next move.
            if (self)
                *self->isMoving = false;
            throw std::runtime_error("The camera went away during a move.");
        }
        const float p = Engine::Mathf::Clamp01(curve.Evaluate(elapsed / duration));
        camera->transform().SetPositionAndRotation(
            startPosition + (goalPosition - startPosition) * p,
            Engine::Quaternion::Slerp(startRotation, goalRotation, p));
        elapsed += Engine::Time::DeltaTime();
        co_await Engine::NextFrame();
    }
    if (camera)
        camera->transform().SetPositionAndRotation(goalPosition, goalRotation);
    if (self)
        *self->isMoving = false;
}

}  // namespace Valdrin::General
