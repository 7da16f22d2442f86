// The desk props: the pocket calculator lying on the desk, the tablet's body and its
// switched-off screen, and the sticky note a result is written on.
#include <cmath>
#include <numbers>

#include "art/Drawings.h"

namespace Art::Drawings {

using namespace Engine;

namespace {

// Paints the calculator, the tablet body, the dark tablet screen and the sticky note as stacks of
// fills, from the rearmost layer to the front. Main areas are fractions of the picture's width and
// height, while corner radii, borders and shadows are fixed pixel amounts and do not scale with
// them. The functions share no state beyond the Painter they draw on, and take their colours and
// gradients through the two small helpers.
constexpr float kPi = std::numbers::pi_v<float>;

PaintColor H(uint32_t rgb, float a = 1.0f) {
    return PaintColor::Hex(rgb, a);
}

// The positions are picture coordinates, not fractions of a shape, so callers pass the shape's own
// top and bottom to make the gradient span it exactly.
Fill Vertical(float top, float bottom, PaintColor a, PaintColor b) {
    return Fill::Linear({0, top}, {0, bottom}, {{0.0f, a}, {1.0f, b}});
}

}  // namespace

void DeskCalculator(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    // The body ends at 0.94 of the height, leaving room below for the shadow.
    const RectF body{w * 0.08f, h * 0.04f, w * 0.84f, h * 0.9f};
    DrawShadow(p, Shape::RoundedRect(body, 22), 4, 10, 14, 0.4f);
    p.FillRoundedRect(body, 22, Vertical(body.y, body.Bottom(), H(0x455A64), H(0x263238)));
    // The radius drops by the inset, 22 - 3 = 19, so the highlight stays parallel to the body's
    // corners.
    p.StrokeRoundedRect(body.Inset(3), 19, 3, H(0xFFFFFF, 0.12f));
    // The display: a green liquid-crystal window with a zero.
    const RectF lcd{body.x + body.w * 0.1f, body.y + body.h * 0.07f, body.w * 0.8f,
                    body.h * 0.2f};
    // A negative inset enlarges the rectangle, giving a dark frame 5 pixels wide around the
    // display.
    p.FillRoundedRect(lcd.Inset(-5), 8, H(0x1B2327));
    p.FillRoundedRect(lcd, 6, Vertical(lcd.y, lcd.Bottom(), H(0xC5E1A5), H(0x9CCC65)));
    // The zero is centred near the right edge, at a distance tied to the display's height, as a
    // calculator shows its last digit.
    DrawCentredText(p, c.fonts, "0", {lcd.Right() - lcd.h * 0.45f, lcd.y + lcd.h * 0.52f},
                    int(lcd.h * 0.72f), true, H(0x33691E));
    // Four columns of keys in five rows, the operators orange, the last row's = tall.
    const float top = lcd.Bottom() + body.h * 0.07f;
    // Columns share the display's width; rows share what is left above a 5 percent margin. For a
    // height of 400 the body ends at 376 and the keys start at 138.4, so kh = (376 - 138.4 - 18) /
    // 5 = 43.92.
    const float kw = body.w * 0.8f / 4.0f, kh = (body.Bottom() - top - body.h * 0.05f) / 5.0f;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Four pixels off each side leave 8 between neighbours, so a cell must be larger than
            // 8 pixels both ways.
            const RectF key{lcd.x + float(col) * kw + 4, top + float(row) * kh + 4, kw - 8,
                            kh - 8};
            const bool op = col == 3;
            const bool memory = row == 0 && col < 3;
            const PaintColor face = op ? H(0xFB8C00) : memory ? H(0x78909C) : H(0xECEFF1);
            // The darker copy, 3 pixels lower, is painted first and shows below the face as the
            // key's side.
            p.FillRoundedRect({key.x, key.y + 3, key.w, key.h}, 7, face.Shade(-0.35f));
            p.FillRoundedRect(key, 7, Vertical(key.y, key.Bottom(), face.Shade(0.1f), face));
        }
    }
}

void TabletBody(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    // A stand behind, then the body with its rounded bezel.
    p.FillPolygon({{w * 0.42f, h * 0.7f}, {w * 0.58f, h * 0.7f}, {w * 0.66f, h}, {w * 0.34f, h}},
                  H(0x37474F));
    // The body ends at 0.92 of the height and covers the upper part of the stand, whose foot shows
    // below it.
    const RectF body{w * 0.02f, h * 0.02f, w * 0.96f, h * 0.9f};
    DrawShadow(p, Shape::RoundedRect(body, 26), 0, 10, 16, 0.45f);
    p.FillRoundedRect(body, 26, Vertical(body.y, body.Bottom(), H(0x3A3F44), H(0x1C1F22)));
    p.StrokeRoundedRect(body.Inset(2), 24, 3, H(0xB0BEC5, 0.55f));
    p.FillCircle({body.x + body.w / 2, body.y + body.h * 0.045f}, 5, H(0x0D1114));
    p.FillCircle({body.x + body.w / 2 - 1.5f, body.y + body.h * 0.045f - 1.5f}, 1.8f,
                 H(0x4FC3F7, 0.8f));
}

void TabletOff(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    p.FillRect({0, 0, w, h}, Fill::Linear({0, 0}, {w, h},
                                          {{0.0f, H(0x15191D)}, {1.0f, H(0x05070A)}}));
    // The glass's reflection and a dim power sign.
    p.FillPolygon({{w * 0.1f, 0}, {w * 0.42f, 0}, {w * 0.18f, h}, {0, h}, {0, h * 0.6f}},
                  H(0xFFFFFF, 0.06f));
    const PointF centre{w / 2, h / 2};
    const float r = h * 0.12f;
    // The gap is 0.6 radians either side of straight up, about 69 degrees in all. This fills a
    // whole wedge, not a ring.
    p.FillShape(Shape::Sector(centre, r + 3, -kPi / 2 + 0.6f, 3 * kPi / 2 - 0.6f),
                H(0x90A4AE, 0.35f));
    // The opaque disc hides the wedge's inside and leaves an arc 6 pixels wide, from r - 3 to r +
    // 3.
    p.FillCircle(centre, r - 3, H(0x0A0D10));
    // Gives the bar an even ground in the disc's colour. It has to come before the bar, which it
    // would otherwise cover.
    p.FillRect({centre.x - r * 0.22f - 4, centre.y - r - 6, r * 0.44f + 8, r + 4}, H(0x0A0D10));
    p.DrawLine({centre.x, centre.y - r - 2}, {centre.x, centre.y - r * 0.1f}, 5,
               H(0x90A4AE, 0.35f));
}

void StickyNote(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    const RectF note{w * 0.06f, h * 0.05f, w * 0.88f, h * 0.88f};
    // Five corners: the bottom right one is cut off, so the shadow follows the cut too.
    const Shape sheet = Shape::Polygon({{note.x, note.y},
                                        {note.Right(), note.y},
                                        {note.Right(), note.Bottom() - h * 0.12f},
                                        {note.Right() - w * 0.12f, note.Bottom()},
                                        {note.x, note.Bottom()}});
    DrawShadow(p, sheet, 3, 6, 9, 0.35f);
    p.FillShape(sheet, Vertical(note.y, note.Bottom(), H(0xFFF59D), H(0xFFEE58)));
    p.FillRect({note.x, note.y, note.w, h * 0.1f}, H(0xFBC02D, 0.45f));  // the gummed edge
    // The first two points repeat the sheet's cut edge and must change with it. For a 200 by 200
    // picture the cut runs from (188, 162) to (164, 186), and the third point, (168, 166), lies
    // inside the sheet as the folded tip.
    p.FillPolygon({{note.Right(), note.Bottom() - h * 0.12f},
                   {note.Right() - w * 0.12f, note.Bottom()},
                   {note.Right() - w * 0.1f, note.Bottom() - h * 0.1f}},
                  H(0xF9A825));
}

}  // namespace Art::Drawings
