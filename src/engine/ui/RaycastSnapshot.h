#pragma once
// Many "what is topmost here?" questions about one unchanging screen, answered without a
// walk of every canvas per question: Build() takes every element a pointer could hit now
// (the same rules and order as Raycaster::RaycastAll, see Raycaster.h) with its pose, and
// files them in a grid of screen cells; Topmost() then tests only the elements of the point's
// cell, topmost first, with the same exact hit test as the raycast.
//
// The answers hold for the screen as it was at Build(): build again after anything moved.
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace Engine {
class Camera;
class SceneObject;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class Graphic;

class RaycastSnapshot {
public:
    static constexpr float CELL_SIZE = 48.0f;  // screen pixels

    void Build();
    // The object of the topmost graphic hit at the screen point (RaycastAll's first result),
    // or null when nothing is hit. For points on the screen (edges included): elements wholly
    // off it are not filed.
    SceneObject* Topmost(Vector2 screen) const;
    // Elements that can be hit.
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        Graphic* graphic;
        SceneObject* object;
        Matrix4x4 worldToLocal;
        Matrix4x4 localToWorld;
        Rect screenBox;  // where on the screen it can be hit at all (with a pixel of slack)
        Rect rect;
        int view;  // index into views_
        // Drawing order key, compared as Raycaster compares hits.
        int sortingOrder;
        bool overlay;
        int canvasIndex;
        int depth;
    };
    // How a root canvas is seen: by an overlay (no camera) or through a camera.
    struct View {
        const Camera* camera = nullptr;
        // The camera's ray through the point of the current question, made when first needed.
        mutable Vector3 origin;
        mutable Vector3 direction;
        mutable std::uint64_t question = 0;
    };
    struct Walk;

    bool Hits(const Entry& entry, Vector2 screen, std::uint64_t question) const;
    void File(std::uint32_t index, const Rect& screenBox, bool everywhere);

    std::vector<Entry> entries_;
    std::vector<View> views_;
    std::vector<std::uint32_t> order_;
    int columns_ = 0;
    int rows_ = 0;
    // Per cell, the entries whose screen box meets it, topmost first.
    std::vector<std::vector<std::uint32_t>> cells_;
    mutable std::uint64_t questions_ = 0;
};

}  // namespace Engine::UI
