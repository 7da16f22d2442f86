#pragma once
// The pose of a scene object relative to its parent. Every SceneObject has exactly one,
// reached with obj.transform(); the hierarchy itself (parent, children, sibling order) lives
// on SceneObject, and the parent/child accessors here are conveniences that forward there.
//
// World values are computed from the parent chain on request (nothing is cached), so a
// change anywhere up the chain is seen at once.
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {

class SceneObject;

// Which axes Rotate and Translate use: the object's own or the world's.
enum class Space { Self, World };

class Transform {
public:
    // Local pose, relative to the parent (or the world for a root object).
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1.0f, 1.0f, 1.0f};

    SceneObject& gameObject() const { return *owner_; }
    Transform* Parent() const;  // null for a root object

    Vector3 GetPosition() const;
    void SetPosition(Vector3 world);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 GetLocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation = Quaternion::Euler(degrees); }
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    // Product of the scales up the chain (exact only without rotated non-uniform scales).
    Vector3 GetLossyScale() const;
    void SetPositionAndRotation(Vector3 position, const Quaternion& rotation);

    // Turns by Euler angles (degrees, z then x then y) about the object's own axes or the
    // world's.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    // Moves by `delta` along the object's own axes (rotation only, no scale) or the world's.
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    // Turns so that Forward() points at the world point, Up() as close to `worldUp` as can be.
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());

    Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
    Vector3 Right() const { return GetRotation() * Vector3::Right(); }
    Vector3 Up() const { return GetRotation() * Vector3::Up(); }

    Matrix4x4 LocalMatrix() const {
        return Matrix4x4::TRS(localPosition, localRotation, localScale);
    }
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    // Local point -> world point (position, rotation and scale of the whole chain).
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Directions: rotation only. Vectors: rotation and scale.
    Vector3 TransformDirection(Vector3 local) const { return GetRotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(GetRotation()) * world;
    }
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    // Forwarded to the owning object's hierarchy.
    int ChildCount() const;
    Transform& GetChild(int index) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    // Local pose back to identity.
    void ResetLocal() {
        localPosition = {};
        localRotation = Quaternion::Identity();
        localScale = Vector3::One();
    }

private:
    friend class SceneObject;
    explicit Transform(SceneObject* owner) : owner_(owner) {}
    Transform(const Transform&) = default;
    Transform& operator=(const Transform&) = default;
    SceneObject* owner_;
};

}  // namespace Engine
