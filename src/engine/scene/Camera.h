#pragma once
// A camera on a scene object: it looks along its object's +z (Transform::Forward) with +y up.
// It covers the whole screen (Screen::Width x Height pixels), or with a targetTexture the
// picture it renders into (see RenderTexture.h).
//
// Screen points are pixels with the origin at the LOWER LEFT, y upwards; the z of a screen
// point is the distance in front of the camera along its forward axis (world units).
#include <memory>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/RenderTexture.h"

namespace Engine {

class Camera : public Cloneable<Camera> {
public:
    // Tag that makes a camera the main one.
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float orthographicSize = 5.0f;  // half the visible height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int depth = 0;  // drawing order among cameras, lower first
    // Renders into this picture instead of the screen (null: the screen).
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera on an active object tagged "MainCamera", in find order; null
    // if there is none.
    static Camera* Main();

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // The camera's pose and lens as they are now, for projecting many points: the very
    // arithmetic of WorldToViewportPoint and WorldToScreenPoint (which use it), without
    // looking the pose up through the whole object chain again for each point.
    struct Mapping {
        Quaternion inverseRotation;
        // Turning by the identity gives the point back (at most the sign of a zero differs,
        // which no result shows): a camera looking straight ahead skips it.
        bool unturned = false;
        Vector3 position;
        bool orthographic = false;
        float orthographicSize = 0.0f;
        float tanHalf = 0.0f;
        float aspect = 1.0f;
        float pixelWidth = 0.0f, pixelHeight = 0.0f;
        Vector3 ToViewport(Vector3 world) const;
        Vector3 ToScreen(Vector3 world) const {
            const Vector3 vp = ToViewport(world);
            return {vp.x * pixelWidth, vp.y * pixelHeight, vp.z};
        }
    };
    Mapping CurrentMapping() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // `screen.z` is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Viewport points: (0,0) lower left, (1,1) upper right; z as for screen points.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(Vector2 screen) const;

    // For renderers: OpenGL-style matrices (camera space looks along -z).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
};

}  // namespace Engine
