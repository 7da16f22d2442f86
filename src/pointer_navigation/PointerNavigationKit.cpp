/*
 * Builds the pointer's canvas, frame and arrow in code and puts the controller on the canvas's
 * root. The frame consists of bands anchored to its sides, so the controller can resize it to fit
 * a target while the bands keep their thickness. No graphic here takes raycasts, which leaves the
 * mouse to the controls underneath.
 */
#include "pointer_navigation/PointerNavigationKit.h"

#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "pointer_navigation/PointerNavigationController.h"

namespace Valdrin::PointerNavigation {

using namespace Engine;
using namespace Engine::UI;

namespace {

constexpr Color RIM = Color::FromBytes(13, 43, 82);
constexpr Color GLOW = Color::FromBytes(255, 213, 79);
constexpr float RIM_WIDTH = 14.0f;
constexpr float GLOW_WIDTH = 8.0f;
constexpr float ARROW_SIZE = 104.0f;

// A band along one side of the parent, `width` thick, inset by `inset` from the parent's edge.
void Band(SceneObject& parent, const char* name, int side, float width, float inset, Color color) {
    RectTransform& rect = CreateUIObject(name, &parent);
    // side: 0 bottom, 1 top, 2 left, 3 right.
    const bool horizontal = side < 2;
    const float at = (side == 0 || side == 2) ? 0.0f : 1.0f;
    // The anchors span the parent along the band and coincide across it, so the band's length
    // follows the frame while its thickness stays at width.
    rect.SetAnchors(horizontal ? Vector2{0.0f, at} : Vector2{at, 0.0f},
                    horizontal ? Vector2{1.0f, at} : Vector2{at, 1.0f});
    rect.SetPivot(horizontal ? Vector2{0.5f, at} : Vector2{at, 0.5f});
    const float inward = at == 0.0f ? inset : -inset;
    rect.SetSizeDelta(horizontal ? Vector2{-2.0f * inset, width} : Vector2{width, -2.0f * inset});
    rect.SetAnchoredPosition(horizontal ? Vector2{0.0f, inward} : Vector2{inward, 0.0f});
    Image& image = rect.gameObject().AddComponent<Image>();
    image.color = color;
    image.raycastTarget = false;
}

}  // namespace

PointerNavigationController& BuildPointerNavigation(Scene& scene) {
    SceneObject& root = scene.CreateObject("PointerNavigation");
    // Kept inactive until the references below are set, because the controller's Awake and Start
    // use them.
    root.SetActive(false);
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.renderMode = RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = POINTER_SORTING_ORDER;
    // Sizes below are in units of a 1920x1080 screen. A 3840x2160 window doubles them, and the
    // controller divides by that scale when it fits the frame.
    canvas.scaleMode = ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1920.0f, 1080.0f};
    canvas.matchWidthOrHeight = 0.5f;

    RectTransform& pointer = CreateUIObject("Pointer", &root);
    // A starting size only: the controller replaces it at each move unless frameMargin is
    // negative.
    pointer.SetSizeDelta({120.0f, 120.0f});
    SceneObject& frame = pointer.gameObject();
    // The dark rim outside, the bright band inside it: one of the two stands out on any ground.
    const char* rims[] = {"RimBottom", "RimTop", "RimLeft", "RimRight"};
    const char* glows[] = {"GlowBottom", "GlowTop", "GlowLeft", "GlowRight"};
    for (int side = 0; side < 4; ++side) Band(frame, rims[side], side, RIM_WIDTH, 0.0f, RIM);
    // The inset is (14 - 8) / 2 = 3, so the bright band covers 3 to 11 of the rim's 14 units and
    // leaves 3 dark on either side.
    for (int side = 0; side < 4; ++side)
        Band(frame, glows[side], side, GLOW_WIDTH, (RIM_WIDTH - GLOW_WIDTH) / 2.0f, GLOW);
    RectTransform& arrow = CreateUIObject("Arrow", &frame);
    arrow.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    arrow.SetSizeDelta({ARROW_SIZE, ARROW_SIZE});
    // The picture's tip is its centre: on the frame's corner, the arrow hangs outside it.
    arrow.SetAnchoredPosition({-8.0f, 8.0f});
    Image& picture = arrow.gameObject().AddComponent<Image>();
    picture.sprite = "pointer";
    picture.preserveAspect = true;
    picture.raycastTarget = false;

    auto& controller = root.AddComponent<PointerNavigationController>();
    controller.pointerCanvas = &canvas;
    controller.pointerRectTransform = &pointer;
    DontDestroyOnLoad(root);
    root.SetActive(true);
    return controller;
}

void EnsurePointerNavigation(Scene& scene) {
    if (PointerNavigationController::Instance() == nullptr)
        BuildPointerNavigation(scene);
}

}  // namespace Valdrin::PointerNavigation
