/*
 * Projects points between world, viewport and screen space, and builds the view and projection
 * matrices for renderers. World points go through a Mapping, a snapshot of pose and lens, which
 * turns them into camera space, then into -1..1 coordinates, then into 0..1 viewport coordinates
 * and pixels. The way back runs from ScreenToWorldPoint through ViewportToWorldPoint, which reads
 * the live pose and must stay the inverse of Mapping::ToViewport. Sizes come from the target
 * texture if there is one, else from Screen.
 */
#include "engine/scene/Camera.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/scene/Device.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {
// Keeps points on the camera plane from dividing by zero; they land far off screen.
float SafeDepth(float z) {
    constexpr float tiny = 1e-6f;
    if (std::fabs(z) >= tiny)
        return z;
    // The sign is kept so that a point just behind the camera still counts as behind; exactly zero
    // counts as in front.
    return z < 0.0f ? -tiny : tiny;
}
}  // namespace

Camera* Camera::Main() {
    Camera* found = nullptr;
    // Passing false skips inactive objects, but disabled components are still visited, hence the
    // Enabled() check. Returning false from the visitor ends the search at the first match.
    Detail::VisitComponents(false, [&](Component& c) {
        auto* cam = dynamic_cast<Camera*>(&c);
        if (cam && cam->Enabled() && cam->gameObject().CompareTag(MAIN_CAMERA_TAG)) {
            found = cam;
            return false;
        }
        return true;
    });
    return found;
}

int Camera::PixelWidth() const {
    return targetTexture ? targetTexture->Width() : Screen::Width();
}
int Camera::PixelHeight() const {
    return targetTexture ? targetTexture->Height() : Screen::Height();
}
float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

// The result does not follow later changes: after the camera moves or its lens or target size
// changes, take a new Mapping.
Camera::Mapping Camera::CurrentMapping() const {
    const Transform& t = transform();
    Mapping m;
    m.inverseRotation = Quaternion::Inverse(t.GetRotation());
    const Quaternion& q = m.inverseRotation;
    // Comparing bits accepts only +0.0. A component of -0.0, which == would accept, takes the full
    // rotation instead.
    m.unturned = std::bit_cast<std::uint32_t>(q.x) == 0 && std::bit_cast<std::uint32_t>(q.y) == 0 &&
                 std::bit_cast<std::uint32_t>(q.z) == 0 && q.w == 1.0f;
    m.position = t.GetPosition();
    m.orthographic = orthographic;
    m.orthographicSize = orthographicSize;
    m.tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    m.aspect = Aspect();
    m.pixelWidth = static_cast<float>(PixelWidth());
    m.pixelHeight = static_cast<float>(PixelHeight());
    return m;
}

// With orthographicSize 5, a point 5 units above the camera axis gets ndcY 1 and viewport y 1, the
// top edge; a point on the axis gets 0.5. The returned z is the true depth, not the SafeDepth
// value, so callers can recognise points behind the camera by a negative z.
Vector3 Camera::Mapping::ToViewport(Vector3 world) const {
    Vector3 v = unturned ? world - position : inverseRotation * (world - position);
    float ndcX, ndcY;
    if (orthographic) {
        ndcX = v.x / (orthographicSize * aspect);
        ndcY = v.y / orthographicSize;
    } else {
        float z = SafeDepth(v.z);
        ndcX = v.x / (z * tanHalf * aspect);
        ndcY = v.y / (z * tanHalf);
    }
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return CurrentMapping().ToViewport(world);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float ndcX = viewport.x * 2.0f - 1.0f;
    float ndcY = viewport.y * 2.0f - 1.0f;
    Vector3 v;
    if (orthographic) {
        v = {ndcX * orthographicSize * Aspect(), ndcY * orthographicSize, viewport.z};
    } else {
        float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // The offset from the axis grows with depth, so in perspective a z of 0 gives the camera's
        // own position whatever x and y are. In the orthographic case z only moves the point along
        // the forward axis.
        v = {ndcX * tanHalf * Aspect() * viewport.z, ndcY * tanHalf * viewport.z, viewport.z};
    }
    const Transform& t = transform();
    return t.GetPosition() + t.GetRotation() * v;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return CurrentMapping().ToScreen(world);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z});
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic)
        return Ray(origin, transform().Forward());
    // Both points lie on the same line through the camera position, so their difference gives the
    // direction through the pixel. Taking the second one unit deeper keeps them apart even when
    // nearClipPlane is 0.
    Vector3 far = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return Ray(origin, far - origin);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = transform();
    // Unit scale is used in place of the object's own, so scaling the camera object does not
    // distort the view. The z flip that follows turns the +z forward axis into -z: a point 3 units
    // ahead ends up at z = -3.
    Matrix4x4 view = Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), Vector3::One()).Inverse();
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * view;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        // The half width follows from the half height: size 5 at an aspect of 2 spans -10..10 by
        // -5..5.
        float h = orthographicSize, w = orthographicSize * Aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

}  // namespace Engine
