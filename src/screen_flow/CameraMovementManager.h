#pragma once
// Moves the main camera between the named places of the main scene (the calendar, the laptop,
// the door) along an ease-in-out curve, one move at a time: a move requested during another
// is refused with a warning and finishes at once, leaving the running move undisturbed.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/Transient.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"

namespace Valdrin::General {

enum class CameraPositionTag : std::int32_t {
    CALENDAR = 0,
    LAPTOP = 1,
    DOOR = 2,
};

struct CameraPosition {
    Valdrin::General::CameraPositionTag CameraPositionTag =
        Valdrin::General::CameraPositionTag::CALENDAR;
    // The object whose world position and rotation the camera takes at this place.
    Engine::Ref<Engine::SceneObject> Transform;
};

class CameraMovementManager : public Engine::Cloneable<CameraMovementManager> {
public:
    static constexpr const char* ALREADY_MOVING_WARNING =
        "Camera is already moving. Ignoring new movement request.";

    // --- Set in the scene ---
    std::vector<CameraPosition> positions;
    // The camera to move; the scene's main camera when unset at creation.
    Engine::Ref<Engine::Camera> mainCamera;
    // Seconds per move.
    float moveDuration = 4.0f;
    // Normalised time to progress; flat at both ends.
    Engine::AnimationCurve movementCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // Moves the camera to the place. Fails when `positions` has no such place (the camera
    // then stays where it is) or when the camera goes away during the move.
    Engine::Task<> MoveCameraToPositionAsync(CameraPositionTag targetTag);
    // The first entry of that place, or none.
    std::optional<CameraPosition> GetCameraPosition(CameraPositionTag tag) const;

    bool IsMoving() const { return *isMoving; }
    // Clears the flag; a move under way still runs to its end.
    void StopMovement() { *isMoving = false; }

protected:
    void Awake() override;

private:
    Engine::Task<> PerformCameraMovement(Engine::Ref<Engine::SceneObject> targetTransform);

    Corvex::Utils::Transient<bool> isMoving{false};
};

}  // namespace Valdrin::General
