#pragma once
// Walks the canvases: which graphics lie under a screen point (topmost first) and, for a
// renderer, every graphic in drawing order with its corners and colour.
//
// Order, topmost first: higher sorting order (a nested canvas with overrideSorting uses its
// own), then screen-space overlay above camera and world canvases, then the canvas enabled
// later, then later in the hierarchy (a later sibling and its children are drawn above an
// earlier one; a child above its parent). Drawing order is exactly the reverse.
//
// Hit rules: the object active in the hierarchy, its canvas (and any nested canvas above it)
// enabled, the graphic enabled with raycastTarget set, the effective canvas groups blocking
// raycasts, and the point inside the rectangle (edges included). Transparent graphics and
// non-interactable groups are still hit. Screen-space overlay canvases are hit in pixel
// space; camera and world canvases by casting the event camera's ray onto each element's
// plane, in front of the camera only.
#include <array>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventData.h"

namespace Engine::UI {

class Canvas;
class Graphic;

namespace Raycaster {
// Clears `results` and fills it with every hit, topmost first.
void RaycastAll(Vector2 screen, std::vector<RaycastResult>& results);
std::vector<RaycastResult> RaycastAll(Vector2 screen);
}  // namespace Raycaster

struct DrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;             // the root canvas (render mode, camera)
    Rect rect;                            // the element's own rectangle (GetRect)
    std::array<Vector3, 4> worldCorners;  // bottom left, top left, top right, bottom right
    Color color;                          // DrawColor: tint and group alpha applied
    int sortingOrder = 0;
    int depth = 0;
};

// Every enabled graphic on an active object of an enabled canvas, back to front. Graphics
// with zero alpha are listed too (a renderer may skip them).
void CollectDrawList(std::vector<DrawItem>& items);

}  // namespace Engine::UI
