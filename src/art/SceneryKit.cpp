/*
 * Supplies the surface and light effects that the backdrops share. Wood returns a fill worked out
 * point by point, for the caller to paint with. Vignette and Glow paint at once, so Vignette
 * belongs after whatever it should darken.
 */
#include <cmath>

#include "art/SceneryArt.h"

namespace Art::Scenery {

using namespace Engine;

Fill Wood(PaintColor base, bool vertical, float seed) {
    return Fill::Custom([base, vertical, seed](float x, float y) {
        const float along = vertical ? y : x, across = vertical ? x : y;
        // Grain: fine lines across, wandering slowly along the board.
        const float wander =
            6.0f * std::sin(along * 0.011f + seed) + 3.0f * std::sin(along * 0.037f + seed * 2);
        const float grain = std::sin((across + wander) * 0.55f) * 0.5f + 0.5f;
        const float rings = std::sin((across + wander * 3.0f) * 0.09f + seed) * 0.5f + 0.5f;
        // Ranges from 0 to -0.14, so the grain only darkens `base`. Squaring keeps the dark lines
        // narrow: half grain gives a quarter of the effect.
        const float shade = -0.08f * grain * grain - 0.06f * rings;
        return base.Shade(shade);
    });
}

void Vignette(Painter& p, float strength) {
    const float w = float(p.Width()), h = float(p.Height());
    const PointF c{w / 2, h / 2};
    // The corners lie at 0.5 of the diagonal, inside the radius of 0.55, so they stay below full
    // strength.
    p.FillRect({0, 0, w, h}, Fill::Radial(c, std::hypot(w, h) * 0.55f,
                                          {{0.0f, PaintColor{0, 0, 0, 0}},
                                           {0.6f, PaintColor{0, 0, 0, 0}},
                                           {1.0f, PaintColor{0, 0, 0, strength}}}));
}

void Glow(Painter& p, PointF centre, float radius, PaintColor color) {
    p.FillShape(Shape::Circle(centre, radius),
                Fill::Radial(centre, radius, {{0.0f, color}, {1.0f, color.WithAlpha(0.0f)}}));
}

}  // namespace Art::Scenery
