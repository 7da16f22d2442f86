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

// Snapshot of one root canvas's tree in walk order, so a raycast does not look up components
// or recompute rectangles for every element. A raycast checks the snapshot against the live
// tree as it goes (same children in the same order, same active flags) and reads poses live;
// anything that changes sizes or which UI components sit where bumps
// RectTransform::ShapeVersion. A mismatch rebuilds the snapshot and casts again.
struct alignas(64) CachedNode {
    SceneObject* obj;
    Graphic* graphic;
    CanvasGroup* group;
    Canvas* nested;
    int childCount;
    int end;  // index after the subtree
    bool activeSelf;
    Rect rect;
};

struct CanvasCache {
    Ref<Canvas> canvas;
    std::uint64_t version = 0;
    Rect rootRect;
    std::vector<CachedNode> nodes;
    bool valid = false;
};

std::vector<CanvasCache>& Caches() {
    static std::vector<CanvasCache> caches;
    return caches;
}

CanvasCache& CacheFor(Canvas& canvas) {
    auto& caches = Caches();
    std::erase_if(caches, [](const CanvasCache& c) { return !c.canvas; });
    for (auto& c : caches)
        if (c.canvas.Get() == &canvas)
            return c;
    caches.push_back({});
    caches.back().canvas = &canvas;
    return caches.back();
}

void Record(std::vector<CachedNode>& nodes, SceneObject& obj, RectTransform* rt, const Rect& rect,
            bool hasRect, const Canvas* root) {
    int index = static_cast<int>(nodes.size());
    CachedNode node{&obj, nullptr, nullptr, nullptr, obj.ChildCount(), 0, obj.ActiveSelf(), rect};
    if (rt) {
        node.graphic = hasRect ? rt->GraphicHere() : nullptr;
        node.group = rt->GroupHere();
        node.nested = rt->CanvasHere() != root ? rt->CanvasHere() : nullptr;
    }
    nodes.push_back(node);
    if (node.activeSelf) {
        for (const auto& child : obj.Children()) {
            SceneObject& c = *child;
            RectTransform* crt = c.IsDestroyed() ? nullptr : RectTransform::Of(c);
            Rect childRect;
            // Inactive elements are placed once they become active (the snapshot is rebuilt).
            if (crt && c.ActiveSelf())
                childRect = crt->PlaceInParent(hasRect ? &rect : nullptr);
            Record(nodes, c, crt, childRect, crt != nullptr, root);
        }
    }
    nodes[index].end = static_cast<int>(nodes.size());
}

void Rebuild(CanvasCache& cache, Canvas& root, const Rect& rootRect) {
    cache.nodes.clear();
    RectTransform& rt = root.rectTransform();
    Record(cache.nodes, root.gameObject(), &rt, rootRect, true, &root);
    cache.rootRect = rootRect;
    cache.version = RectTransform::ShapeVersion();
    cache.valid = true;
}

struct RayWalk {
    Vector3 worldOrigin;
    Vector3 worldDirection;
    Vector3 cameraPosition;
    bool inFrontOnly;
    const Canvas* root;
    bool overlay;
    int canvasIndex;
    const std::vector<CachedNode>* nodes;
    std::vector<Candidate>* out;

    // False when the live tree no longer matches the snapshot.
    bool Node(int index, Vector3 o, Vector3 d, bool blocks, int sortingOrder) {
        const CachedNode& node = (*nodes)[index];
        SceneObject& obj = *node.obj;
        if (CanvasGroup* g = node.group; g && g->Enabled()) {
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
        }
        if (Canvas* c = node.nested) {
            if (!c->Enabled())
                return true;
            if (c->overrideSorting)
                sortingOrder = c->sortingOrder;
        }
        if (node.graphic)
            TestGraphic(obj, *node.graphic, node.rect, o, d, blocks, sortingOrder, index);
        auto children = obj.Children();
        if (static_cast<int>(children.size()) != node.childCount)
            return false;
        // Bound by memory latency: ask for the children's objects ahead so the loads overlap.
        for (const auto& child : children) {
            // The active flag, the pose and the children sit past the object's first line.
            const char* p = reinterpret_cast<const char*>(child.get());
            __builtin_prefetch(p + 64);
            __builtin_prefetch(p + 128);
        }
        int next = index + 1;
        for (const auto& child : children) {
            const CachedNode& cn = (*nodes)[next];
            SceneObject& c = *child;
            if (cn.obj != &c || c.ActiveSelf() != cn.activeSelf)
                return false;
            if (cn.activeSelf) {
                Vector3 co = o, cd = d;
                ToLocal(c.transform(), co, cd);
                if (!Node(next, co, cd, blocks, sortingOrder))
                    return false;
            }
            next = cn.end;
        }
        return true;
    }

    void TestGraphic(SceneObject& obj, Graphic& graphic, const Rect& rect, Vector3 o, Vector3 d,
                     bool blocks, int sortingOrder, int myDepth) {
        if (!blocks)
            return;
        Vector2 local;
        float t;
        if (d.x == 0.0f && d.y == 0.0f) {
            // Looking straight at the element (every flat 2D screen): the point is o's x, y;
            // the division waits until the rectangle is hit.
            local = {o.x, o.y};
            if (d.z == 0.0f || !rect.ContainsInclusive(local))
                return;
            t = -o.z / d.z;
            if (inFrontOnly && t < 0.0f)
                return;
        } else {
            // Seen edge-on (the ray runs within the element's plane) there is nothing to hit.
            if (std::fabs(d.z) <= 1e-6f * (std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z)))
                return;
            t = -o.z / d.z;
            if (inFrontOnly && t < 0.0f)
                return;
            local = {o.x + d.x * t, o.y + d.y * t};
            if (!rect.ContainsInclusive(local))
                return;
        }
        // Destroying an object marks its whole subtree, so the object's own mark suffices.
        if (!graphic.Enabled() || !graphic.raycastTarget || graphic.IsDestroyed() ||
            obj.IsDestroyed() || !graphic.IsRaycastLocationValid(local))
            return;
        Vector3 world = worldOrigin + worldDirection * t;
        float distance = inFrontOnly ? (world - cameraPosition).Magnitude() : 0.0f;
        out->push_back(
            {&graphic, root, distance, world, sortingOrder, overlay, canvasIndex, myDepth});
    }
};

// world * child.LocalMatrix(). Most elements are only moved, not turned or scaled; their
// product then differs from the parent's matrix in the last column alone, summed in the same
// order as the full product so the corners come out the same.
Matrix4x4 ChildWorld(const Matrix4x4& world, const Transform& child) {
    const Vector3& s = child.localScale;
    if (!IsIdentity(child.localRotation) || child.localRotation.w != 1.0f || s.x != 1.0f ||
        s.y != 1.0f || s.z != 1.0f)
        return world * child.LocalMatrix();
    const Vector3& t = child.localPosition;
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) r.m[i][j] = 0.0f + world.m[i][j];
        float sum = 0.0f;
        sum += world.m[i][0] * t.x;
        sum += world.m[i][1] * t.y;
        sum += world.m[i][2] * t.z;
        sum += world.m[i][3];
        r.m[i][3] = sum;
    }
    return r;
}

// Lists a root canvas's graphics from the same snapshot the raycast uses: which components
// sit where and every element's rectangle come from it, poses, flags, colours and alphas are
// read live. Like the raycast, the walk checks the snapshot against the live tree as it goes
// and answers false at the first difference.
struct DrawWalk {
    const Canvas* root;
    bool overlay;
    int canvasIndex;
    const std::vector<CachedNode>* nodes;
    std::vector<DrawItem>* out;
    int depth = 0;

    bool Node(int index, const Matrix4x4& world, float alpha, int sortingOrder) {
        const CachedNode& node = (*nodes)[size_t(index)];
        if (CanvasGroup* g = node.group; g && g->Enabled() && !g->IsDestroyed())
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        if (Canvas* c = node.nested; c && !c->IsDestroyed()) {
            if (!c->Enabled())
                return true;
            if (c->overrideSorting)
                sortingOrder = c->sortingOrder;
        }
        if (Graphic* graphic = node.graphic;
            graphic && graphic->Enabled() && !graphic->IsDestroyed())
            Add(*graphic, node.rect, world, alpha, sortingOrder);
        auto children = node.obj->Children();
        if (static_cast<int>(children.size()) != node.childCount)
            return false;
        int next = index + 1;
        for (const auto& child : children) {
            const CachedNode& cn = (*nodes)[size_t(next)];
            SceneObject& c = *child;
            if (cn.obj != &c || c.ActiveSelf() != cn.activeSelf)
                return false;
            if (cn.activeSelf && !c.IsDestroyed() &&
                !Node(next, ChildWorld(world, c.transform()), alpha, sortingOrder))
                return false;
            next = cn.end;
        }
        return true;
    }

    void Add(Graphic& graphic, const Rect& rect, const Matrix4x4& world, float alpha,
             int sortingOrder) {
        // Filled in place: a thousand items a frame are not copied once more.
        DrawItem& item = out->emplace_back();
        item.graphic = &graphic;
        item.canvas = const_cast<Canvas*>(root);
        item.rect = rect;
        // Each corner straight from its two edges (an array of the four local points first
        // made the compiler store and reload them, stalling on every item).
        const float x0 = rect.XMin(), x1 = rect.XMax(), y0 = rect.YMin(), y1 = rect.YMax();
        item.worldCorners[0] = world.MultiplyPoint3x4({x0, y0, 0.0f});
        item.worldCorners[1] = world.MultiplyPoint3x4({x0, y1, 0.0f});
        item.worldCorners[2] = world.MultiplyPoint3x4({x1, y1, 0.0f});
        item.worldCorners[3] = world.MultiplyPoint3x4({x1, y0, 0.0f});
        item.color = graphic.color * graphic.Tint();
        item.color.a *= alpha;
        item.sortingOrder = sortingOrder;
        item.depth = depth++;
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
        CanvasCache& cache = CacheFor(root);
        if (!cache.valid || cache.version != RectTransform::ShapeVersion() ||
            !(cache.rootRect == rect))
            Rebuild(cache, root, rect);
        RayWalk walk{ray.origin,  ray.direction, cameraPosition,
                     inFrontOnly, &root,         mode == RenderMode::ScreenSpaceOverlay,
                     i,           &cache.nodes,  &candidates};
        Vector3 o = inverse.MultiplyPoint3x4(ray.origin);
        Vector3 d = inverse.MultiplyVector(ray.direction);
        bool blocks = InheritedAtRoot(root).blocksRaycasts;
        size_t before = candidates.size();
        if (!walk.Node(0, o, d, blocks, root.sortingOrder)) {
            candidates.resize(before);
            Rebuild(cache, root, rect);
            walk.Node(0, o, d, blocks, root.sortingOrder);
        }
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
    // What orders the items across canvases; each canvas's walk lists its own already in
    // order, so with one canvas (or canvases that do not interleave) nothing moves.
    struct Key {
        int sortingOrder;
        bool overlay;
        int canvasIndex;
        int depth;
        int index;
    };
    thread_local std::vector<Key> keys;
    thread_local size_t lastCount = 0;
    keys.clear();
    items.reserve(lastCount);
    std::vector<Canvas*> roots = Canvas::RootsInDrawOrder();
    for (int i = 0; i < static_cast<int>(roots.size()); ++i) {
        Canvas& root = *roots[i];
        if (!root.Enabled())
            continue;
        RectTransform& rt = root.rectTransform();
        Rect rect = rt.GetRect();
        bool overlay = root.EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
        const size_t first = items.size();
        CanvasCache& cache = CacheFor(root);
        if (!cache.valid || cache.version != RectTransform::ShapeVersion() ||
            !(cache.rootRect == rect))
            Rebuild(cache, root, rect);
        const Matrix4x4 world = root.gameObject().transform().LocalToWorldMatrix();
        const float alpha = InheritedAtRoot(root).alpha;
        DrawWalk walk{&root, overlay, i, &cache.nodes, &items};
        if (!walk.Node(0, world, alpha, root.sortingOrder)) {
            // The tree changed since the snapshot: taken again, and walked again.
            items.resize(first);
            Rebuild(cache, root, rect);
            walk.depth = 0;
            walk.Node(0, world, alpha, root.sortingOrder);
        }
        for (size_t k = first; k < items.size(); ++k)
            keys.push_back({items[k].sortingOrder, overlay, i, items[k].depth, int(k)});
    }
    lastCount = items.size();
    auto before = [](const Key& a, const Key& b) { return DrawnBefore(a, b); };
    if (std::is_sorted(keys.begin(), keys.end(), before))
        return;
    std::stable_sort(keys.begin(), keys.end(), before);
    std::vector<DrawItem> sorted;
    sorted.reserve(items.size());
    for (const Key& k : keys) sorted.push_back(items[size_t(k.index)]);
    items.swap(sorted);
}

}  // namespace Engine::UI
