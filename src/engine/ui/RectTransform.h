#pragma once
// The rectangle of a user-interface element, placed relative to its parent's rectangle.
//
// A RectTransform is a component beside the object's Transform. Its own values (anchors,
// pivot, anchored position, size delta) are the element's placement; it writes the x and y of
// the Transform's local position from them, so world values, drawing and hit tests all read
// the ordinary Transform. Moving the Transform directly (SetParent keeping the world pose,
// localPosition = ..., SetPosition) is taken over as a new anchored position the next time the
// element is read, so game code may use either form.
//
// When an element's size, anchors or pivot change, its descendants are placed again at once,
// so their Transforms are right for code that reads them directly. A root canvas follows the
// screen size when it is read and in every frame's LateUpdate.
//
//   rect size     = parent size * (anchorMax - anchorMin) + sizeDelta
//   local pos xy  = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//                   + anchoredPosition
//
// Corners are in the engine's order: bottom left, top left, top right, bottom right.
#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class Canvas;
class CanvasGroup;
class Graphic;

class RectTransform final : public Cloneable<RectTransform> {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform& other);

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    // Setting anchors or pivot keeps the anchored position (the element moves with them).
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    void SetAnchoredPositionX(float x);
    void SetAnchoredPositionY(float y);
    // With the Transform's local z.
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 value);

    // Lower-left and upper-right corner of the rectangle relative to the anchors.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // The rectangle in the element's own space (the pivot at the origin).
    Rect GetRect() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // The corners in world space through the whole Transform chain (rotation, scale, canvas
    // placement); for a screen-space overlay canvas world space is screen pixels.
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // The rectangle's centre in world space.
    Vector3 WorldCenter() const;

    // World position of the pivot (the Transform's position, brought up to date first).
    Vector3 Position() const;
    void SetPosition(Vector3 world);

    // Sets the size along an axis, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The RectTransform of the parent object, or null.
    RectTransform* ParentRectTransform() const;

    // Brings the Transform's local position up to date with the parent rectangle (and every
    // ancestor's); readers above call it themselves.
    void UpdatePlacement() const { (void)SyncChain(); }

    // --- For the engine's UI walkers ------------------------------------------------------
    // One placement step given the parent's rectangle (null: no rectangular parent); returns
    // this element's rectangle. Ancestors must be placed already.
    Rect PlaceInParent(const Rect* parentRect) const;
    // The UI components on the same object (each registers itself when it wakes up).
    Canvas* CanvasHere() const { return canvas_; }
    CanvasGroup* GroupHere() const { return group_; }
    Graphic* GraphicHere() const { return graphic_; }
    void RegisterCanvas(Canvas* c) { Changed(canvas_ != c), canvas_ = c; }
    void RegisterGroup(CanvasGroup* g) { Changed(group_ != g), group_ = g; }
    void RegisterGraphic(Graphic* g) { Changed(graphic_ != g), graphic_ = g; }
    // Counts changes that alter rectangle sizes or which UI components sit where (not mere
    // moves, which show in the Transform); walkers that keep a snapshot compare it.
    static std::uint64_t ShapeVersion() { return shapeVersion_; }

    // The RectTransform of an object, or null; fast enough for per-element walks.
    static RectTransform* Of(const SceneObject& object);
    // The same without looking at destruction marks, for walkers that check the few objects
    // they report (a component destroyed this frame is still in place until the frame ends).
    static RectTransform* OfUnchecked(const SceneObject& object) {
        for (const auto& c : object.Components()) {
            Component* component = c.get();
            if (typeid(*component) == typeid(RectTransform))
                return static_cast<RectTransform*>(component);
        }
        return nullptr;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class Canvas;  // a root canvas drives its own rectangle
    Rect SyncChain() const;
    Vector2 AnchorReference(const Rect* parentRect) const;
    const Rect* SyncedParentRect(Rect& storage) const;
    void WriteLocal(Vector2 local) const;
    void PlaceSubtree(const Rect& rect) const;
    static void Changed(bool changed) {
        if (changed)
            ++shapeVersion_;
    }
    inline static std::uint64_t shapeVersion_ = 0;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchoredPosition_{};
    // The local x, y last written (or taken over) and the anchor reference it was made for:
    // a differing Transform means someone moved it; a differing reference means the parent
    // changed and the element must follow.
    mutable Vector2 writtenLocal_{};
    mutable Vector2 lastReference_{};
    mutable bool placed_ = false;

    Canvas* canvas_ = nullptr;
    CanvasGroup* group_ = nullptr;
    Graphic* graphic_ = nullptr;
};

// A new scene object with a RectTransform (the first component, so walkers find it fast).
RectTransform& CreateUIObject(std::string name, SceneObject* parent = nullptr);
// A new element of `size` whose centre lies `position` away from its parent's centre.
RectTransform& CreateSizedUIObject(std::string name, SceneObject& parent, Vector2 size,
                                   Vector2 position = {});
// A new element covering the part of its parent between `anchorMin` (lower left) and
// `anchorMax` (upper right), given as fractions of the parent's rectangle; see StretchOver.
RectTransform& CreateStretchedUIObject(std::string name, SceneObject& parent,
                                       Vector2 anchorMin = {0.0f, 0.0f},
                                       Vector2 anchorMax = {1.0f, 1.0f});
// Anchors the element to that part of its parent with no margin and no offset, so it follows
// the parent's size; the defaults cover the whole parent.
void StretchOver(RectTransform& rect, Vector2 anchorMin = {0.0f, 0.0f},
                 Vector2 anchorMax = {1.0f, 1.0f});

// Conversions between screen points and element rectangles. `camera` is the canvas's event
// camera: null for a screen-space overlay canvas, whose world space is screen pixels.
namespace RectTransformUtility {
// The point of the element's plane under the screen point, in the element's local space.
// False when the element's plane is seen edge-on or lies behind the camera.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                        const Camera* camera, Vector2& localPoint);
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                        const Camera* camera, Vector3& worldPoint);
// Edges included.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                  const Camera* camera = nullptr);
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
// The screen-space bounding box of the element's world corners.
Rect ScreenRect(const RectTransform& rect, const Camera* camera);
}  // namespace RectTransformUtility

}  // namespace Engine::UI
