// Backdrops of the payment screens (bills, delivery, restaurant, shop, travel) and their props:
// the details paper and the tray the money is dropped on.
#include <array>
#include <cmath>
#include <numbers>

#include "art/Drawings.h"
#include "art/SceneryArt.h"

namespace Art::Scenery {

using namespace Engine;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A sheet of paper with lines of "text", turned about its centre.
void PaperSheet(Painter& p, RectF r, float angle, PaintColor ink) {
    // Every part is laid out upright and then turned about this one point. Turning a line about
    // its own centre would make it drift off the tilted sheet.
    const PointF c = r.Centre();
    const Shape sheet = Shape::Rect(r).Rotated(angle, c);
    DrawShadow(p, sheet, 6, 8, 14, 0.3f);
    p.FillShape(sheet, PaintColor::Hex(0xFFFEF8));
    p.FillShape(Shape::Rect({r.x + 24, r.y + 24, r.w * 0.4f, 14}).Rotated(angle, c), ink);
    for (int i = 0; i < 8; ++i) {
        const float y = r.y + 64 + float(i) * 22;
        if (y > r.Bottom() - 30) {
            break;
        }
        // Every third line is shorter, like the end of a paragraph: on a sheet 300 wide, 126
        // instead of about 202.
        const float len = (i % 3 == 2) ? 0.5f : 0.8f;
        p.FillShape(Shape::Rect({r.x + 24, y, (r.w - 48) * len, 6}).Rotated(angle, c),
                    PaintColor::Hex(0x9E9E9E, 0.6f));
    }
}

void Cloud(Painter& p, PointF c, float s) {
    Shape cloud =
        Shape::Circle({c.x - 50 * s, c.y}, 38 * s)
            .Union(Shape::Circle({c.x, c.y - 22 * s}, 52 * s))
            .Union(Shape::Circle({c.x + 52 * s, c.y}, 40 * s))
            .Union(Shape::RoundedRect({c.x - 88 * s, c.y - 10 * s, 180 * s, 48 * s}, 24 * s));
    // The parts are joined into one shape before filling. Filled one by one, the translucent white
    // would add up where they overlap.
    p.FillShape(cloud, PaintColor::Hex(0xFFFFFF, 0.92f), 1.0f, 3.0f);
}

}  // namespace

void Bills(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    p.FillRect({0, 0, w, h}, Wood(PaintColor::Hex(0xA9784F), false, 0.4f));
    PaperSheet(p, {w * 0.06f, h * 0.1f, 300, 400}, -0.08f, PaintColor::Hex(0xFFB300));
    PaperSheet(p, {w * 0.72f, h * 0.12f, 300, 400}, 0.07f, PaintColor::Hex(0x1E88E5));
    // Painted after the sheet above it, so it lies on top where they meet. On a canvas 720 high
    // that sheet reaches down to about 486 and this one starts at 360. Positions follow the
    // canvas, but the sheets keep their size.
    PaperSheet(p, {w * 0.74f, h * 0.5f, 280, 300}, -0.12f, PaintColor::Hex(0x8E24AA));
    // An envelope.
    const RectF env{w * 0.08f, h * 0.7f, 300, 170};
    const Shape envelope = Shape::Rect(env).Rotated(0.06f, env.Centre());
    DrawShadow(p, envelope, 6, 8, 14, 0.3f);
    p.FillShape(envelope, PaintColor::Hex(0xF5EBDD));
    // The flap uses the envelope's angle and pivot, so its ends stay on the turned corners.
    p.FillShape(
        Shape::Polyline({{env.x, env.y}, {env.Centre().x, env.y + 95}, {env.Right(), env.y}}, 4)
            .Rotated(0.06f, env.Centre()),
        PaintColor::Hex(0xBCAAA4));
    p.DrawLine({w * 0.62f, h * 0.9f}, {w * 0.7f, h * 0.7f}, 10, PaintColor::Hex(0x263238));
    Vignette(p, 0.3f);
}

void Delivery(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    // A kitchen: tiles above a counter.
    p.FillRect({0, 0, w, h * 0.65f}, PaintColor::Hex(0xE8F1F2));
    for (int i = 1; i < 20; ++i) {
        // The horizontal joints aren't limited to the tiled wall; they run down to y 760, and the
        // counter painted next hides those below it. The vertical ones stop at the wall's end by
        // themselves.
        p.FillRect({0, float(i) * 40, w, 2}, PaintColor::Hex(0xB0C4C8));
        p.FillRect({float(i) * 64, 0, 2, h * 0.65f}, PaintColor::Hex(0xB0C4C8));
    }
    p.FillRect({0, h * 0.65f, w, h * 0.35f}, PaintColor::Hex(0x546E7A));
    // The worktop edge, from 0.62 h to 0.67 h, overlaps the line at 0.65 h where wall and counter
    // meet.
    p.FillRect({0, h * 0.62f, w, h * 0.05f}, Fill::Linear({0, h * 0.62f}, {0, h * 0.67f},
                                                          {{0.0f, PaintColor::Hex(0xECEFF1)},
                                                           {1.0f, PaintColor::Hex(0xB0BEC5)}}));
    // Takeaway boxes and a pizza box on the counter.
    const std::array<PaintColor, 3> colors{PaintColor::Hex(0xFFFFFF), PaintColor::Hex(0xFFCC80),
                                           PaintColor::Hex(0xEF9A9A)};
    for (int i = 0; i < 3; ++i) {
        const float s = 0.9f - 0.1f * float(i);
        // The glyph's foot is at y 228 of its 256 square, so lifting it by 230 * s sets each box
        // on the worktop, to within 2 * s, whatever its scale. The scales are 0.9, 0.8 and 0.7.
        const PointF at{w * (0.12f + 0.13f * float(i)), h * 0.62f - 230 * s};
        const Shape box =
            Drawings::IconGlyph("food_order").Scaled(s, {0, 0}).Translated(at.x - 128 * s, at.y);
        // Shadow and box are painted in turn, so the shadow of a later box may fall on an earlier
        // one.
        DrawShadow(p, box, 6, 6, 12, 0.3f);
        p.FillShape(box, colors[size_t(i)]);
    }
    // Seen from the side: the box stands on the worktop's upper edge at 0.62 h and rises 70 from
    // there.
    const RectF pizza{w * 0.62f, h * 0.62f - 70, 380, 70};
    DrawShadow(p, Shape::Rect(pizza), 6, 8, 14, 0.3f);
    p.FillRect(pizza, PaintColor::Hex(0xC69C6D));
    p.FillRect({pizza.x, pizza.y, pizza.w, 12}, PaintColor::Hex(0xD7B48A));
    p.FillCircle({pizza.Centre().x, pizza.y + 42}, 20, PaintColor::Hex(0xC62828));
    Vignette(p, 0.25f);
}

void Restaurant(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    p.FillRect({0, 0, w, h}, Fill::Linear({0, 0}, {0, h},
                                          {{0.0f, PaintColor::Hex(0x5D1F1F)},
                                           {1.0f, PaintColor::Hex(0x3B1010)}}));
    p.FillRect({0, 0, w, h * 0.55f},
               Fill::Stripes(kPi / 2, 80, 34, PaintColor::Hex(0x000000, 0.12f)));
    p.FillRect({0, h * 0.55f, w, h * 0.2f}, Wood(PaintColor::Hex(0x6D4C41), false, 0.9f));
    // Hanging lamps with warm light.
    for (float x : {0.2f, 0.5f, 0.8f}) {
        const PointF lamp{w * x, h * 0.2f};
        // The light goes first so that cable and shade stay crisp over it. Its centre, 40 below
        // the lamp point, is the flat underside of the shade.
        Glow(p, {lamp.x, lamp.y + 40}, 260, PaintColor::Hex(0xFFCC80, 0.35f));
        p.DrawLine({lamp.x, 0}, lamp, 3, PaintColor::Hex(0x212121));
        // From pi to 2 pi is the upper half, as y grows down. Moved down by 40, the dome's top is
        // 20 above the lamp point, so it hides the end of the cable.
        p.FillShape(Shape::Sector(lamp, 60, kPi, 2 * kPi).Translated(0, 40),
                    PaintColor::Hex(0xFFB74D));
    }
    // The table: a white cloth with a plate, cutlery and a candle.
    const Shape table = Shape::Ellipse({w / 2, h * 1.02f}, w * 0.62f, h * 0.3f);
    // The ellipse is centred just below the canvas, so only its upper part shows. Its top is at
    // 1.02 h - 0.3 h = 0.72 h, where the gradient starts.
    p.FillShape(table, Fill::Linear(
                           {0, h * 0.72f}, {0, h},
                           {{0.0f, PaintColor::Hex(0xFFFFFF)}, {1.0f, PaintColor::Hex(0xE0E0E0)}}));
    // 140 is about half the scaled glyph (1.1 * 128 = 140.8), which centres plate and cutlery on
    // the table.
    const Shape plate =
        Drawings::IconGlyph("dinner").Scaled(1.1f, {0, 0}).Translated(w / 2 - 140, h * 0.72f);
    // The same outline, moved by (4, 6) and painted first, serves as a soft shadow on the cloth.
    p.FillShape(plate.Translated(4, 6), PaintColor::Hex(0x000000, 0.15f), 1.0f, 8.0f);
    p.FillShape(plate, PaintColor::Hex(0xB0BEC5));
    const PointF candle{w * 0.78f, h * 0.74f};
    Glow(p, {candle.x, candle.y - 70}, 90, PaintColor::Hex(0xFFE082, 0.6f));
    p.FillRoundedRect({candle.x - 14, candle.y - 60, 28, 70}, 4, PaintColor::Hex(0xFFF8E1));
    // The flame reaches from 92 to 60 above the candle point, so its lower tip meets the top of
    // the wax.
    p.FillShape(Shape::Ellipse({candle.x, candle.y - 76}, 7, 16), PaintColor::Hex(0xFFB300));
    Vignette(p, 0.35f);
}

void Shop(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    p.FillRect({0, 0, w, h}, PaintColor::Hex(0xF1F3F4));
    p.FillRect({0, h * 0.86f, w, h * 0.14f}, PaintColor::Hex(0xCFD8DC));
    // One generator, started from a constant, serves all four shelves. The draws follow a fixed
    // order of width, height, colour, then can or box, so an added or removed draw shifts
    // everything after it.
    Scatter scatter(99);
    const std::array<PaintColor, 7> products{PaintColor::Hex(0xE53935), PaintColor::Hex(0xFB8C00),
                                             PaintColor::Hex(0xFDD835), PaintColor::Hex(0x43A047),
                                             PaintColor::Hex(0x1E88E5), PaintColor::Hex(0x8E24AA),
                                             PaintColor::Hex(0x6D4C41)};
    for (int shelf = 0; shelf < 4; ++shelf) {
        // The shelves stand at 0.24, 0.445, 0.65 and 0.855 of the height, the lowest just above
        // the floor strip at 0.86.
        const float base = h * (0.24f + 0.205f * float(shelf));
        float x = 20;
        // A product may start just short of w - 40 and run over the right edge, so the shelf looks
        // filled to the end. The smallest step is 40 * 0.8 + 8 = 40, so the loop always gets
        // there.
        while (x < w - 40) {
            const float bw = scatter.Range(40, 90), bh = scatter.Range(60, 120);
            // The cast cuts off the fraction, so 6.99 gives indices 0 to 6 for the seven colours;
            // a bound of 7 could reach past the array.
            const PaintColor color = products[size_t(scatter.Range(0, 6.99f))];
            if (scatter.Next() < 0.35f) {  // a can
                p.FillRoundedRect(
                    {x, base - bh * 0.8f, bw * 0.8f, bh * 0.8f}, 8,
                    Fill::Linear({x, 0}, {x + bw * 0.8f, 0},
                                 {{0.0f, color.Shade(0.3f)}, {1.0f, color.Shade(-0.3f)}}));
                // Cans are drawn at 0.8 of the width, so the step shrinks too and the gap stays 8
                // as for boxes.
                x += bw * 0.8f + 8;
            } else {  // a box with a label
                p.FillRect({x, base - bh, bw, bh}, color);
                p.FillRect({x + bw * 0.15f, base - bh * 0.7f, bw * 0.7f, bh * 0.3f},
                           PaintColor::Hex(0xFFFFFF, 0.75f));
                x += bw + 8;
            }
        }
        p.FillRect({0, base, w, 18}, PaintColor::Hex(0x90A4AE));
        p.FillRect({0, base + 18, w, 6}, PaintColor::Hex(0x000000, 0.15f));
    }
    Vignette(p, 0.2f);
}

void Travel(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    p.FillRect({0, 0, w, h}, Fill::Linear({0, 0}, {0, h},
                                          {{0.0f, PaintColor::Hex(0x4FA3E0)},
                                           {0.7f, PaintColor::Hex(0xB3E0F7)},
                                           {1.0f, PaintColor::Hex(0xFFF1D6)}}));
    Glow(p, {w * 0.82f, h * 0.2f}, 200, PaintColor::Hex(0xFFF59D, 0.7f));
    p.FillCircle({w * 0.82f, h * 0.2f}, 60, PaintColor::Hex(0xFFEB3B));
    Cloud(p, {w * 0.2f, h * 0.22f}, 1.2f);
    Cloud(p, {w * 0.55f, h * 0.12f}, 0.8f);
    Cloud(p, {w * 0.62f, h * 0.42f}, 1.0f);
    // Both hills are ellipses centred below the canvas. This one peaks at 0.75 h, the next at 0.78
    // h, and the later one covers this one where they overlap.
    p.FillShape(Shape::Ellipse({w * 0.25f, h * 1.05f}, w * 0.45f, h * 0.3f),
                PaintColor::Hex(0x66BB6A));
    p.FillShape(Shape::Ellipse({w * 0.8f, h * 1.1f}, w * 0.5f, h * 0.32f),
                PaintColor::Hex(0x43A047));
    // Scaling about the glyph's middle leaves that point at (128, 128), so taking 128 off the
    // target puts it exactly at (0.42 w, 0.3 h).
    const Shape plane = Drawings::IconGlyph("travel")
                            .Scaled(0.9f, {128, 128})
                            .Translated(w * 0.42f - 128, h * 0.3f - 128);
    p.FillShape(plane, PaintColor::Hex(0xFFFFFF));
    p.DrawLine({w * 0.1f, h * 0.55f}, {w * 0.36f, h * 0.37f}, 6, PaintColor::Hex(0xFFFFFF, 0.6f));
}

void DetailsPaper(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    // A receipt: zigzag bottom edge, faint ruled lines.
    std::vector<PointF> outline{{8, 8}, {w - 8, 8}};
    const int teeth = 16;
    // Continues the outline from the top right corner along the bottom from right to left, so it
    // closes without crossing itself. The 33 points include both ends: i = 0 gives x = w - 8 and i
    // = 32 gives x = 8. Odd points sit 16 higher and form the notches.
    for (int i = 0; i <= teeth * 2; ++i) {
        const float x = w - 8 - (w - 16) * float(i) / float(teeth * 2);
        outline.push_back({x, h - 8 - (i % 2 ? 16.0f : 0.0f)});
    }
    const Shape paper = Shape::Polygon(outline);
    DrawShadow(p, paper, 3, 4, 8, 0.3f);
    p.FillShape(paper, Fill::Linear(
                           {0, 0}, {0, h},
                           {{0.0f, PaintColor::Hex(0xFFFFFF)}, {1.0f, PaintColor::Hex(0xF4F1EA)}}));
    p.PushClip(paper);
    // The ruling ends above h - 40, clear of the notches, which reach up to h - 24. A paper 400
    // high gets eight lines, from y 80 to 332.
    for (float y = 80; y < h - 40; y += 36) {
        p.FillRect({32, y, w - 64, 1.5f}, PaintColor::Hex(0x90A4AE, 0.35f));
    }
    p.PopClip();
}

void DropboxTray(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    // A margin of 6 on all sides leaves room for the shadow.
    const RectF outer{6, 6, w - 12, h - 12};
    DrawShadow(p, Shape::RoundedRect(outer, 36), 0, 6, 14, 0.35f);
    p.FillRoundedRect(
        outer, 36,
        Fill::Linear({0, 0}, {0, h},
                     {{0.0f, PaintColor::Hex(0x8D6E63)}, {1.0f, PaintColor::Hex(0x5D4037)}}));
    const RectF inner = outer.Inset(22);
    p.FillRoundedRect(
        inner, 22,
        Fill::Linear({0, inner.y}, {0, inner.Bottom()},
                     {{0.0f, PaintColor::Hex(0x2E5E3E)}, {1.0f, PaintColor::Hex(0x3C7A50)}}));
    // Felt: a fine cross-hatch.
    p.FillShape(Shape::RoundedRect(inner, 22),
                Fill::Stripes(0.78f, 6, 1, PaintColor::Hex(0xFFFFFF, 0.05f)));
    p.FillShape(Shape::RoundedRect(inner, 22),
                Fill::Stripes(-0.78f, 6, 1, PaintColor::Hex(0x000000, 0.06f)));
    // Comes after the hatching so that the dark edge of the recess isn't striped over.
    p.FillShape(Shape::RoundedRect(inner, 22).Outline(4), PaintColor::Hex(0x000000, 0.3f));
    // A highlight on the wooden rim, from 4 to 9 below its top edge and so well within the 22 of
    // wood. It starts 20 in from the side, where the rounded corner has nearly levelled out.
    p.FillRoundedRect({outer.x + 20, outer.y + 4, outer.w - 40, 5}, 2,
                      PaintColor::Hex(0xFFFFFF, 0.25f));
}

}  // namespace Art::Scenery
