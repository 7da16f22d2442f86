#include "engine/ui/Raycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {

struct Candidate {
    Graphic* graphic;
    const Canvas* root;
    float distance;
    Vector3 world;
    int sortingOrder;
    bool overlay;
    int canvasIndex;
    int depth;
};

// Draw order: true when a is drawn before (below) b.
template <typename T>
bool DrawnBefore(const T& a, const T& b) {
    if (a.sortingOrder != b.sortingOrder)
        return a.sortingOrder < b.sortingOrder;
    if (a.overlay != b.overlay)
        return !a.overlay;
    if (a.canvasIndex != b.canvasIndex)
        return a.canvasIndex < b.canvasIndex;
    return a.depth < b.depth;
}

bool IsIdentity(const Quaternion& q) {
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
}

// The incoming ray expressed in a child's local space, given the child's local pose.
void ToLocal(const Transform& t, Vector3& o, Vector3& d) {
    o = o - t.localPosition;
    if (!IsIdentity(t.localRotation)) {
        Quaternion inv = Quaternion::Inverse(t.localRotation);
        o = inv * o;
        d = inv * d;
    }
    const Vector3& s = t.localScale;
    if (s.x != 1.0f || s.y != 1.0f || s.z != 1.0f) {
        o = {o.x / s.x, o.y / s.y, o.z / s.z};
        d = {d.x / s.x, d.y / s.y, d.z / s.z};
    }
}

struct RayWalk {
    Vector3 worldOrigin;
    Vector3 worldDirection;
    Vector3 cameraPosition;
    bool inFrontOnly;
    const Canvas* root;
    bool overlay;
    int canvasIndex;
    int depth = 0;
    std::vector<Candidate>* out;

    void Node(SceneObject& obj, RectTransform* rt, const Rect& rect, bool hasRect, Vector3 o,
              Vector3 d, bool blocks, int sortingOrder) {
        if (rt) {
            if (CanvasGroup* g = rt->GroupHere(); g && g->Enabled() && !g->IsDestroyed()) {
                blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
            }
            if (Canvas* c = rt->CanvasHere(); c && c != root && !c->IsDestroyed()) {
                if (!c->Enabled())
                    return;
                if (c->overrideSorting)
                    sortingOrder = c->sortingOrder;
            }
            Graphic* graphic = rt->GraphicHere();
            if (hasRect && graphic && graphic->Enabled() && !graphic->IsDestroyed()) {
                int myDepth = depth++;
                if (blocks && graphic->raycastTarget && std::fabs(d.z) > 1e-12f) {
                    float t = -o.z / d.z;
                    if (!inFrontOnly || t >= 0.0f) {
                        Vector2 local{o.x + d.x * t, o.y + d.y * t};
                        if (rect.ContainsInclusive(local) &&
                            graphic->IsRaycastLocationValid(local)) {
                            Vector3 world = worldOrigin + worldDirection * t;
                            float distance =
                                inFrontOnly ? (world - cameraPosition).Magnitude() : 0.0f;
                            out->push_back({graphic, root, distance, world, sortingOrder, overlay,
                                            canvasIndex, myDepth});
                        }
                    }
                }
            }
        }
        for (const auto& child : obj.Children()) {
            SceneObject& c = *child;
            if (!c.ActiveSelf() || c.IsDestroyed())
                continue;
            RectTransform* crt = RectTransform::Of(c);
            Rect childRect;
            if (crt)
                childRect = crt->PlaceInParent(hasRect ? &rect : nullptr);
            Vector3 co = o, cd = d;
            ToLocal(c.transform(), co, cd);
            Node(c, crt, childRect, crt != nullptr, co, cd, blocks, sortingOrder);
        }
    }
};

struct DrawWalk {
    const Canvas* root;
    bool overlay;
    int canvasIndex;
    int depth = 0;
    std::vector<DrawItem>* out;

    void Node(SceneObject& obj, RectTransform* rt, const Rect& rect, bool hasRect,
              const Matrix4x4& world, float alpha, int sortingOrder) {
        if (rt) {
            if (CanvasGroup* g = rt->GroupHere(); g && g->Enabled() && !g->IsDestroyed()) {
                alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            }
            if (Canvas* c = rt->CanvasHere(); c && c != root && !c->IsDestroyed()) {
                if (!c->Enabled())
                    return;
                if (c->overrideSorting)
                    sortingOrder = c->sortingOrder;
            }
            Graphic* graphic = rt->GraphicHere();
            if (hasRect && graphic && graphic->Enabled() && !graphic->IsDestroyed()) {
                DrawItem item;
                item.graphic = graphic;
                item.canvas = const_cast<Canvas*>(root);
                const Vector3 local[4] = {{rect.XMin(), rect.YMin(), 0.0f},
                                          {rect.XMin(), rect.YMax(), 0.0f},
                                          {rect.XMax(), rect.YMax(), 0.0f},
                                          {rect.XMax(), rect.YMin(), 0.0f}};
                for (int i = 0; i < 4; ++i) item.worldCorners[i] = world.MultiplyPoint3x4(local[i]);
                item.color = graphic->color * graphic->Tint();
                item.color.a *= alpha;
                item.sortingOrder = sortingOrder;
                item.depth = depth++;
                out->push_back(item);
            }
        }
        for (const auto& child : obj.Children()) {
            SceneObject& c = *child;
            if (!c.ActiveSelf() || c.IsDestroyed())
                continue;
            RectTransform* crt = RectTransform::Of(c);
            Rect childRect;
            if (crt)
                childRect = crt->PlaceInParent(hasRect ? &rect : nullptr);
            Node(c, crt, childRect, crt != nullptr, world * c.transform().LocalMatrix(), alpha,
                 sortingOrder);
        }
    }
};

// Alpha and raycast blocking that reach a root canvas from groups above it.
CanvasGroup::Effective InheritedAtRoot(const Canvas& root) {
    SceneObject* parent = root.gameObject().Parent();
    return parent ? CanvasGroup::Of(*parent) : CanvasGroup::Effective{};
}

}  // namespace

namespace Raycaster {

void RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) {
    results.clear();
    thread_local std::vector<Candidate> candidates;
    candidates.clear();
    std::vector<Canvas*> roots = Canvas::RootsInDrawOrder();
    for (int i = 0; i < static_cast<int>(roots.size()); ++i) {
        Canvas& root = *roots[i];
        if (!root.Enabled())
            continue;
        RectTransform& rt = root.rectTransform();
        Rect rect = rt.GetRect();
        RenderMode mode = root.EffectiveRenderMode();
        Ray ray;
        Vector3 cameraPosition;
        bool inFrontOnly = mode != RenderMode::ScreenSpaceOverlay;
        if (inFrontOnly) {
            Camera* camera = root.EventCamera();
            if (!camera || !camera->IsActiveAndEnabled())
                continue;
            ray = camera->ScreenPointToRay(screen);
            cameraPosition = camera->gameObject().transform().GetPosition();
        } else {
            ray.origin = {screen.x, screen.y, 0.0f};
            ray.direction = {0.0f, 0.0f, 1.0f};
        }
        Matrix4x4 inverse = root.gameObject().transform().WorldToLocalMatrix();
        RayWalk walk{ray.origin,
                     ray.direction,
                     cameraPosition,
                     inFrontOnly,
                     &root,
                     mode == RenderMode::ScreenSpaceOverlay,
                     i,
                     0,
                     &candidates};
        walk.Node(root.gameObject(), &rt, rect, true, inverse.MultiplyPoint3x4(ray.origin),
                  inverse.MultiplyVector(ray.direction), InheritedAtRoot(root).blocksRaycasts,
                  root.sortingOrder);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return DrawnBefore(b, a); });
    results.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        RaycastResult r;
        r.gameObject = &c.graphic->gameObject();
        r.graphic = c.graphic;
        r.canvas = const_cast<Canvas*>(c.root);
        r.distance = c.distance;
        r.worldPosition = c.world;
        r.screenPosition = screen;
        r.sortingOrder = c.sortingOrder;
        r.depth = c.depth;
        r.index = static_cast<int>(i);
        results.push_back(std::move(r));
    }
}

std::vector<RaycastResult> RaycastAll(Vector2 screen) {
    std::vector<RaycastResult> results;
    RaycastAll(screen, results);
    return results;
}

}  // namespace Raycaster

void CollectDrawList(std::vector<DrawItem>& items) {
    items.clear();
    struct Keyed {
        DrawItem item;
        int sortingOrder;
        bool overlay;
        int canvasIndex;
        int depth;
    };
    std::vector<Keyed> keyed;
    std::vector<Canvas*> roots = Canvas::RootsInDrawOrder();
    std::vector<DrawItem> scratch;
    for (int i = 0; i < static_cast<int>(roots.size()); ++i) {
        Canvas& root = *roots[i];
        if (!root.Enabled())
            continue;
        RectTransform& rt = root.rectTransform();
        Rect rect = rt.GetRect();
        bool overlay = root.EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
        scratch.clear();
        DrawWalk walk{&root, overlay, i, 0, &scratch};
        walk.Node(root.gameObject(), &rt, rect, true,
                  root.gameObject().transform().LocalToWorldMatrix(), InheritedAtRoot(root).alpha,
                  root.sortingOrder);
        for (const DrawItem& item : scratch)
            keyed.push_back({item, item.sortingOrder, overlay, i, item.depth});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return DrawnBefore(a, b); });
    for (const Keyed& k : keyed) items.push_back(k.item);
}

}  // namespace Engine::UI
