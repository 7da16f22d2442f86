/*
 * Ties a graphic to the RectTransform of its object and works out the colour and picture rectangle
 * to draw with. Awake enters the graphic there, adding a RectTransform when the object has none,
 * and OnDestroy takes it out again. The copy constructor leaves this registration alone, so a
 * clone enters itself through its own Awake.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

Graphic::Graphic(const Graphic& other)
    : Component(other),
      color(other.color),
      raycastTarget(other.raycastTarget),
      tint_(other.tint_) {}

void Graphic::Awake() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt)
        rt = &gameObject().AddComponent<RectTransform>();
    // The first graphic on an object keeps the place; another takes over only once that one is
    // destroyed.
    if (!rt->GraphicHere() || rt->GraphicHere()->IsDestroyed())
        rt->RegisterGraphic(this);
}

void Graphic::OnDestroy() {
    if (RectTransform* rt = RectTransform::Of(gameObject()); rt && rt->GraphicHere() == this)
        rt->RegisterGraphic(nullptr);
}

RectTransform& Graphic::rectTransform() const {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt)
        rt = &gameObject().AddComponent<RectTransform>();
    return *rt;
}

Canvas* Graphic::canvas() const {
    return FindCanvas(gameObject());
}

Color Graphic::DrawColor() const {
    Color c = color * tint_;
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

Rect Image::DrawRect(Vector2 spriteSize) const {
    return DrawRect(spriteSize, rectTransform().GetRect());
}

Rect Image::DrawRect(Vector2 spriteSize, const Rect& r) const {
    if (!preserveAspect || spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || r.width <= 0.0f ||
        r.height <= 0.0f)
        return r;
    float spriteAspect = spriteSize.x / spriteSize.y;
    float rectAspect = r.width / r.height;
    // A 200x100 sprite in a 100x100 rectangle: aspect 2 > 1, so the width stays 100, h is 50 and y
    // moves up by 25.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
    float w = r.height * spriteAspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
}

}  // namespace Engine::UI
