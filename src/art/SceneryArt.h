#pragma once
// Building blocks shared by the backdrops.
#include <cstdint>

#include "art/Drawings.h"
#include "engine/paint/Painter.h"

namespace Art::Scenery {

// Wood with grain running horizontally (or vertically), in `base` colour.
Engine::Fill Wood(Engine::PaintColor base, bool vertical, float seed = 0.0f);
// Darkens the picture's edges a little, as a lens or a lamp would.
void Vignette(Engine::Painter& p, float strength);
// A soft light blot (glow, bokeh).
void Glow(Engine::Painter& p, Engine::PointF centre, float radius, Engine::PaintColor color);

// A fixed little generator so that scattered details land in the same places on every run.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state_(seed) {}
    float Next() {  // [0, 1)
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) / float(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

// The payment screens' backdrops and props (ScreenArt.cpp).
void Bills(DrawContext& c);
void Delivery(DrawContext& c);
void Restaurant(DrawContext& c);
void Shop(DrawContext& c);
void Travel(DrawContext& c);
void DetailsPaper(DrawContext& c);
void DropboxTray(DrawContext& c);

}  // namespace Art::Scenery
