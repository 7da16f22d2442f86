#pragma once
// The root of a user-interface tree and how it meets the screen.
//
//  - ScreenSpaceOverlay: drawn over everything; its world space is screen pixels (the root
//    sits at the screen centre, scaled by the scale factor). No camera is involved.
//  - ScreenSpaceCamera: placed `planeDistance` in front of `worldCamera`, filling its view;
//    without a camera it behaves as an overlay.
//  - WorldSpace: an ordinary object of the 3D world, sized by its own RectTransform; pointer
//    hits cast the event camera's ray onto its plane, so it works at any camera pose.
//
// Scaling (what a canvas scaler does elsewhere): ConstantPixelSize uses the factor set with
// SetScaleFactor; ScaleWithScreenSize matches the screen against `referenceResolution`,
// blending the width and height ratios logarithmically by `matchWidthOrHeight` (0 width,
// 1 height). A world-space canvas reports as its scale factor the screen pixels per canvas
// unit seen through its event camera, so "pointer delta / scale factor" moves an element with
// the pointer there too.
//
// A Canvas below another canvas is a nested canvas: it shares the root's mode and camera;
// with `overrideSorting` its subtree sorts by its own `sortingOrder`. Disabling a canvas hides
// its subtree from drawing and hit tests.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"

namespace Engine::UI {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Cloneable<Canvas> {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only
    Ref<Camera> worldCamera;       // camera mode: the camera; world mode: the event camera
    float planeDistance = 100.0f;

    ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.0f;
    // With ScaleWithScreenSize: the largest factor at which the whole reference rectangle is
    // on screen (the smaller of the width and height ratios), instead of the blend above, so
    // that a window of other proportions shows more around the layout, never less of it.
    bool expandToFit = false;
    // The root keeps the reference size in screen modes: a stage of fixed proportions, fitted
    // whole into the screen and centred (the factor of expandToFit), instead of a rectangle of
    // the screen's proportions. What lies around the stage is the scene's to fill.
    bool keepReferenceSize = false;

    Canvas() = default;
    Canvas(const Canvas& other);

    // Effective factor (see above); a nested canvas reports its root's.
    float ScaleFactor() const;
    // The factor of ConstantPixelSize (and the fall-back of a world canvas without camera).
    void SetScaleFactor(float factor) { scaleFactor_ = factor > 0.0f ? factor : 1.0f; }

    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    const Canvas& RootCanvas() const;
    // The render mode that applies (the root's); camera mode without camera counts as overlay.
    RenderMode EffectiveRenderMode() const;
    // Null for overlay canvases; the camera for camera mode; worldCamera or the main camera
    // for world space.
    Camera* EventCamera() const;
    // The sorting order that applies to this canvas's own elements.
    int EffectiveSortingOrder() const;

    RectTransform& rectTransform() const;

    // Enabled canvases on active objects, in the order they were enabled (roots and nested).
    static const std::vector<Canvas*>& AllEnabled();
    // Root canvases in drawing order, back to front: by sorting order, overlays above
    // camera and world canvases of the same order, then in the order they were enabled.
    // The raycast reports hits in exactly the reverse order.
    static std::vector<Canvas*> RootsInDrawOrder();
    // Brings every root canvas's placement up to date and runs pending layout rebuilds.
    static void ForceUpdateCanvases();

    // Called by the root's RectTransform: sets the root's pose and size for screen modes;
    // true when the size changed.
    bool PlaceRoot(RectTransform& root) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Follows screen size and camera changes every frame, before anything is drawn.
    void LateUpdate() override;

private:
    float scaleFactor_ = 1.0f;
    // The last ScaleWithScreenSize result and what it was computed from: every rectangle read
    // below a root canvas places the root again, and the logarithms add up.
    struct ScreenFactorMemo {
        float width = -1.0f;
        float height = -1.0f;
        Vector2 reference;
        float match = 0.0f;
        float factor = 1.0f;
    };
    mutable ScreenFactorMemo screenFactor_;
    float ScreenScaleFactor() const;
    float WorldPixelsPerUnit() const;
};

// The nearest enabled canvas at or above the object (on an active object), or null.
Canvas* FindCanvas(const SceneObject& object);

}  // namespace Engine::UI
