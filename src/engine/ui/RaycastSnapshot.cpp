/*
 * Answers which UI object is topmost at a screen point from a flattened copy of the canvases,
 * without walking the scene for each question. Build collects the hittable graphics with their
 * poses, sorts them topmost first and files their indices in a grid of screen cells. Topmost looks
 * into one cell and returns the first entry that passes the screen box and then the exact test in
 * Hits. Rectangles and poses are those of the last Build, so later movement shows only after
 * another one.
 */
#include "engine/ui/RaycastSnapshot.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Camera.h"
#include "engine/scene/Device.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {

// Exact comparison is intended: anything but an identity rotation and unit scale takes the full
// matrix product.
bool IsPlainMove(const Transform& t) {
    const Quaternion& q = t.localRotation;
    const Vector3& s = t.localScale;
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f && s.x == 1.0f && s.y == 1.0f &&
           s.z == 1.0f;
}

Matrix4x4 ChildWorld(const Matrix4x4& world, const Transform& child) {
    if (!IsPlainMove(child))
        return world * child.LocalMatrix();
    Matrix4x4 r = world;
    const Vector3& t = child.localPosition;
    // Multiplying by a pure translation changes only the last column: with a parent scale of 2 and
    // a child at x = 3, the child lands 6 from the parent's origin.
    for (int i = 0; i < 4; ++i)
        r.m[i][3] = world.m[i][0] * t.x + world.m[i][1] * t.y + world.m[i][2] * t.z + world.m[i][3];
    return r;
}

// The inverse of a pose (rotation, scale and translation; no projection); false when it
// squashes space flat.
bool InvertPose(const Matrix4x4& m, Matrix4x4& out) {
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
    const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
    const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
    // Cofactors of the first row: they give the determinant and, scaled, the first column of the
    // inverse.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    // Written as a negation so that a NaN determinant is refused too.
    if (!(std::fabs(det) > 1e-20f))
        return false;
    const float k = 1.0f / det;
    out = Matrix4x4{};
    out.m[0][0] = A * k;
    out.m[0][1] = -(b * i - c * h) * k;
    out.m[0][2] = (b * f - c * e) * k;
    out.m[1][0] = B * k;
    out.m[1][1] = (a * i - c * g) * k;
    out.m[1][2] = -(a * f - c * d) * k;
    out.m[2][0] = C * k;
    out.m[2][1] = -(a * h - b * g) * k;
    out.m[2][2] = (a * e - b * d) * k;
    // The inverse translation is the old one turned round and passed through the inverted 3x3
    // part, which must therefore be complete by now.
    for (int r = 0; r < 3; ++r)
        out.m[r][3] =
            -(out.m[r][0] * m.m[0][3] + out.m[r][1] * m.m[1][3] + out.m[r][2] * m.m[2][3]);
    return true;
}

}  // namespace

// Walks one root canvas depth first. The depth counter is shared by the whole walk, while blocking
// and sorting order are passed by value, so a change reaches only the subtree below it.
struct RaycastSnapshot::Walk {
    RaycastSnapshot& snapshot;
    int view;
    bool overlay;
    int canvasIndex;
    const Canvas* root;
    int depth = 0;

    void Node(SceneObject& obj, RectTransform* rt, const Rect& rect, bool hasRect,
              const Matrix4x4& world, bool blocks, int sortingOrder) {
        if (rt != nullptr) {
            // A group can only narrow what its parents allow, unless it ignores them and starts
            // afresh from its own setting.
            if (CanvasGroup* g = rt->GroupHere(); g && g->Enabled() && !g->IsDestroyed())
                blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
            // The root is left out because Build has already checked it and passed its sorting
            // order. A disabled nested canvas removes its whole subtree.
            if (Canvas* c = rt->CanvasHere(); c && c != root && !c->IsDestroyed()) {
                if (!c->Enabled())
                    return;
                if (c->overrideSorting)
                    sortingOrder = c->sortingOrder;
            }
            Graphic* graphic = hasRect ? rt->GraphicHere() : nullptr;
            // Counted before the children and for objects without a graphic as well, so children
            // lie above their parent and later siblings above earlier ones.
            const int myDepth = depth++;
            if (graphic && blocks && graphic->Enabled() && graphic->raycastTarget &&
                !graphic->IsDestroyed()) {
                Entry entry{graphic, &obj,         {},      world,       {},     rect,
                            view,    sortingOrder, overlay, canvasIndex, myDepth};
                // A graphic scaled flat has no inverse pose and gets no entry, but its children
                // are still visited.
                if (InvertPose(world, entry.worldToLocal))
                    snapshot.entries_.push_back(entry);
            }
        } else {
            ++depth;
        }
        for (const auto& child : obj.Children()) {
            SceneObject& c = *child;
            if (!c.ActiveSelf() || c.IsDestroyed())
                continue;
            RectTransform* crt = RectTransform::Of(c);
            Rect childRect;
            if (crt)
                childRect = crt->PlaceInParent(hasRect ? &rect : nullptr);
            Node(c, crt, childRect, crt != nullptr, ChildWorld(world, c.transform()), blocks,
                 sortingOrder);
        }
    }
};

void RaycastSnapshot::Build() {
    entries_.clear();
    views_.clear();
    const std::vector<Canvas*> roots = Canvas::RootsInDrawOrder();
    for (int i = 0; i < static_cast<int>(roots.size()); ++i) {
        Canvas& root = *roots[static_cast<size_t>(i)];
        if (!root.Enabled())
            continue;
        const bool overlay = root.EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
        View view;
        if (!overlay) {
            const Camera* camera = root.EventCamera();
            // A canvas that needs a camera takes no part without an active one. From here on a
            // null view camera means overlay.
            if (camera == nullptr || !camera->IsActiveAndEnabled())
                continue;
            view.camera = camera;
        }
        views_.push_back(view);
        RectTransform& rt = root.rectTransform();
        const Rect rect = rt.GetRect();
        SceneObject* parent = root.gameObject().Parent();
        // Groups above the root canvas count as well; the walk itself starts at the root and would
        // miss them.
        const bool blocks = parent == nullptr || CanvasGroup::Of(*parent).blocksRaycasts;
        Walk walk{*this, static_cast<int>(views_.size()) - 1, overlay, i, &root};
        walk.Node(root.gameObject(), &rt, rect, true,
                  root.gameObject().transform().LocalToWorldMatrix(), blocks, root.sortingOrder);
    }

    // Topmost first, as the raycast sorts its hits.
    order_.resize(entries_.size());
    for (std::uint32_t k = 0; k < order_.size(); ++k) order_[k] = k;
    // Sorting order decides first, then overlay before camera canvases, then the later root, then
    // the greater depth within a canvas.
    std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        if (x.sortingOrder != y.sortingOrder)
            return x.sortingOrder > y.sortingOrder;
        if (x.overlay != y.overlay)
            return x.overlay;
        if (x.canvasIndex != y.canvasIndex)
            return x.canvasIndex > y.canvasIndex;
        return x.depth > y.depth;
    });

    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // Rounded up so that a partial cell at the edge is covered, and at least 1 so that the grid is
    // never empty.
    columns_ = std::max(1, static_cast<int>(std::ceil(width / CELL_SIZE)));
    rows_ = std::max(1, static_cast<int>(std::ceil(height / CELL_SIZE)));
    cells_.resize(static_cast<size_t>(columns_ * rows_));
    for (auto& cell : cells_) cell.clear();
    // Filing in sorted order leaves each cell sorted topmost first, which lets Topmost stop at its
    // first hit.
    for (std::uint32_t k : order_) {
        Entry& e = entries_[k];
        const Camera* camera = views_[static_cast<size_t>(e.view)].camera;
        const Matrix4x4& localToWorld = e.localToWorld;
        const Vector3 local[4] = {{e.rect.XMin(), e.rect.YMin(), 0.0f},
                                  {e.rect.XMin(), e.rect.YMax(), 0.0f},
                                  {e.rect.XMax(), e.rect.YMax(), 0.0f},
                                  {e.rect.XMax(), e.rect.YMin(), 0.0f}};
        float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        bool everywhere = false;
        for (int c = 0; c < 4; ++c) {
            const Vector3 world = localToWorld.MultiplyPoint3x4(local[c]);
            // Overlay corners are already in screen coordinates; z = 1 lets them pass the test for
            // points behind the camera.
            Vector3 s{world.x, world.y, 1.0f};
            if (camera != nullptr)
                s = camera->WorldToScreenPoint(world);
            // Behind the camera a corner has no sensible screen place.
            if (!(s.z > 0.0f) || !std::isfinite(s.x) || !std::isfinite(s.y))
                everywhere = true;
            xmin = c == 0 ? s.x : std::min(xmin, s.x);
            xmax = c == 0 ? s.x : std::max(xmax, s.x);
            ymin = c == 0 ? s.y : std::min(ymin, s.y);
            ymax = c == 0 ? s.y : std::max(ymax, s.y);
        }
        const Rect box = Rect::MinMax(xmin, ymin, xmax, ymax);
        // With an unusable corner the box takes in practically everything, and the decision is
        // left to Hits.
        e.screenBox = everywhere ? Rect::MinMax(-1e30f, -1e30f, 1e30f, 1e30f)
                                 : Rect::MinMax(xmin - 1.0f, ymin - 1.0f, xmax + 1.0f, ymax + 1.0f);
        File(k, box, everywhere);
    }
}

void RaycastSnapshot::File(std::uint32_t index, const Rect& box, bool everywhere) {
    // A pixel of slack round the box covers the rounding of the two ways of placing it.
    int x0 = 0, y0 = 0, x1 = columns_ - 1, y1 = rows_ - 1;
    if (!everywhere) {
        const float left = std::floor((box.XMin() - 1.0f) / CELL_SIZE);
        const float right = std::floor((box.XMax() + 1.0f) / CELL_SIZE);
        const float bottom = std::floor((box.YMin() - 1.0f) / CELL_SIZE);
        const float top = std::floor((box.YMax() + 1.0f) / CELL_SIZE);
        if (right < 0.0f || top < 0.0f || left >= static_cast<float>(columns_) ||
            bottom >= static_cast<float>(rows_))
            return;  // wholly off screen: no on-screen question reaches it
        x0 = std::max(0, static_cast<int>(left));
        y0 = std::max(0, static_cast<int>(bottom));
        x1 = std::min(columns_ - 1, static_cast<int>(right));
        y1 = std::min(rows_ - 1, static_cast<int>(top));
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            cells_[static_cast<size_t>(y * columns_ + x)].push_back(index);
}

bool RaycastSnapshot::Hits(const Entry& e, Vector2 screen, std::uint64_t question) const {
    const View& view = views_[static_cast<size_t>(e.view)];
    const Camera* camera = view.camera;
    Vector3 origin{screen.x, screen.y, 0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    if (camera != nullptr) {
        // Entries of one canvas share a camera ray, so it is computed once per view and question.
        if (view.question != question) {
            const Ray ray = camera->ScreenPointToRay(screen);
            view.origin = ray.origin;
            view.direction = ray.direction;
            view.question = question;
        }
        origin = view.origin;
        direction = view.direction;
    }
    // In local space the rectangle lies in the plane z = 0, so the ray is moved there instead of
    // the rectangle into the world.
    const Vector3 o = e.worldToLocal.MultiplyPoint3x4(origin);
    const Vector3 d = e.worldToLocal.MultiplyVector(direction);
    Vector2 local;
    // A ray straight along local z meets the plane at its own x and y, so no division is needed
    // for the point.
    if (d.x == 0.0f && d.y == 0.0f) {
        local = {o.x, o.y};
        if (d.z == 0.0f || !e.rect.ContainsInclusive(local))
            return false;
        if (camera != nullptr && -o.z / d.z < 0.0f)
            return false;
    } else {
        // The ray runs almost within the plane. The limit is relative to the length of the
        // direction, so the scale of the element does not affect it.
        if (std::fabs(d.z) <= 1e-6f * (std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z)))
            return false;
        const float t = -o.z / d.z;
        // With a camera, a plane behind the start of the ray is no hit. Overlay rays count in both
        // directions.
        if (camera != nullptr && t < 0.0f)
            return false;
        // For o = (0, 0, -10) and d = (1, 0, 2), t is 5 and the point is (5, 0).
        local = {o.x + d.x * t, o.y + d.y * t};
        if (!e.rect.ContainsInclusive(local))
            return false;
    }
    return e.graphic->IsRaycastLocationValid(local);
}

SceneObject* RaycastSnapshot::Topmost(Vector2 screen) const {
    if (cells_.empty())
        return nullptr;
    // Clamping keeps the cell index valid for points off the screen; the box test still uses the
    // true point.
    const int x = std::clamp(static_cast<int>(std::floor(screen.x / CELL_SIZE)), 0, columns_ - 1);
    const int y = std::clamp(static_cast<int>(std::floor(screen.y / CELL_SIZE)), 0, rows_ - 1);
    // A new number per call makes the rays cached for earlier points out of date.
    const std::uint64_t question = ++questions_;
    for (std::uint32_t k : cells_[static_cast<size_t>(y * columns_ + x)]) {
        const Entry& e = entries_[k];
        if (e.screenBox.ContainsInclusive(screen) && Hits(e, screen, question))
            return e.object;
    }
    return nullptr;
}

}  // namespace Engine::UI
