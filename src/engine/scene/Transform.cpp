/*
 * Converts poses between an object's local space and the world by walking up the parent chain on
 * each request, so the cost grows with the depth. Getters combine the local fields with the
 * parent's answer. Setters take a world value, bring it into the parent's space and store only the
 * local field, so children move along without being touched. Calls about children, parents and
 * sibling order are handed to the owning SceneObject.
 */
#include "engine/scene/Transform.h"

#include <bit>
#include <cstdint>

#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {
// A w of -1 also turns nothing but fails this test, which costs the caller a full product and not
// a wrong answer.
bool IsExactIdentity(const Quaternion& q) {
    // Bits, not values: -0 would come out of a product as +0.
    return std::bit_cast<std::uint32_t>(q.x) == 0 && std::bit_cast<std::uint32_t>(q.y) == 0 &&
           std::bit_cast<std::uint32_t>(q.z) == 0 && q.w == 1.0f;
}

// Multiplies from the root down with the parent on the left, so the object's own turn acts first
// and its ancestors' turns after it.
Quaternion ChainRotation(const Transform& t) {
    const Transform* p = t.Parent();
    return p ? ChainRotation(*p) * t.localRotation : t.localRotation;
}

// An axis scaled to 0 has lost its coordinate, so it comes back as 0 and not as infinity or NaN: 6
// with scale 2 gives 3, 6 with scale 0 gives 0.
Vector3 InverseScale(Vector3 v, Vector3 s) {
    auto d = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Transform* Transform::Parent() const {
    SceneObject* p = owner_->Parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::GetPosition() const {
    const Transform* p = Parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = Parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::GetRotation() const {
    // Most chains (every flat user interface) turn nowhere, and the product of identities is
    // the identity bit for bit: one walk of comparisons instead of a product per level.
    bool turned = false;
    for (const Transform* t = this; t != nullptr && !turned; t = t->Parent())
        turned = !IsExactIdentity(t->localRotation);
    // If no link turns, localRotation is itself the identity and so stands for the whole chain.
    return turned ? ChainRotation(*this) : localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
    const Transform* p = Parent();
    // World rotation is parent * local, so the parent's inverse has to stand on the left.
    localRotation = p ? Quaternion::Inverse(p->GetRotation()) * world : world;
}

Vector3 Transform::GetLossyScale() const {
    const Transform* p = Parent();
    return p ? Vector3::Scale(p->GetLossyScale(), localScale) : localScale;
}

void Transform::SetPositionAndRotation(Vector3 position, const Quaternion& rotation) {
    // The two calls don't disturb each other: each is solved against the parent, not against this
    // object's own pose.
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // A turn on the right acts about the object's own axes, one on the left about the world's.
        // Normalizing keeps rounding from piling up over many small turns.
        localRotation = Quaternion::Normalize(localRotation * turn);
    } else {
        SetRotation(Quaternion::Normalize(turn * GetRotation()));
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        localRotation = Quaternion::Normalize(localRotation * turn);
    } else {
        SetRotation(Quaternion::Normalize(turn * GetRotation()));
    }
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // The delta is in world units even for Space::Self: under an unrotated parent scaled by 2,
    // moving by 2 changes localPosition by 1.
    SetPosition(GetPosition() + (relativeTo == Space::Self ? GetRotation() * delta : delta));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - GetPosition();
    // Within about 1e-6 units of the target there is no usable direction, so the rotation stays as
    // it is.
    if (dir.SqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    const Transform* p = Parent();
    return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then turn, then move: with position 10, scale 2 and no rotation, 3 becomes 16. The
    // inverse undoes these in the opposite order.
    Vector3 inParent = localPosition + localRotation * Vector3::Scale(localScale, local);
    const Transform* p = Parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = Parent();
    // Ancestors are undone first, because localPosition is given in the parent's space.
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    return InverseScale(Quaternion::Inverse(localRotation) * (inParent - localPosition),
                        localScale);
}

Vector3 Transform::TransformVector(Vector3 local) const {
    Vector3 inParent = localRotation * Vector3::Scale(localScale, local);
    const Transform* p = Parent();
    return p ? p->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    const Transform* p = Parent();
    Vector3 inParent = p ? p->InverseTransformVector(world) : world;
    return InverseScale(Quaternion::Inverse(localRotation) * inParent, localScale);
}

int Transform::ChildCount() const {
    return owner_->ChildCount();
}
Transform& Transform::GetChild(int index) const {
    return owner_->GetChild(index).transform();
}
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}
int Transform::GetSiblingIndex() const {
    return owner_->GetSiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    owner_->SetSiblingIndex(index);
}
void Transform::SetAsFirstSibling() {
    owner_->SetAsFirstSibling();
}
void Transform::SetAsLastSibling() {
    owner_->SetAsLastSibling();
}

}  // namespace Engine
