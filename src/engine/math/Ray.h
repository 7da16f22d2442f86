#pragma once
// A ray and an infinite plane; world-space canvases are hit by casting the pointer's ray
// onto the canvas plane.
#include <cmath>
#include <optional>

#include "engine/math/Vector.h"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
    Vector3 normal{0, 0, 1};  // unit length
    float distance = 0.0f;    // signed distance of the origin from the plane along -normal

    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // Distance along the ray to the plane, when the ray meets it in front of its origin.
    std::optional<float> Raycast(const Ray& ray) const {
        float denom = Vector3::Dot(ray.direction, normal);
        if (std::fabs(denom) < 1e-7f)
            return std::nullopt;
        float t = -(Vector3::Dot(ray.origin, normal) + distance) / denom;
        if (t < 0.0f)
            return std::nullopt;
        return t;
    }
};

}  // namespace Engine
