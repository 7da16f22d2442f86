/*
 * Keeps each element's Transform in step with its anchors, pivot, size delta and anchored
 * position, and converts between screen points and element rectangles. Reads and writes first run
 * up the chain of parent RectTransforms, because a child's place depends on its parent's
 * rectangle; PlaceInParent then does the placing for one element. A position set directly on the
 * Transform is noticed by comparing it with the last one written here, and becomes the new
 * anchored position. The placement fields are mutable, so even const getters may move Transforms.
 * Setters that resize also place the subtree again.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#include "engine/scene/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

// The pointers to the canvas, group and graphic are left out, since they refer to components on
// the source's object. The last written position and reference are carried over, so a copy whose
// Transform holds the same position is not mistaken for one that was moved.
RectTransform::RectTransform(const RectTransform& other)
    : Cloneable<RectTransform>(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      anchoredPosition_(other.anchoredPosition_),
      writtenLocal_(other.writtenLocal_),
      lastReference_(other.lastReference_),
      placed_(other.placed_) {}

void RectTransform::OnDestroy() {
    Changed(true);
}

void RectTransform::Awake() {
    Changed(true);
    // Companions that woke up before this component was added.
    for (const auto& c : gameObject().Components()) {
        if (c->IsDestroyed())
            continue;
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()))
            canvas_ = canvas;
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get()))
            group_ = group;
        // The first live graphic wins, whereas for canvas and group a later one replaces an
        // earlier one.
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && !graphic_)
            graphic_ = graphic;
    }
}

// Linear search that skips destroyed components, so a live RectTransform listed after a destroyed
// one is still found. Null when there is none.
RectTransform* RectTransform::Of(const SceneObject& object) {
    // RectTransform is final, so comparing the dynamic type is enough and much cheaper than a
    // dynamic_cast through the component hierarchy.
    for (const auto& c : object.Components()) {
        Component* component = c.get();
        if (typeid(*component) == typeid(RectTransform) && !component->IsDestroyed())
            return static_cast<RectTransform*>(component);
    }
    return nullptr;
}

// Looks at the immediate parent alone: a plain object in between cuts the element off from
// RectTransforms higher up.
RectTransform* RectTransform::ParentRectTransform() const {
    SceneObject* parent = gameObject().Parent();
    return parent ? Of(*parent) : nullptr;
}

// The point in the parent's space from which the anchored position is measured: the pivot's share
// of the way between the anchors. With a parent from x = -100, 200 wide, anchors 0.5 to 1 and
// pivot 0.5, the blend is 0.75 and the reference is -100 + 150 = 50. Without a parent rectangle it
// is the origin.
Vector2 RectTransform::AnchorReference(const Rect* parentRect) const {
    if (!parentRect)
        return {};
    Vector2 blend = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return Vector2{parentRect->x, parentRect->y} + Vector2::Scale(parentRect->Size(), blend);
}

// Records what it writes, so the next PlaceInParent does not take this for an outside move. The
// depth, z, is left alone.
void RectTransform::WriteLocal(Vector2 local) const {
    Vector3& p = gameObject().transform().localPosition;
    p.x = local.x;
    p.y = local.y;
    writtenLocal_ = local;
}

// Returns the rectangle relative to the element's own pivot, so moving the element does not change
// it. The caller must pass a parent rectangle that is already up to date.
Rect RectTransform::PlaceInParent(const Rect* parentRect) const {
    Vector2 reference = AnchorReference(parentRect);
    const Vector3& p = gameObject().transform().localPosition;
    Vector2 local{p.x, p.y};
    // An outside move takes precedence over a changed reference: the element stays where it was
    // put and its anchored position is worked out anew. With reference 50 and a Transform moved to
    // x = 80, the anchored x becomes 30.
    if (local != writtenLocal_) {
        // Moved through the Transform: that is the new placement.
        anchoredPosition_ = local - reference;
        writtenLocal_ = local;
    } else if (!placed_ || reference != lastReference_) {
        WriteLocal(reference + anchoredPosition_);
    }
    lastReference_ = reference;
    placed_ = true;
    Vector2 parentSize = parentRect ? parentRect->Size() : Vector2{};
    // The anchors' span of the parent plus the size delta: a parent 200 wide, anchors 0.25 to 0.75
    // and delta 10 give 110, and pivot 0.5 then puts the left edge at -55.
    Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The result points into the caller's storage, which must outlive its use. Null means that the
// parent has no RectTransform.
const Rect* RectTransform::SyncedParentRect(Rect& storage) const {
    if (RectTransform* parent = ParentRectTransform()) {
        storage = parent->SyncChain();
        return &storage;
    }
    return nullptr;
}

// Recurses to the topmost RectTransform and places elements on the way back down, so the cost
// grows with depth.
Rect RectTransform::SyncChain() const {
    Rect storage;
    const Rect* parentRect = SyncedParentRect(storage);
    if (!parentRect && canvas_ && !canvas_->IsDestroyed() && canvas_->IsRootCanvas()) {
        // When the canvas reports true here, the whole subtree is placed again, not just the chain
        // that leads to the caller.
        if (canvas_->PlaceRoot(const_cast<RectTransform&>(*this))) {
            Rect rect = PlaceInParent(parentRect);
            PlaceSubtree(rect);
            return rect;
        }
    }
    return PlaceInParent(parentRect);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    SetAnchors(value, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 value) {
    SetAnchors(anchorMin_, value);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Rect storage;
    const Rect* parentRect = SyncedParentRect(storage);
    // Takes in any pending outside move while the old anchors still hold. Done after the change,
    // the anchored position would be measured from the wrong reference.
    PlaceInParent(parentRect);
    bool changed = anchorMin_ != min || anchorMax_ != max;
    Changed(changed);
    anchorMin_ = min;
    anchorMax_ = max;
    Rect rect = PlaceInParent(parentRect);
    if (changed)
        PlaceSubtree(rect);
}

void RectTransform::SetPivot(Vector2 value) {
    Rect storage;
    const Rect* parentRect = SyncedParentRect(storage);
    PlaceInParent(parentRect);
    bool changed = pivot_ != value;
    Changed(changed);
    pivot_ = value;
    Rect rect = PlaceInParent(parentRect);
    if (changed)
        PlaceSubtree(rect);
}

void RectTransform::SetSizeDelta(Vector2 value) {
    Rect storage;
    const Rect* parentRect = SyncedParentRect(storage);
    PlaceInParent(parentRect);
    if (sizeDelta_ == value)
        return;
    Changed(true);
    sizeDelta_ = value;
    PlaceSubtree(PlaceInParent(parentRect));
}

// Inactive children are placed too. The descent stops at a child without a RectTransform.
void RectTransform::PlaceSubtree(const Rect& rect) const {
    // Children follow their anchors at once, so their Transforms are right for anyone who
    // reads them directly (a move that keeps the world pose, a renderer).
    for (const auto& child : gameObject().Children()) {
        if (RectTransform* c = Of(*child))
            c->PlaceSubtree(c->PlaceInParent(&rect));
    }
}

Vector2 RectTransform::AnchoredPosition() const {
    (void)SyncChain();
    return anchoredPosition_;
}

// Children need no new placement, as this element's rectangle is relative to its pivot and keeps
// its values.
void RectTransform::SetAnchoredPosition(Vector2 value) {
    Rect storage;
    const Rect* parentRect = SyncedParentRect(storage);
    // Also refreshes lastReference_, which the write below adds to the new value.
    PlaceInParent(parentRect);
    anchoredPosition_ = value;
    WriteLocal(lastReference_ + value);
}

void RectTransform::SetAnchoredPositionX(float x) {
    Vector2 p = AnchoredPosition();
    SetAnchoredPosition({x, p.y});
}

void RectTransform::SetAnchoredPositionY(float y) {
    Vector2 p = AnchoredPosition();
    SetAnchoredPosition({p.x, y});
}

Vector3 RectTransform::AnchoredPosition3D() const {
    Vector2 p = AnchoredPosition();
    return {p.x, p.y, gameObject().transform().localPosition.z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    SetAnchoredPosition({value.x, value.y});
    gameObject().transform().localPosition.z = value.z;
}

Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

// Moves the lower left corner and keeps the upper right one. With pivot 0.5, delta 100 and
// position 0 the offsets are -50 and 50; setting -30 gives offset 20, delta 80 and position 10, so
// the upper offset is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - OffsetMin();
    Changed(true);
    sizeDelta_ -= offset;
    SetAnchoredPosition(anchoredPosition_ + Vector2::Scale(offset, Vector2::One() - pivot_));
    PlaceSubtree(GetRect());
}

// Mirror case: the delta grows by the offset and the position shifts by the pivot's share of it,
// which holds the lower left corner still.
void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - OffsetMax();
    Changed(true);
    sizeDelta_ += offset;
    SetAnchoredPosition(anchoredPosition_ + Vector2::Scale(offset, pivot_));
    PlaceSubtree(GetRect());
}

Rect RectTransform::GetRect() const {
    return SyncChain();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3{r.XMin(), r.YMin(), 0.0f}, Vector3{r.XMin(), r.YMax(), 0.0f},
            Vector3{r.XMax(), r.YMax(), 0.0f}, Vector3{r.XMax(), r.YMin(), 0.0f}};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    // Must come before the matrix is read, because fetching the corners may move this element and
    // its parents.
    std::array<Vector3, 4> local = GetLocalCorners();
    Matrix4x4 m = gameObject().transform().LocalToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(local[i]);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners;
    GetWorldCorners(corners);
    return corners;
}

Vector3 RectTransform::WorldCenter() const {
    Rect r = GetRect();
    return gameObject().transform().TransformPoint(Vector3{r.Center().x, r.Center().y, 0.0f});
}

Vector3 RectTransform::Position() const {
    (void)SyncChain();
    return gameObject().transform().GetPosition();
}

// The first sync settles the parents, so the world position is converted against their current
// pose; the second turns the resulting local position into an anchored one.
void RectTransform::SetPosition(Vector3 world) {
    (void)SyncChain();
    gameObject().transform().SetPosition(world);
    (void)SyncChain();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect storage;
    const Rect* parentRect = SyncedParentRect(storage);
    PlaceInParent(parentRect);
    Vector2 parentSize = parentRect ? parentRect->Size() : Vector2{};
    Vector2 old = sizeDelta_;
    if (axis == Axis::Horizontal) {
        // Solves PlaceInParent's size formula for the delta: for 150 in a parent 200 wide with
        // anchors 0 to 1, the delta is -50.
        sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    if (old != sizeDelta_) {
        Changed(true);
        PlaceSubtree(PlaceInParent(parentRect));
    }
}

RectTransform& CreateUIObject(std::string name, SceneObject* parent) {
    SceneObject& object = CreateObject(std::move(name), parent);
    return object.AddComponent<RectTransform>();
}

RectTransform& CreateSizedUIObject(std::string name, SceneObject& parent, Vector2 size,
                                   Vector2 position) {
    RectTransform& rect = CreateUIObject(std::move(name), &parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

RectTransform& CreateStretchedUIObject(std::string name, SceneObject& parent, Vector2 anchorMin,
                                       Vector2 anchorMax) {
    RectTransform& rect = CreateUIObject(std::move(name), &parent);
    StretchOver(rect, anchorMin, anchorMax);
    return rect;
}

// With delta and position both zero the element covers exactly the part of the parent between the
// anchors, whatever its pivot.
void StretchOver(RectTransform& rect, Vector2 anchorMin, Vector2 anchorMax) {
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
}

namespace RectTransformUtility {

namespace {
// The ray of a screen point: through the camera, or straight into an overlay's pixel space.
Ray ScreenRay(Vector2 screen, const Camera* camera) {
    if (camera)
        return camera->ScreenPointToRay(screen);
    Ray ray;
    ray.origin = {screen.x, screen.y, 0.0f};
    ray.direction = {0.0f, 0.0f, 1.0f};
    return ray;
}
}  // namespace

// Intersects the ray with the element's infinite plane; the rectangle's bounds are not checked. On
// false, worldPoint is left untouched.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                        const Camera* camera, Vector3& worldPoint) {
    rect.UpdatePlacement();
    const Transform& t = rect.gameObject().transform();
    Vector3 normal = t.GetRotation() * Vector3::Forward();
    Vector3 point = t.GetPosition();
    Ray ray = ScreenRay(screen, camera);
    float denom = Vector3::Dot(ray.direction, normal);
    // The ray runs nearly parallel to the plane, and dividing would give a huge or undefined
    // distance.
    if (std::fabs(denom) < 1e-7f)
        return false;
    float distance = Vector3::Dot(point - ray.origin, normal) / denom;
    // Behind the camera. An overlay ray starts at z = 0, so elements at negative z are
    // legitimately reached with a negative distance.
    if (camera && distance < 0.0f)
        return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                        const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world))
        return false;
    Vector3 local = rect.gameObject().transform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

// Purely geometric, edges included: unlike Raycaster::RaycastAll it ignores enabled flags, canvas
// groups and whatever lies on top.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local))
        return false;
    return rect.GetRect().ContainsInclusive(local);
}

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera)
        return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Axis-aligned box around the projected corners, so a turned element gets a box larger than
// itself: a square of 100 pixels turned by 45 degrees yields about 141 by 141.
Rect ScreenRect(const RectTransform& rect, const Camera* camera) {
    std::array<Vector3, 4> corners = rect.GetWorldCorners();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const Vector3& c : corners) {
        Vector2 s = WorldToScreenPoint(camera, c);
        minX = std::min(minX, s.x);
        minY = std::min(minY, s.y);
        maxX = std::max(maxX, s.x);
        maxY = std::max(maxY, s.y);
    }
    return Rect::MinMax(minX, minY, maxX, maxY);
}

}  // namespace RectTransformUtility

}  // namespace Engine::UI
