#pragma once
// Something drawn in a rectangle: the base of images and texts. A graphic is what pointer hits
// find (when `raycastTarget` is set). What a renderer needs is readable here: the rectangle
// (rectTransform().GetWorldCorners), the colour to draw with (DrawColor: colour x the tint of
// a control x the canvas groups' alpha), and the canvas it belongs to.
#include <array>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine::UI {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // The nearest canvas at or above (any state), or null.
    Canvas* canvas() const;

    // The multiplier a control puts on its target graphic (colour block state, a toggle's
    // check mark alpha). White by default.
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    // Colour x tint, with alpha x the effective canvas-group alpha.
    Color DrawColor() const;

    // Finer hit test in local coordinates, after the rectangle test passed.
    virtual bool IsRaycastLocationValid(Vector2 localPoint) const {
        (void)localPoint;
        return true;
    }

protected:
    Graphic() = default;
    Graphic(const Graphic& other);
    void Awake() override;
    void OnDestroy() override;

private:
    Color tint_ = Color::White();
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture named by its sprite id (the renderer resolves the id; an empty id draws a plain
// rectangle in the colour).
class Image final : public Cloneable<Image, Graphic> {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // Filled images only, 0..1
    int fillOrigin = 0;       // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top
    // Simple images: the part of the picture shown, in fractions of its width and height
    // from its lower left corner (an edge strip stretched over a wide rectangle, say).
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    Image() = default;
    Image(const Image& other) = default;

    // The part of the element's rectangle the picture covers: the whole rectangle, or with
    // preserveAspect the largest centred rectangle of the sprite's aspect ratio.
    Rect DrawRect(Vector2 spriteSize) const;
    // The same within `rect`, the element's rectangle when already known.
    Rect DrawRect(Vector2 spriteSize, const Rect& rect) const;
};

}  // namespace Engine::UI
