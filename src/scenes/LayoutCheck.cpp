#include "scenes/LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/scene/Device.h"
#include "engine/scene/Find.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/TextFit.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;

namespace {

// A pixel or two of rounding in measured and projected sizes is neither a cut nor an overlap.
constexpr float SLACK = 1.5f;
// The share of the font size a line's box leaves clear above or below its letters.
constexpr float LINE_ROOM = 0.2f;

std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* p = object.Parent(); p != nullptr; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

// What is needed to find an element on the screen: the root canvas it is drawn with, and
// the camera it is seen through (null for an overlay). Nothing for an element not drawn
// straight to the screen (a place in the room, a picture, a switched-off canvas).
struct Layer {
    const Canvas* root = nullptr;
    const Camera* camera = nullptr;
};

std::optional<Layer> LayerOf(const SceneObject& object) {
    const Canvas* outermost = nullptr;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
        if (const Canvas* canvas = o->GetComponent<Canvas>()) {
            if (!canvas->Enabled())
                return std::nullopt;
            outermost = canvas;
        }
    if (outermost == nullptr)
        return std::nullopt;
    switch (outermost->EffectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return Layer{outermost, nullptr};
        case RenderMode::ScreenSpaceCamera:
            return Layer{outermost, outermost->EventCamera()};
        case RenderMode::WorldSpace:
            break;
    }
    return std::nullopt;
}

Rect ScreenRectOf(const RectTransform& rect, const Rect& local, const Camera* camera) {
    const Transform& t = rect.gameObject().transform();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector2 corner :
         {Vector2{local.XMin(), local.YMin()}, Vector2{local.XMax(), local.YMin()},
          Vector2{local.XMin(), local.YMax()}, Vector2{local.XMax(), local.YMax()}}) {
        const Vector2 s = RectTransformUtility::WorldToScreenPoint(
            camera, t.TransformPoint({corner.x, corner.y, 0.0f}));
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Where the label's letters are, in its own units: its measured size, placed in its box as
// its alignment places it.
Rect InkOf(const Text& label) {
    const Rect box = label.rectTransform().GetRect();
    const Vector2 size = label.PreferredSize(label.wrap ? box.width : 0.0f);
    const int column = static_cast<int>(label.alignment) % 3;
    const int row = static_cast<int>(label.alignment) / 3;  // 0 upper, 2 lower
    const float x = column == 0   ? box.XMin()
                    : column == 1 ? box.XMin() + (box.width - size.x) * 0.5f
                                  : box.XMax() - size.x;
    const float y = row == 0   ? box.YMax() - size.y
                    : row == 1 ? box.YMin() + (box.height - size.y) * 0.5f
                               : box.YMin();
    return {x, y, size.x, size.y};
}

bool Shown(const Graphic& graphic) {
    return graphic.IsActiveAndEnabled() && graphic.DrawColor().a > 0.01f;
}

// Sibling indices from the root down: in one canvas, what comes later is drawn later.
std::vector<int> DrawPath(const SceneObject& object) {
    std::vector<int> path;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
        path.push_back(o->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

bool Related(const SceneObject& a, const SceneObject& b) {
    for (const SceneObject* o = &a; o != nullptr; o = o->Parent())
        if (o == &b)
            return true;
    for (const SceneObject* o = &b; o != nullptr; o = o->Parent())
        if (o == &a)
            return true;
    return false;
}

// Seen unless the topmost thing under its middle is drawn above it: a label under a popup's
// backdrop, a modal card or a panel over it is covered. A button's face under its own label,
// or the cell under a day's number, is no cover.
bool Uncovered(const SceneObject& object, const Layer& layer, const Rect& onScreen) {
    const auto hits = Raycaster::RaycastAll(onScreen.Center());
    const SceneObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
    if (top == nullptr || Related(object, *top))
        return true;
    const auto topLayer = LayerOf(*top);
    if (!topLayer)
        return true;
    if (topLayer->root != layer.root) {
        // Another layer: the one drawn later is above.
        const auto roots = Canvas::RootsInDrawOrder();
        const auto at = [&roots](const Canvas* c) {
            return std::find(roots.begin(), roots.end(), c) - roots.begin();
        };
        return at(topLayer->root) < at(layer.root);
    }
    return DrawPath(*top) < DrawPath(object);
}

bool Inside(const Rect& r, float w, float h) {
    return r.XMin() >= -SLACK && r.YMin() >= -SLACK && r.XMax() <= w + SLACK &&
           r.YMax() <= h + SLACK;
}

bool Away(const Rect& r, float w, float h) {
    return r.XMin() >= w || r.YMin() >= h || r.XMax() <= 0.0f || r.YMax() <= 0.0f;
}

struct Seen {
    const Text* label;
    Layer layer;
    Rect ink;          // on screen
    float fontPixels;  // the font's size on screen
};

}  // namespace

std::vector<LayoutProblem> FindLayoutProblems() {
    std::vector<LayoutProblem> problems;
    for (const TextFitProblem& p : FindTextFitProblems())
        problems.push_back({p.where, p.text, p.what});

    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    auto offScreen = [&](const SceneObject& object, const Rect& r, const std::string& text) {
        if (!Inside(r, w, h) && !Away(r, w, h))
            problems.push_back(
                {PathOf(object), text,
                 fmt::format("is cut by the edge of the {0:.0f}x{1:.0f} window at {2:.0f},{3:.0f} "
                             "size {4:.0f}x{5:.0f}",
                             w, h, r.x, r.y, r.width, r.height)});
    };

    for (const Selectable* control : FindObjectsOfType<Selectable>()) {
        if (!control->IsActiveAndEnabled() || !control->IsInteractable())
            continue;
        const auto layer = LayerOf(control->gameObject());
        const auto* rect = RectTransform::Of(control->gameObject());
        if (!layer || rect == nullptr)
            continue;
        offScreen(control->gameObject(), ScreenRectOf(*rect, rect->GetRect(), layer->camera), "");
    }

    std::vector<Seen> seen;
    for (const Text* label : FindObjectsOfType<Text>()) {
        if (!Shown(*label))
            continue;
        const std::string shown = label->PlainText();
        if (shown.find_first_not_of(" \n\t") == std::string::npos)
            continue;
        const auto layer = LayerOf(label->gameObject());
        if (!layer)
            continue;
        const RectTransform& rect = label->rectTransform();
        // Overlay labels are checked against the window by FindTextFitProblems.
        if (layer->camera != nullptr)
            offScreen(label->gameObject(), ScreenRectOf(rect, rect.GetRect(), layer->camera),
                      shown);
        const Rect local = InkOf(*label);
        const Rect ink = ScreenRectOf(rect, local, layer->camera);
        if (Away(ink, w, h) || !Uncovered(label->gameObject(), *layer, ink))
            continue;
        const float scale = local.height > 0.0f ? ink.height / local.height : 1.0f;
        seen.push_back({label, *layer, ink, static_cast<float>(label->fontSize) * scale});
    }
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j) {
            const Seen& a = seen[i];
            const Seen& b = seen[j];
            if (a.layer.root != b.layer.root)
                continue;
            const float across =
                std::min(a.ink.XMax(), b.ink.XMax()) - std::max(a.ink.XMin(), b.ink.XMin());
            const float down =
                std::min(a.ink.YMax(), b.ink.YMax()) - std::max(a.ink.YMin(), b.ink.YMin());
            // A line's box holds some room above and below its letters: boxes of two lines
            // may meet by that much before any letters do.
            const float room = std::max(SLACK, LINE_ROOM * std::min(a.fontPixels, b.fontPixels));
            if (across > SLACK && down > room)
                problems.push_back({PathOf(a.label->gameObject()), a.label->PlainText(),
                                    fmt::format("overlaps {0} \"{1}\" by {2:.0f}x{3:.0f}",
                                                PathOf(b.label->gameObject()), b.label->PlainText(),
                                                across, down)});
        }
    return problems;
}

}  // namespace Launch
