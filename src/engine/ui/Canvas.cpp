/*
 * Places root canvases on the screen or before a camera, and works out how many pixels one canvas
 * unit covers. Nested canvases take render mode, camera and scale from the outermost canvas above
 * them, so those queries climb to the root first. Enabled canvases share one registry, which
 * RootsInDrawOrder filters and sorts for drawing and for forced layout.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Device.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {
// Pointers in the order of enabling, not owned; OnDisable and OnDestroy must remove them before
// the canvas goes away.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

// The copy does not enter the registry here; its own OnEnable does that.
Canvas::Canvas(const Canvas& other) = default;

void Canvas::Awake() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt)
        rt = &gameObject().AddComponent<RectTransform>();
    rt->RegisterCanvas(this);
}

void Canvas::OnEnable() {
    Registry().push_back(this);
}

void Canvas::LateUpdate() {
    if (IsRootCanvas())
        rectTransform().UpdatePlacement();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

void Canvas::OnDestroy() {
    // Does nothing when OnDisable has already removed the pointer.
    std::erase(Registry(), this);
    // Cleared only while it still names this canvas, so another one registered on the same
    // RectTransform is kept.
    if (RectTransform* rt = RectTransform::Of(gameObject()); rt && rt->CanvasHere() == this)
        rt->RegisterCanvas(nullptr);
}

const std::vector<Canvas*>& Canvas::AllEnabled() {
    // This is the live list: enabling or disabling a canvas while iterating over it invalidates
    // the iteration.
    return Registry();
}

RectTransform& Canvas::rectTransform() const {
    // Although const, this adds a RectTransform to the object when it has none.
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt)
        rt = &gameObject().AddComponent<RectTransform>();
    return *rt;
}

bool Canvas::IsRootCanvas() const {
    for (SceneObject* o = gameObject().Parent(); o; o = o->Parent()) {
        if (o->GetComponent<Canvas>())
            return false;
    }
    return true;
}

const Canvas& Canvas::RootCanvas() const {
    // Overwritten at each canvas on the way up, so the last one found is the outermost.
    const Canvas* root = this;
    for (SceneObject* o = gameObject().Parent(); o; o = o->Parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>())
            root = c;
    }
    return *root;
}

Canvas& Canvas::RootCanvas() {
    return const_cast<Canvas&>(static_cast<const Canvas&>(*this).RootCanvas());
}

RenderMode Canvas::EffectiveRenderMode() const {
    const Canvas& root = RootCanvas();
    // Camera mode without a camera falls back to overlay, so code handling the camera mode can
    // rely on the root's camera being set.
    if (root.renderMode == RenderMode::ScreenSpaceCamera && !root.worldCamera)
        return RenderMode::ScreenSpaceOverlay;
    return root.renderMode;
}

Camera* Canvas::EventCamera() const {
    const Canvas& root = RootCanvas();
    switch (EffectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            // Overlay canvases are placed in pixels already, so no camera is needed to convert.
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root.worldCamera.Get();
        case RenderMode::WorldSpace:
            return root.worldCamera ? root.worldCamera.Get() : Camera::Main();
    }
    return nullptr;
}

int Canvas::EffectiveSortingOrder() const {
    // The nearest canvas that overrides sorting decides, otherwise the root. Under a root of order
    // 0 and a panel overriding with 5, a child canvas of order 9 without an override sorts at 5.
    for (const SceneObject* o = &gameObject(); o; o = o->Parent()) {
        const Canvas* c = o->GetComponent<Canvas>();
        if (!c)
            continue;
        if (c->overrideSorting || c->IsRootCanvas())
            return c->sortingOrder;
    }
    return sortingOrder;
}

float Canvas::ScreenScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor_;
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    // A zero size would lead to a division by zero or the logarithm of zero below.
    if (w <= 0.0f || h <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return scaleFactor_;
    // The smaller ratio keeps the whole reference area visible: 1920x1080 on a 1600x1200 screen
    // gives 0.833, not 1.111.
    if (expandToFit || keepReferenceSize)
        return std::min(w / referenceResolution.x, h / referenceResolution.y);
    float match = Mathf::Clamp01(matchWidthOrHeight);
    // Holds the last result with every input of the formula, so a new window size or setting
    // forces a fresh calculation.
    ScreenFactorMemo& memo = screenFactor_;
    if (memo.width == w && memo.height == h && memo.reference == referenceResolution &&
        memo.match == match)
        return memo.factor;
    // Blending logarithms treats doubling and halving as equal opposites: ratios of 2 and 0.5 at
    // match 0.5 give 1, where a plain average would give 1.25.
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    memo = {w, h, referenceResolution, match, std::pow(2.0f, logW + (logH - logW) * match)};
    return memo.factor;
}

float Canvas::WorldPixelsPerUnit() const {
    Camera* camera = EventCamera();
    if (!camera)
        return scaleFactor_;
    RectTransform& rt = rectTransform();
    Vector3 centre = rt.WorldCenter();
    const Transform& t = gameObject().transform();
    Vector3 s0 = camera->WorldToScreenPoint(centre);
    // A centre level with or behind the camera has no usable projection.
    if (s0.z <= 0.0f)
        return scaleFactor_;
    // Projects one canvas unit along each local axis, so the object's own scale and rotation
    // count. Lengths of 2 and 4 pixels average to 3. With a perspective camera the result holds
    // for the centre only.
    Vector3 sx = camera->WorldToScreenPoint(centre + t.TransformVector({1.0f, 0.0f, 0.0f}));
    Vector3 sy = camera->WorldToScreenPoint(centre + t.TransformVector({0.0f, 1.0f, 0.0f}));
    float ppu = ((sx.XY() - s0.XY()).Magnitude() + (sy.XY() - s0.XY()).Magnitude()) * 0.5f;
    return ppu > 0.0f && std::isfinite(ppu) ? ppu : scaleFactor_;
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    if (&root != this)
        return root.ScaleFactor();
    if (EffectiveRenderMode() == RenderMode::WorldSpace)
        return WorldPixelsPerUnit();
    return ScreenScaleFactor();
}

// Meant for a root canvas: the mode comes from the root, while the camera, distance and scale
// settings are read from this object. The result tells whether the rectangle's size, pivot or
// anchors changed; a move or rescale of the transform alone does not count.
bool Canvas::PlaceRoot(RectTransform& root) const {
    RenderMode mode = EffectiveRenderMode();
    // A world-space canvas stays where its scene put it.
    if (mode == RenderMode::WorldSpace)
        return false;
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    float factor = ScreenScaleFactor();
    // Size in canvas units, which times the factor covers the screen: 1600x1200 at 0.833 gives
    // 1920x1440. Keeping the reference size leaves the surplus as a margin.
    Vector2 size = keepReferenceSize && scaleMode == ScaleMode::ScaleWithScreenSize
                       ? referenceResolution
                       : Vector2{w / factor, h / factor};
    // Must be compared before the assignments below overwrite the old values.
    bool changed = root.sizeDelta_ != size || root.pivot_ != Vector2{0.5f, 0.5f} ||
                   root.anchorMin_ != Vector2{} || root.anchorMax_ != Vector2{};
    RectTransform::Changed(changed);
    root.anchorMin_ = {0.0f, 0.0f};
    root.anchorMax_ = {0.0f, 0.0f};
    root.pivot_ = {0.5f, 0.5f};
    root.sizeDelta_ = size;
    Transform& t = gameObject().transform();
    if (mode == RenderMode::ScreenSpaceOverlay) {
        // One world unit is one pixel here, so the centred pivot goes to the middle of the screen.
        t.SetPosition({w * 0.5f, h * 0.5f, 0.0f});
        t.SetRotation(Quaternion::Identity());
        t.localScale = {factor, factor, factor};
        return changed;
    }
    const Camera& camera = *worldCamera;
    const Transform& ct = camera.gameObject().transform();
    t.SetPosition(ct.GetPosition() + ct.Forward() * planeDistance);
    t.SetRotation(ct.GetRotation());
    // Height of the camera's view at the canvas plane, in world units: a 60 degree field of view
    // at distance 10 shows about 11.55. An orthographic view does not depend on the distance.
    float visibleHeight =
        camera.orthographic
            ? 2.0f * camera.orthographicSize
            : 2.0f * planeDistance * std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
    float unitsPerPixel = h > 0.0f ? visibleHeight / h : 1.0f;
    // World units per canvas unit, so that the canvas fills the view as an overlay would fill the
    // screen.
    float s = unitsPerPixel * factor;
    t.localScale = {s, s, s};
    return changed;
}

std::vector<Canvas*> Canvas::RootsInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry()) {
        if (!c->IsDestroyed() && c->gameObject().ActiveInHierarchy() && c->IsRootCanvas())
            roots.push_back(c);
    }
    // At equal order overlays come last, on top of the others; remaining ties keep the order of
    // enabling because the sort is stable.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        bool overlayA = a->EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
        bool overlayB = b->EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
        return !overlayA && overlayB;
    });
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    // Loops over a separate list, so a rebuild that enables or disables a canvas does not disturb
    // the iteration.
    for (Canvas* c : RootsInDrawOrder())
        LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
}

Canvas* FindCanvas(const SceneObject& object) {
    // Starts at the object itself and returns the nearest canvas, which need not be the root; null
    // when there is none.
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>())
            return c;
    }
    return nullptr;
}

}  // namespace Engine::UI
