// Celebration and highlight pictures: the congratulation burst, the calendar marker, the
// keyboard pointer, and the achievement medals.
#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "art/Drawings.h"
#include "art/SpriteLibrary.h"

namespace Art::Drawings {

using namespace Engine;

namespace {

// Paints the celebration and highlight pictures from Shape outlines that are unioned, cut and then
// filled back to front by the Painter. The helpers in the unnamed namespace build geometry without
// painting, and the four public functions choose fills and order. Congratulation takes its trophy
// from Trophy; Achievement picks a row of kMedals and sets Emblem or Padlock on the disc. Sizes
// derive from the picture's width alone, so the layouts expect a square picture. Later fills cover
// earlier ones, so the order of the calls is part of each drawing.
constexpr float kPi = std::numbers::pi_v<float>;

// Picked by i % 6 in Congratulation. Dots are drawn where i % 3 is 0, so they land on slots 0 and
// 3, the red and the yellow, while the strips take the other four. Reordering the list changes
// which colours the dots get.
const std::array<PaintColor, 6> kConfetti{PaintColor::Hex(0xE53935), PaintColor::Hex(0x1E88E5),
                                          PaintColor::Hex(0x43A047), PaintColor::Hex(0xFDD835),
                                          PaintColor::Hex(0x8E24AA), PaintColor::Hex(0xFB8C00)};

Shape Trophy(PointF c, float s) {
    // Drawn in a frame where s = 1 is a trophy about 200 pixels tall centred on c.
    auto P = [c, s](float x, float y) { return PointF{c.x + x * s, c.y + y * s}; };
    Shape bowl = Shape::Polygon({P(-70, -90), P(70, -90), P(62, -40), P(40, -5), P(14, 12),
                                 P(-14, 12), P(-40, -5), P(-62, -40)});
    Shape rim = Shape::RoundedRect({c.x - 78 * s, c.y - 100 * s, 156 * s, 16 * s}, 6 * s);
    // Each ring is centred on the bowl's upper corner line at x = ±70. Subtracting the rectangle
    // from -70 to 70 removes the inner halves, leaving two outward loops and keeping the rings out
    // of the bowl.
    Shape handles = Shape::Ring(P(-70, -55), 22 * s, 32 * s)
                        .Union(Shape::Ring(P(70, -55), 22 * s, 32 * s))
                        .Subtract(Shape::Rect({c.x - 70 * s, c.y - 100 * s, 140 * s, 120 * s}));
    // The stem runs from 10 to 55, overlapping the bowl's foot at 12 and the base's top at 52, so
    // the union has no gap at either joint.
    Shape stem = Shape::Polygon({P(-10, 10), P(10, 10), P(18, 55), P(-18, 55)});
    Shape base =
        Shape::RoundedRect({c.x - 48 * s, c.y + 52 * s, 96 * s, 18 * s}, 4 * s)
            .Union(Shape::RoundedRect({c.x - 62 * s, c.y + 70 * s, 124 * s, 24 * s}, 5 * s));
    // One united shape lets the caller give the trophy a single shadow, gradient and outline.
    // Separate parts would show outlines where they meet.
    return bowl.Union(rim).Union(handles).Union(stem).Union(base);
}

struct Medal {
    PaintColor metal;
    PaintColor ribbon;
};

// The row number is the achievement number n, so the order must match the cases in Emblem. The
// array's size is also the limit above which Achievement draws the locked badge.
const std::array<Medal, 13> kMedals{{
    {PaintColor::Hex(0xE0B43C), PaintColor::Hex(0x1E5AA8)},  // gold, blue ribbon
    {PaintColor::Hex(0xB9C2CC), PaintColor::Hex(0xC62828)},  // silver
    {PaintColor::Hex(0xC17A45), PaintColor::Hex(0x2E7D32)},  // bronze
    {PaintColor::Hex(0xD6455B), PaintColor::Hex(0x37474F)},  // ruby
    {PaintColor::Hex(0x3FAF73), PaintColor::Hex(0xF9A825)},  // emerald
    {PaintColor::Hex(0x3D7BD9), PaintColor::Hex(0xEF6C00)},  // sapphire
    {PaintColor::Hex(0x9B5BD0), PaintColor::Hex(0x00897B)},  // amethyst
    {PaintColor::Hex(0x26A6A0), PaintColor::Hex(0x6A1B9A)},  // teal
    {PaintColor::Hex(0xF08A2C), PaintColor::Hex(0x283593)},  // orange
    {PaintColor::Hex(0xE86FA0), PaintColor::Hex(0x455A64)},  // rose
    {PaintColor::Hex(0xCFD8DC), PaintColor::Hex(0x00695C)},  // platinum
    {PaintColor::Hex(0xB5533C), PaintColor::Hex(0x1565C0)},  // copper
    {PaintColor::Hex(0xC9B037), PaintColor::Hex(0xAD1457)},  // old gold
}};

// The emblem struck on medal n, in a frame centred on c where the medal face has radius r.
Shape Emblem(int n, PointF c, float r) {
    // Coordinates are fractions of the face radius with y pointing down. For r = 70.4, P(0,
    // -0.45f) lies about 32 pixels above the centre.
    auto P = [c, r](float x, float y) { return PointF{c.x + x * r, c.y + y * r}; };
    switch (n) {
        case 0:  // star
            return Shape::Star(c, 5, r * 0.62f, r * 0.26f);
        case 1:  // tick
            return Shape::Polyline({P(-0.45f, 0.02f), P(-0.12f, 0.34f), P(0.48f, -0.32f)},
                                   r * 0.2f);
        case 2:  // stack of coins
        {
            Shape s;
            // The middles lie at y = 0.3, 0.04 and -0.22. Bars 0.2 high at steps of 0.26 leave
            // gaps of 0.06 r, so the coins stay separate. The corner radius is half the height,
            // which gives round ends.
            for (int i = 0; i < 3; ++i) {
                const float y = 0.3f - float(i) * 0.26f;
                s = s.Union(Shape::RoundedRect(
                    {c.x - r * 0.45f, c.y + (y - 0.1f) * r, r * 0.9f, r * 0.2f}, r * 0.1f));
            }
            return s;
        }
        case 3:  // heart
            // The triangle's upper corners are about 0.251 r from the circle centres, practically
            // on the 0.25 r circles, so the lobes run into the point without a step. Moving one
            // part needs the others adjusted.
            return Shape::Circle(P(-0.2f, -0.14f), r * 0.25f)
                .Union(Shape::Circle(P(0.2f, -0.14f), r * 0.25f))
                .Union(Shape::Polygon({P(-0.43f, -0.04f), P(0.43f, -0.04f), P(0, 0.48f)}));
        case 4:  // lightning
            return Shape::Polygon({P(0.12f, -0.6f), P(-0.36f, 0.08f), P(-0.02f, 0.08f),
                                   P(-0.14f, 0.6f), P(0.36f, -0.1f), P(0.02f, -0.1f)});
        case 5:  // plane
            // The glyph comes in a 256 by 256 frame, so it is scaled about that frame's middle,
            // 128, and then moved from there to c. The name must be one IconGlyph knows, because
            // an unknown one gives an empty shape and a medal without an emblem.
            return IconGlyph("travel")
                .Scaled(r * 1.05f / 128.0f, {128, 128})
                .Translated(c.x - 128, c.y - 128);
        case 6:  // crown
            return Shape::Polygon({P(-0.5f, 0.3f), P(-0.55f, -0.3f), P(-0.25f, 0.0f), P(0, -0.45f),
                                   P(0.25f, 0.0f), P(0.55f, -0.3f), P(0.5f, 0.3f)});
        case 7:  // diamond
            // The cut line separates the upper facets from the point; the medal's metal shows
            // through it.
            return Shape::Polygon({P(-0.5f, -0.15f), P(-0.25f, -0.42f), P(0.25f, -0.42f),
                                   P(0.5f, -0.15f), P(0, 0.5f)})
                .Subtract(Shape::Line(P(-0.5f, -0.15f), P(0.5f, -0.15f), r * 0.06f));
        case 8:  // shopping cart
            return IconGlyph("shopping")
                .Scaled(r * 0.8f / 128.0f, {128, 128})
                .Translated(c.x - 128, c.y - 128);
        case 10:  // three rising bars: points piling up
        {
            Shape s;
            // Heights are 0.3, 0.52 and 0.74. Taking the top as 0.4 - h puts every bar on the same
            // ground line at 0.4.
            for (int i = 0; i < 3; ++i) {
                const float h = 0.3f + 0.22f * float(i);
                s = s.Union(Shape::RoundedRect(
                    {c.x + (-0.48f + 0.34f * float(i)) * r, c.y + (0.4f - h) * r, r * 0.26f, h * r},
                    r * 0.05f));
            }
            return s;
        }
        case 11:  // a target: one attempt after another
            return Shape::Ring(c, r * 0.42f, r * 0.58f)
                .Union(Shape::Ring(c, r * 0.16f, r * 0.3f))
                .Union(Shape::Circle(c, r * 0.07f));
        // The centres are at least 0.53 r apart and the coins 0.48 r wide, so they do not touch
        // and each hole cuts its own coin alone.
        case 12:  // three coins, one for each minigame
            return Shape::Circle(P(0.0f, -0.26f), r * 0.24f)
                .Union(Shape::Circle(P(-0.27f, 0.2f), r * 0.24f))
                .Union(Shape::Circle(P(0.27f, 0.2f), r * 0.24f))
                .Subtract(Shape::Circle(P(0.0f, -0.26f), r * 0.1f))
                .Subtract(Shape::Circle(P(-0.27f, 0.2f), r * 0.1f))
                .Subtract(Shape::Circle(P(0.27f, 0.2f), r * 0.1f));
        // Any number without a case of its own also ends here, so a new row in kMedals without a
        // new case would repeat this emblem.
        default:  // 9: a star within a ring of small stars
        {
            Shape s = Shape::Star(c, 5, r * 0.38f, r * 0.16f);
            // The small stars sit 45 degrees apart at 0.55 r and reach inward to 0.45 r, clear of
            // the middle star's 0.38 r.
            for (int i = 0; i < 8; ++i) {
                const float a = float(i) * kPi / 4.0f;
                s = s.Union(Shape::Star(P(0.55f * std::cos(a), 0.55f * std::sin(a)), 5, r * 0.1f,
                                        r * 0.04f));
            }
            return s;
        }
    }
}

Shape Padlock(PointF c, float r) {
    Shape body =
        Shape::RoundedRect({c.x - r * 0.42f, c.y - r * 0.08f, r * 0.84f, r * 0.6f}, r * 0.08f);
    // The intersection ends at the ring's middle, -0.1 r, and keeps the upper arch. The two short
    // legs continue the ring's walls from -0.12 r to -0.04 r, past the body's top at -0.08 r, so
    // arch and body join.
    Shape shackle = Shape::Ring({c.x, c.y - r * 0.1f}, r * 0.2f, r * 0.3f)
                        .Intersect(Shape::Rect({c.x - r, c.y - r, 2 * r, r * 0.9f}))
                        .Union(Shape::Rect({c.x - r * 0.3f, c.y - r * 0.12f, r * 0.1f, r * 0.08f}))
                        .Union(Shape::Rect({c.x + r * 0.2f, c.y - r * 0.12f, r * 0.1f, r * 0.08f}));
    Shape keyhole =
        Shape::Circle({c.x, c.y + r * 0.15f}, r * 0.08f)
            .Union(Shape::Rect({c.x - r * 0.03f, c.y + r * 0.15f, r * 0.06f, r * 0.2f}));
    // The keyhole is subtracted after the union, so it is a real hole through which the medal's
    // face is seen.
    return body.Union(shackle).Subtract(keyhole);
}

}  // namespace

void Congratulation(DrawContext& c) {
    Painter& p = c.painter;
    const float size = float(p.Width());
    const PointF centre{size / 2, size / 2};
    // A burst of rays fading out towards the edge.
    p.FillShape(Shape::Circle(centre, size * 0.46f),
                Fill::Radial(centre, size * 0.46f,
                             {{0.0f, PaintColor::Hex(0xFFF3B0, 0.95f)},
                              {0.6f, PaintColor::Hex(0xFFD54F, 0.55f)},
                              {1.0f, PaintColor::Hex(0xFFB300, 0.0f)}}),
                1.0f, 24.0f);
    // The fill reaches zero opacity at 0.48 of the width, exactly the sectors' radius, so the rays
    // end without a visible edge. Change both numbers together.
    const Fill rays = Fill::Radial(
        centre, size * 0.48f,
        {{0.0f, PaintColor::Hex(0xFFFFFF, 0.8f)}, {1.0f, PaintColor::Hex(0xFFFFFF, 0.0f)}});
    for (int i = 0; i < 16; ++i) {
        // Rays start every 22.5 degrees and are 10 degrees wide, leaving gaps of 12.5 degrees.
        const float a = float(i) * kPi / 8.0f;
        p.FillShape(Shape::Sector(centre, size * 0.48f, a, a + kPi / 18.0f), rays);
    }
    // Confetti: small turned strips and dots.
    Scatter scatter(2024);
    for (int i = 0; i < 70; ++i) {
        const float angle = scatter.Range(0, 2 * kPi);
        // The lower limit keeps pieces away from the middle; the upper keeps them in the picture.
        // At a width of 512 the farthest centre is about 241 pixels out, and a strip's half
        // diagonal adds at most about 12, still under 256.
        const float dist = scatter.Range(size * 0.2f, size * 0.47f);
        const PointF at{centre.x + dist * std::cos(angle), centre.y + dist * std::sin(angle)};
        const PaintColor color = kConfetti[size_t(i) % kConfetti.size()];
        if (i % 3 == 0) {
            p.FillCircle(at, scatter.Range(4, 7), color);
        } else {
            // Two declarators are evaluated in order, so w is always drawn before h. As arguments
            // of one call their order would be unspecified.
            const float w = scatter.Range(6, 10), h = scatter.Range(14, 22);
            // Half a turn covers every orientation, since a rectangle looks the same after 180
            // degrees. The pivot is the strip's own centre, so turning does not move it.
            p.FillShape(Shape::RoundedRect({at.x - w / 2, at.y - h / 2, w, h}, 2)
                            .Rotated(scatter.Range(0, kPi), at),
                        color);
        }
    }
    // The trophy with a star.
    const float s = size / 512.0f * 1.25f;
    // At a width of 512, s is 1.25 and the trophy's centre drops 25 pixels to y = 281, so the cup
    // spans roughly 156 to 399.
    const PointF trophyAt{centre.x, centre.y + 20 * s};
    const Shape trophy = Trophy(trophyAt, s);
    DrawShadow(p, trophy, 4 * s, 6 * s, 10 * s, 0.35f);
    // Both gradient points have y = 0, so the colour changes across the cup and not down it, which
    // makes it look round.
    p.FillShape(trophy, Fill::Linear({trophyAt.x - 80 * s, 0}, {trophyAt.x + 80 * s, 0},
                                     {{0.0f, PaintColor::Hex(0xFFE082)},
                                      {0.35f, PaintColor::Hex(0xFFC107)},
                                      {0.7f, PaintColor::Hex(0xE0A000)},
                                      {1.0f, PaintColor::Hex(0xB07800)}}));
    p.FillShape(trophy.Outline(3 * s), PaintColor::Hex(0x8D6100, 0.8f));
    p.FillShape(Shape::Star({trophyAt.x, trophyAt.y - 52 * s}, 5, 28 * s, 12 * s),
                PaintColor::Hex(0xFFF8E1));
    // A shine along the bowl.
    p.FillShape(Shape::Line({trophyAt.x - 50 * s, trophyAt.y - 80 * s},
                            {trophyAt.x - 36 * s, trophyAt.y - 30 * s}, 7 * s),
                PaintColor::Hex(0xFFFFFF, 0.55f));
}

void CalendarMarker(DrawContext& c) {
    Painter& p = c.painter;
    const float size = float(p.Width());
    const PointF centre{size / 2, size / 2};
    // A ring drawn as if with a red pen: slightly uneven, and the stroke runs past its start.
    std::vector<PointF> loop;
    const int steps = 160;
    // The loop includes i = steps, giving 161 points, so that t reaches exactly 1.
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        // The sweep starts at about -112 degrees and covers 392 degrees, overrunning its start by
        // about 32.
        const float a = -kPi * 0.62f + t * 2.18f * kPi;
        // The sine repeats after a full turn, so the overlap is set apart only by the shrinking
        // term: at t = 0.917 it is about 0.018 of the size further in, less than the stroke's
        // width of 0.05.
        const float r = size * (0.4f + 0.018f * std::sin(3 * a + 0.7f) - 0.02f * t);
        loop.push_back({centre.x + r * std::cos(a) * 1.04f, centre.y + r * std::sin(a) * 0.96f});
    }
    const Shape stroke = Shape::Polyline(loop, size * 0.05f);
    // The wider, softened copy goes underneath as a glow; painted second it would tint the stroke.
    p.FillShape(stroke.Grown(size * 0.02f), PaintColor::Hex(0xFF5252, 0.35f), 1.0f, size * 0.06f);
    p.FillShape(stroke, PaintColor::Hex(0xE53935, 0.95f));
}

void Pointer(DrawContext& c) {
    Painter& p = c.painter;
    const float s = float(p.Width()) / 128.0f;
    // A classic arrow with its tip at the picture's centre, pointing up and to the left.
    const PointF tip{64 * s, 64 * s};
    // One unit is three pixels at a width of 128. The lowest point, 20.2 units down, lands at y =
    // 124.6, so a larger factor would run off the picture.
    auto P = [tip, s](float x, float y) {
        return PointF{tip.x + x * s * 3.0f, tip.y + y * s * 3.0f};
    };
    const Shape arrow = Shape::Polygon({P(0, 0), P(0, 17), P(4.2f, 13.2f), P(7.4f, 20.2f),
                                        P(10.4f, 18.9f), P(7.3f, 12.1f), P(12.6f, 12.1f)});
    DrawShadow(p, arrow, 3 * s, 4 * s, 6 * s, 0.45f);
    // The grown copy is painted first, so only a dark border 3.5 units wide remains visible around
    // the white arrow.
    p.FillShape(arrow.Grown(3.5f * s), PaintColor::Hex(0x0D2B52));
    p.FillShape(arrow, Fill::Linear(
                           P(0, 0), P(10, 20),
                           {{0.0f, PaintColor::Hex(0xFFFFFF)}, {1.0f, PaintColor::Hex(0xDCE7F5)}}));
    // A soft halo around the tip shows where it points, also on a busy background.
    p.FillShape(Shape::Ring(tip, 10 * s, 13 * s), PaintColor::Hex(0xFFD54F, 0.9f));
}

void Achievement(DrawContext& c, int n) {
    Painter& p = c.painter;
    const float s = float(p.Width()) / 256.0f;
    // Every number outside the table counts as locked, not just -1. The test must precede the
    // lookup below, which does no checking of its own.
    const bool locked = n < 0 || n >= int(kMedals.size());
    const Medal medal =
        locked ? Medal{PaintColor::Hex(0x9AA0A6), PaintColor::Hex(0x616161)} : kMedals[size_t(n)];
    // In units of a 256 picture the disc spans y = 62 to 238, which leaves the top free for the
    // ribbon.
    const PointF centre{128 * s, 150 * s};
    const float r = 88 * s;
    // Ribbon: two tails meeting behind the medal.
    for (float side : {-1.0f, 1.0f}) {
        // Each tail slants across the middle: the left one starts at x = 58 to 104 and ends at 106
        // to 150. The ends, at y = 110 to 120, are hidden once the disc is painted.
        const Shape tail = Shape::Polygon({{centre.x + side * 70 * s, 6 * s},
                                           {centre.x + side * 24 * s, 6 * s},
                                           {centre.x - side * 22 * s, 110 * s},
                                           {centre.x + side * 22 * s, 120 * s}});
        p.FillShape(tail, side < 0 ? medal.ribbon : medal.ribbon.Shade(-0.2f));
        // Stripes stop at y = 60, just above the disc's top at 62. The sign of side mirrors them
        // between the tails.
        p.FillShape(tail.Intersect(Shape::Rect({0, 0, 256 * s, 60 * s})),
                    Fill::Stripes(side * 1.1f, 18 * s, 5 * s, PaintColor::Hex(0xFFFFFF, 0.35f)));
    }
    DrawShadow(p, Shape::Circle(centre, r), 3 * s, 5 * s, 10 * s, 0.35f);
    p.FillCircle(centre, r, MetalFill(centre, r, medal.metal));
    p.FillShape(Shape::Ring(centre, r * 0.8f, r * 0.86f), medal.metal.Shade(-0.35f));
    p.FillCircle(centre, r * 0.8f, MetalFill(centre, r * 0.8f, medal.metal.Shade(-0.08f)));
    // Notched edge.
    for (int i = 0; i < 36; ++i) {
        // Notches are 10 degrees apart at 0.93 r, the middle of the band between the groove's
        // outer edge at 0.86 r and the rim.
        const float a = float(i) * kPi / 18.0f;
        p.FillCircle({centre.x + r * 0.93f * std::cos(a), centre.y + r * 0.93f * std::sin(a)},
                     2.2f * s, medal.metal.Shade(0.4f).WithAlpha(0.8f));
    }
    // The emblem gets the inner face's radius, 0.8 r, rather than the whole medal's. At a width of
    // 256 that is 70.4.
    const Shape emblem = locked ? Padlock(centre, r * 0.8f) : Emblem(n, centre, r * 0.8f);
    // This dark copy, shifted down and right, must come before the emblem, which then appears
    // raised.
    p.FillShape(emblem.Translated(2 * s, 2.5f * s), medal.metal.Shade(-0.5f).WithAlpha(0.6f));
    p.FillShape(emblem, locked ? PaintColor::Hex(0x5F6368) : PaintColor::Hex(0xFFFDF5));
    p.FillShape(Shape::Ring(centre, r - 1.5f * s, r), medal.metal.Shade(-0.45f));
}

}  // namespace Art::Drawings
