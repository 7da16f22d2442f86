#pragma once
// Building blocks shared by the backdrops.
#include "art/Drawings.h"
#include "engine/paint/Painter.h"

namespace Art::Scenery {

// Wood with grain running horizontally (or vertically), in `base` colour.
Engine::Fill Wood(Engine::PaintColor base, bool vertical, float seed = 0.0f);
// Darkens the picture's edges a little, as a lens or a lamp would.
void Vignette(Engine::Painter& p, float strength);
// A soft light blot (glow, bokeh).
void Glow(Engine::Painter& p, Engine::PointF centre, float radius, Engine::PaintColor color);

// The payment screens' backdrops and props (ScreenArt.cpp).
void Bills(DrawContext& c);
void Delivery(DrawContext& c);
void Restaurant(DrawContext& c);
void Shop(DrawContext& c);
void Travel(DrawContext& c);
void DetailsPaper(DrawContext& c);
void DropboxTray(DrawContext& c);

}  // namespace Art::Scenery
