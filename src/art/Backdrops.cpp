// The game's main backdrops: the wall with the calendar, the laptop on the desk, the entrance
// door where payments are made, and the main menu.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "art/Drawings.h"
#include "art/SceneryArt.h"
#include "art/SpriteLibrary.h"

namespace Art::Drawings {

using namespace Engine;

namespace {

// Kept as a float so that the angle arithmetic below stays in single precision.
constexpr float kPi = std::numbers::pi_v<float>;

// Painted from back to front: shadow, metal rim, a face of 0.86 r that leaves the rim showing, the
// marks, the hands, and last the red cap that hides where the hands meet.
void WallClock(Painter& p, FontCache& fonts, PointF c, float r) {
    DrawShadow(p, Shape::Circle(c, r), 6, 9, 14, 0.3f);
    p.FillCircle(c, r, MetalFill(c, r, PaintColor::Hex(0x5D4037)));
    p.FillCircle(
        c, r * 0.86f,
        Fill::Radial(c, r, {{0.0f, PaintColor::Hex(0xFFFFFF)}, {1.0f, PaintColor::Hex(0xECE6DA)}}));
    for (int i = 0; i < 12; ++i) {
        // Angle 0 points right and y grows downward, so i = 3 is at the bottom. Every third mark
        // stands at a quarter of the dial and is longer and thicker, starting at 0.66 r instead of
        // 0.72 r; both kinds end at 0.78 r.
        const float a = float(i) * kPi / 6.0f;
        const float inner = i % 3 == 0 ? 0.66f : 0.72f;
        p.DrawLine({c.x + r * inner * std::cos(a), c.y + r * inner * std::sin(a)},
                   {c.x + r * 0.78f * std::cos(a), c.y + r * 0.78f * std::sin(a)},
                   i % 3 == 0 ? 5.0f : 3.0f, PaintColor::Hex(0x3E2723));
    }
    DrawCentredText(p, fonts, "12", {c.x, c.y - r * 0.5f}, int(r * 0.2f), true,
                    PaintColor::Hex(0x3E2723));
    // Ten past ten, the friendly face of a clock.
    auto hand = [&](float angle, float length, float width) {
        p.DrawLine(c, {c.x + length * std::cos(angle), c.y + length * std::sin(angle)}, width,
                   PaintColor::Hex(0x263238));
    };
    // Straight up is -pi/2 and one hour is pi/6. Two hours back puts the short, thick hand on ten;
    // two hours on puts the long, thin one on two, which reads as ten minutes.
    hand(-kPi / 2 - kPi / 6 * 2, r * 0.45f, 7);
    hand(-kPi / 2 + kPi / 6 * 2, r * 0.62f, 5);
    p.FillCircle(c, 7, PaintColor::Hex(0xC62828));
}

// potTop is the middle of the pot's upper edge and s scales the plant around it. The leaves all
// start at that point and are painted first, so the pot and its rim cover their lower ends.
void Plant(Painter& p, PointF potTop, float s) {
    const PaintColor leaf = PaintColor::Hex(0x4CAF50);
    Scatter scatter(77);
    for (int i = 0; i < 9; ++i) {
        // Each leaf takes three numbers from the scatter in turn: angle, length and shade. Adding,
        // removing or reordering a draw changes the leaves that follow, even with the same seed.
        // Angles stay within 1.1 radians of straight up.
        const float a = -kPi / 2 + scatter.Range(-1.1f, 1.1f);
        const float len = s * scatter.Range(90, 150);
        const PointF tip{potTop.x + len * std::cos(a), potTop.y + len * std::sin(a)};
        const PointF mid{(potTop.x + tip.x) / 2, (potTop.y + tip.y) / 2};
        // The ellipse is centred halfway along the leaf with half its length as radius, then
        // turned about that centre, so it reaches exactly from potTop to tip. A leaf of length 100
        // extends 50 to either side of mid.
        p.FillShape(Shape::Ellipse(mid, len * 0.5f, s * 16).Rotated(a, mid),
                    leaf.Shade(scatter.Range(-0.3f, 0.15f)));
    }
    const Shape pot = Shape::Polygon({{potTop.x - 55 * s, potTop.y},
                                      {potTop.x + 55 * s, potTop.y},
                                      {potTop.x + 40 * s, potTop.y + 90 * s},
                                      {potTop.x - 40 * s, potTop.y + 90 * s}});
    p.FillShape(
        pot, Fill::Linear({potTop.x - 55 * s, 0}, {potTop.x + 55 * s, 0},
                          {{0.0f, PaintColor::Hex(0xE07A4F)}, {1.0f, PaintColor::Hex(0xA8492A)}}));
    p.FillRoundedRect({potTop.x - 60 * s, potTop.y - 6 * s, 120 * s, 18 * s}, 4 * s,
                      PaintColor::Hex(0xC8603A));
}

// The large areas are fractions of the canvas, while line widths, the clock and the plant are in
// fixed pixels, so a canvas of another size changes the balance between them. Later calls paint
// over earlier ones.
void CalendarWall(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    p.FillRect({0, 0, w, h}, Fill::Linear({0, 0}, {0, h},
                                          {{0.0f, PaintColor::Hex(0xF3E9D8)},
                                           {1.0f, PaintColor::Hex(0xE0CFB3)}}));
    p.FillRect({0, 0, w, h}, Fill::Stripes(kPi / 2, 56, 22, PaintColor::Hex(0xFFFFFF, 0.18f)));
    // Skirting board and floor.
    p.FillRect({0, h * 0.9f, w, h * 0.1f}, Scenery::Wood(PaintColor::Hex(0xA47148), false));
    // The skirting board runs from 0.88 h to 0.905 h and so covers the seam where the floor starts
    // at 0.9 h. The dark line that follows lies directly under its lower edge as a shadow.
    p.FillRect({0, h * 0.88f, w, h * 0.025f}, PaintColor::Hex(0xFAF7F2));
    p.FillRect({0, h * 0.905f, w, 3}, PaintColor::Hex(0x000000, 0.18f));

    // The hanging calendar: a nail, a string, and a large sheet for the month grid.
    const RectF sheet{w * 0.24f, h * 0.09f, w * 0.52f, h * 0.76f};
    const PointF nail{w / 2, h * 0.035f};
    for (float side : {-1.0f, 1.0f}) {
        // The strings end 6 pixels below the top of the sheet, and the paper painted afterwards
        // hides those ends.
        p.DrawLine(nail, {w / 2 + side * sheet.w * 0.18f, sheet.y + 6}, 3,
                   PaintColor::Hex(0x6D4C41));
    }
    p.FillCircle(nail, 7, MetalFill(nail, 7, PaintColor::Hex(0x9E9E9E)));
    const Shape paper = Shape::RoundedRect(sheet, 6);
    DrawShadow(p, paper, 10, 14, 22, 0.3f);
    p.FillShape(paper, PaintColor::Hex(0xFFFEFB));
    const RectF header{sheet.x, sheet.y, sheet.w, sheet.h * 0.16f};
    // The header is a plain rectangle, and clipping to the paper gives it the sheet's rounded
    // upper corners. The clip has to be popped before the page edges are drawn, because they lie
    // below the sheet and would be cut away.
    p.PushClip(paper);
    p.FillRect(header, Fill::Linear(
                           {0, header.y}, {0, header.Bottom()},
                           {{0.0f, PaintColor::Hex(0xE35D4F)}, {1.0f, PaintColor::Hex(0xC43C31)}}));
    p.FillRect({sheet.x, header.Bottom(), sheet.w, 4}, PaintColor::Hex(0x000000, 0.12f));
    // Faint lines of the pages below, seen at the bottom edge.
    p.PopClip();
    for (int i = 1; i <= 3; ++i) {
        // Each page edge is 4 pixels shorter at either end and 2 pixels lower than the one before.
        // The first starts right at the sheet's bottom, the third 4 pixels below it and 12 pixels
        // in from each side.
        p.FillRect({sheet.x + 4.0f * float(i), sheet.Bottom() + 2.0f * float(i) - 2,
                    sheet.w - 8.0f * float(i), 2},
                   PaintColor::Hex(0xD7CCC8));
    }
    // Spiral binding across the top.
    for (int i = 0; i < 14; ++i) {
        // Dividing by 13, one less than the number of rings, puts the first at 0.06 and the last
        // at 0.94 of the sheet's width, with equal margins left and right.
        const float x = sheet.x + sheet.w * (0.06f + 0.88f * float(i) / 13.0f);
        p.FillRoundedRect({x - 5, sheet.y - 14, 10, 30}, 5,
                          MetalFill({x, sheet.y}, 16, PaintColor::Hex(0xB0BEC5)));
        p.FillCircle({x, sheet.y + 20}, 5, PaintColor::Hex(0x5D4037, 0.8f));
    }
    WallClock(p, c.fonts, {w * 0.11f, h * 0.3f}, 88);
    Plant(p, {w * 0.89f, h * 0.73f}, 1.0f);
    Scenery::Vignette(p, 0.22f);
}

// The screen, camera, base and keys are all derived from the lid rectangle, so moving or resizing
// the lid carries them along. The mug, the notebook and the pen are placed on the canvas by
// themselves.
void Laptop(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    // Wall and a window's light.
    p.FillRect({0, 0, w, h * 0.62f}, Fill::Linear({0, 0}, {0, h * 0.62f},
                                                  {{0.0f, PaintColor::Hex(0xCFD8DC)},
                                                   {1.0f, PaintColor::Hex(0xB0BEC5)}}));
    Scenery::Glow(p, {w * 0.85f, h * 0.1f}, 420, PaintColor::Hex(0xFFF8E1, 0.55f));
    // Desk.
    p.FillRect({0, h * 0.6f, w, h * 0.4f}, Scenery::Wood(PaintColor::Hex(0xB5835A), false, 1.3f));
    p.FillRect({0, h * 0.6f, w, 6}, PaintColor::Hex(0x7A4F2E));
    // The laptop: lid with its screen, then the keyboard base.
    const RectF lid{w * 0.23f, h * 0.06f, w * 0.54f, h * 0.62f};
    DrawShadow(p, Shape::RoundedRect(lid, 18), 0, 16, 30, 0.35f);
    p.FillRoundedRect(
        lid, 18,
        Fill::Linear({0, lid.y}, {0, lid.Bottom()},
                     {{0.0f, PaintColor::Hex(0x37474F)}, {1.0f, PaintColor::Hex(0x263238)}}));
    const RectF screen = lid.Inset(22);
    p.FillRect(screen, Fill::Linear({screen.x, screen.y}, {screen.Right(), screen.Bottom()},
                                    {{0.0f, PaintColor::Hex(0xE3F2FD)},
                                     {0.6f, PaintColor::Hex(0xBBDEFB)},
                                     {1.0f, PaintColor::Hex(0x90CAF9)}}));
    // A translucent white slant over the left of the screen, 0.35 of its width at the top and 0.1
    // at the bottom, drawn as a reflection on the glass.
    p.FillPolygon({{screen.x, screen.y},
                   {screen.x + screen.w * 0.35f, screen.y},
                   {screen.x + screen.w * 0.1f, screen.Bottom()},
                   {screen.x, screen.Bottom()}},
                  PaintColor::Hex(0xFFFFFF, 0.18f));
    // The screen is inset by 22 pixels, so 11 pixels down is the middle of the upper border.
    p.FillCircle({lid.Centre().x, lid.y + 11}, 4, PaintColor::Hex(0x111111));
    const float baseTop = lid.Bottom();
    // The base is 10 pixels wider than the lid on each side at the hinge and 80 at the front edge,
    // 80 pixels further down. Each side therefore moves out by 70 pixels over the depth, and the
    // key rows repeat that slope.
    const Shape base = Shape::Polygon({{lid.x - 10, baseTop},
                                       {lid.Right() + 10, baseTop},
                                       {lid.Right() + 80, baseTop + 80},
                                       {lid.x - 80, baseTop + 80}});
    DrawShadow(p, base, 0, 10, 18, 0.35f);
    p.FillShape(
        base, Fill::Linear({0, baseTop}, {0, baseTop + 80},
                           {{0.0f, PaintColor::Hex(0xCFD8DC)}, {1.0f, PaintColor::Hex(0x90A4AE)}}));
    // Keys in rows, narrowing with the perspective.
    for (int row = 0; row < 4; ++row) {
        // t0 and t1 are a row's upper and lower edge as fractions of the 80-pixel depth. Row 0
        // gives 0.1 and 0.225, so its keys lie 8 to 18 pixels below the hinge; row 3 ends at 60
        // and leaves the front 20 pixels bare.
        const float t0 = (float(row) * 14 + 8) / 80.0f, t1 = t0 + 10.0f / 80.0f;
        const float y0 = baseTop + t0 * 80, y1 = baseTop + t1 * 80;
        // Both ends keep 60 pixels inside the slanted sides of the base at the row's upper edge.
        // The left end is lid.x + 43 in row 0 and about lid.x + 6 in row 3, so rows nearer the
        // viewer are wider.
        const float left = lid.x - 10 - 70 * t0 + 60, right = lid.Right() + 10 + 70 * t0 - 60;
        const int keys = 14;
        for (int k = 0; k < keys; ++k) {
            const float kx = left + (right - left) * float(k) / float(keys);
            p.FillRoundedRect({kx + 3, y0, (right - left) / float(keys) - 6, y1 - y0}, 3,
                              PaintColor::Hex(0x37474F));
        }
    }
    p.FillRect({lid.x - 10, baseTop, lid.w + 20, 4}, PaintColor::Hex(0x607D8B));
    // A mug of coffee.
    const PointF mug{w * 0.9f, h * 0.8f};
    // The handle is a ring centred 2 pixels outside the mug's right side. It is painted before the
    // body, which hides its inner half.
    p.FillShape(Shape::Ring({mug.x + 52, mug.y + 40}, 16, 26), PaintColor::Hex(0xE0E0E0));
    p.FillRoundedRect(
        {mug.x - 50, mug.y, 100, 110}, 14,
        Fill::Linear({mug.x - 50, 0}, {mug.x + 50, 0},
                     {{0.0f, PaintColor::Hex(0xFAFAFA)}, {1.0f, PaintColor::Hex(0xBDBDBD)}}));
    p.FillShape(Shape::Ellipse({mug.x, mug.y + 4}, 46, 10), PaintColor::Hex(0x5D4037));
    // A notebook and a pen on the left.
    const PointF book{w * 0.08f, h * 0.84f};
    // The cover and the lighter area on it turn by the same angle about the same point, which
    // keeps their edges parallel.
    p.FillShape(Shape::RoundedRect({book.x - 90, book.y - 60, 180, 120}, 6).Rotated(-0.12f, book),
                PaintColor::Hex(0x1E88E5));
    p.FillShape(Shape::Rect({book.x - 80, book.y - 52, 160, 104}).Rotated(-0.12f, book),
                PaintColor::Hex(0xFFFFFF, 0.12f));
    p.DrawLine({book.x - 60, book.y + 80}, {book.x + 120, book.y + 40}, 9,
               PaintColor::Hex(0x212121));
    Scenery::Vignette(p, 0.2f);
}

// A blue coat hanging by its loop from the peg at `peg`: shoulders, sleeves down its sides,
// an open collar and a row of buttons.
void Coat(Painter& p, PointF peg) {
    const PaintColor cloth = PaintColor::Hex(0x3949AB);
    // neck, shoulder and hem are half-widths measured from peg.x, so the hem is 88 pixels wide.
    // top is the collar line, 22 pixels under the peg, and the other heights are counted from it.
    const float top = peg.y + 22, neck = 11, shoulder = 34, hem = 44, length = 140;
    const std::vector<PointF> body{{peg.x - neck, top},          {peg.x + neck, top},
                                   {peg.x + shoulder, top + 18}, {peg.x + hem, top + length},
                                   {peg.x - hem, top + length},  {peg.x - shoulder, top + 18}};
    // The loop runs 4 pixels past the collar line, where the body painted later covers its end.
    p.DrawLine(peg, {peg.x, top + 4}, 3, cloth.Shade(-0.45f));
    DrawShadow(p, Shape::Polygon(body), 3, 6, 9, 0.3f);
    // The sleeves hang behind the body, a shade darker.
    for (const float side : {-1.0f, 1.0f})
        p.FillPolygon({{peg.x + side * (shoulder - 4), top + 14},
                       {peg.x + side * (shoulder + 8), top + 26},
                       {peg.x + side * (hem + 5), top + length * 0.72f},
                       {peg.x + side * (hem - 13), top + length * 0.74f}},
                      cloth.Shade(-0.25f));
    // Painted after the sleeves so that it hides their inner edges, which start 4 pixels inside
    // the shoulder and end 13 pixels inside the hem.
    p.FillPolygon(body, Fill::Linear({0, top}, {0, top + length},
                                     {{0.0f, cloth.Shade(0.12f)}, {1.0f, cloth.Shade(-0.12f)}}));
    // The open collar and the lapels.
    p.FillPolygon({{peg.x - neck, top}, {peg.x + neck, top}, {peg.x, top + 40}},
                  cloth.Shade(-0.5f));
    // side mirrors one lapel into the other. Both end at top + 44, the point where the front seam
    // begins.
    for (const float side : {-1.0f, 1.0f})
        p.FillPolygon({{peg.x + side * neck, top}, {peg.x + side * 20, top + 6}, {peg.x, top + 44}},
                      cloth.Shade(0.2f));
    p.DrawLine({peg.x, top + 44}, {peg.x, top + length}, 1.5f, cloth.Shade(-0.4f));
    for (int i = 0; i < 3; ++i)
        p.FillCircle({peg.x + 6, top + 60 + 26 * float(i)}, 3.5f, PaintColor::Hex(0x1A237E));
}

// Works from the back of the hallway to the front: wall, floor, door, mat, lamp and coat. The
// panels, knob, peephole and number plate are placed relative to the door rectangle and follow it
// when the frame is changed.
void Door(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    // Hallway wall and floor.
    p.FillRect({0, 0, w, h * 0.84f}, Fill::Linear({0, 0}, {0, h * 0.84f},
                                                  {{0.0f, PaintColor::Hex(0xA5C3A7)},
                                                   {1.0f, PaintColor::Hex(0x87A98A)}}));
    p.FillRect({0, h * 0.55f, w, h * 0.29f}, PaintColor::Hex(0xFFFFFF, 0.1f));
    p.FillRect({0, h * 0.55f, w, 6}, PaintColor::Hex(0xF5F5F5));
    p.FillRect({0, h * 0.84f, w, h * 0.16f}, Scenery::Wood(PaintColor::Hex(0x9C6B44), false, 2.1f));
    for (int i = 1; i < 10; ++i) {
        const float x = w * float(i) / 10.0f;
        // The lower end of each board line is 1.4 times as far from the middle as its upper end,
        // which makes the floor open towards the viewer. On a canvas 1000 wide, x = 300 runs to
        // 220, while x = 500 stays upright.
        p.DrawLine({x, h * 0.84f}, {w / 2 + (x - w / 2) * 1.4f, h}, 2,
                   PaintColor::Hex(0x000000, 0.2f));
    }
    // Drawn after the floor and its lines, so the skirting board covers their upper ends at 0.84
    // h.
    p.FillRect({0, h * 0.82f, w, h * 0.025f}, PaintColor::Hex(0xFAFAFA));
    // Door frame and door.
    const RectF frame{w * 0.36f, h * 0.1f, w * 0.28f, h * 0.73f};
    DrawShadow(p, Shape::Rect(frame), 6, 6, 18, 0.3f);
    p.FillRect(frame, PaintColor::Hex(0xF5F5F0));
    // The frame shows for 22 pixels at the left, right and top. The height loses 22 only once, so
    // the door reaches the bottom of the frame with no bar beneath it.
    const RectF door = {frame.x + 22, frame.y + 22, frame.w - 44, frame.h - 22};
    p.FillRect(door, Scenery::Wood(PaintColor::Hex(0x8D5A34), true, 0.7f));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            // Columns cover 0.12 to 0.46 and 0.54 to 0.88 of the door's width, rows 0.06 to 0.42
            // and 0.5 to 0.92 of its height. Changing a panel size means changing the matching
            // offset too, or the margins become uneven.
            const float pw = door.w * 0.34f, ph = row == 0 ? door.h * 0.36f : door.h * 0.42f;
            const RectF panel{door.x + door.w * (0.12f + 0.42f * float(col)),
                              door.y + (row == 0 ? door.h * 0.06f : door.h * 0.5f), pw, ph};
            // The negative inset enlarges the rectangle by 4 pixels on each side, leaving a dark
            // edge around the panel painted over it.
            p.FillRect(panel.Inset(-4), PaintColor::Hex(0x000000, 0.18f));
            p.FillRect(panel, Scenery::Wood(PaintColor::Hex(0x9A6740), true, 1.7f + float(col)));
            p.FillRect({panel.x, panel.y, panel.w, 4}, PaintColor::Hex(0xFFFFFF, 0.18f));
        }
    }
    const PointF knob{door.Right() - 34, door.y + door.h * 0.52f};
    p.FillRoundedRect({knob.x - 10, knob.y - 34, 20, 68}, 8,
                      MetalFill(knob, 34, PaintColor::Hex(0xD4AF37)));
    p.FillCircle(knob, 11, MetalFill(knob, 11, PaintColor::Hex(0xE6C55A)));
    // The peephole sits at 0.47 of the height, in the plain strip between the two rows of panels.
    p.FillCircle({door.Centre().x, door.y + door.h * 0.47f}, 6, PaintColor::Hex(0x212121));
    // House number plate.
    const RectF plate{door.Centre().x - 34, door.y + door.h * 0.42f - 46, 68, 34};
    p.FillRoundedRect(plate, 6, MetalFill(plate.Centre(), 40, PaintColor::Hex(0xD4AF37)));
    DrawCentredText(p, c.fonts, "12", plate.Centre(), 22, true, PaintColor::Hex(0x4E342E));
    // Doormat.
    const RectF mat{w * 0.39f, h * 0.86f, w * 0.22f, h * 0.08f};
    p.FillRoundedRect(mat, 8, PaintColor::Hex(0x8D6E63));
    // The same shape is filled a second time with half-transparent stripes, so the solid colour
    // beneath still shows through.
    p.FillRoundedRect(mat, 8, Fill::Stripes(kPi / 2, 8, 3, PaintColor::Hex(0x5D4037, 0.5f)));
    // Wall lamp and a coat hook.
    const PointF lamp{w * 0.22f, h * 0.3f};
    // The glow goes down first; the stem and the shade are then painted over its centre and stay
    // crisp.
    Scenery::Glow(p, lamp, 170, PaintColor::Hex(0xFFF3C4, 0.6f));
    p.FillRect({lamp.x - 6, lamp.y, 12, 40}, PaintColor::Hex(0x424242));
    p.FillPolygon({{lamp.x - 40, lamp.y + 10},
                   {lamp.x + 40, lamp.y + 10},
                   {lamp.x + 26, lamp.y - 50},
                   {lamp.x - 26, lamp.y - 50}},
                  PaintColor::Hex(0xFFF8E1));
    for (int i = 0; i < 3; ++i) {
        // The hooks stand at 0.76, 0.82 and 0.88 of the width. The coat below repeats the last
        // position as its peg, so the two have to be moved together.
        const float x = w * (0.76f + 0.06f * float(i));
        p.FillCircle({x, h * 0.36f}, 9, MetalFill({x, h * 0.36f}, 9, PaintColor::Hex(0x9E9E9E)));
        p.DrawLine({x, h * 0.36f}, {x + 12, h * 0.4f}, 6, PaintColor::Hex(0x757575));
    }
    // A coat on the last hook, clear of the pay button and the calculator beside it.
    Coat(p, {w * 0.88f, h * 0.36f});
    Scenery::Vignette(p, 0.25f);
}

// The decoration is kept faint or near the edges, and it is layered from the gradient and waves up
// through glows, money and the euro sign to the vignette.
void Menu(DrawContext& c) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    p.FillRect({0, 0, w, h}, Fill::Linear({0, 0}, {w, h},
                                          {{0.0f, PaintColor::Hex(0x0F4C5C)},
                                           {0.55f, PaintColor::Hex(0x14365A)},
                                           {1.0f, PaintColor::Hex(0x1B1F4B)}}));
    p.FillRect({0, 0, w, h},
               Fill::Waves(26, 12, 420, 1.2f, 0.35f, PaintColor::Hex(0xFFFFFF, 0.05f)));
    Scatter scatter(4242);
    for (int i = 0; i < 18; ++i) {
        // Centres may fall anywhere on the canvas, so glows near a border are partly cut off. Odd
        // ones are cyan and even ones amber.
        Scenery::Glow(p, {scatter.Range(0, w), scatter.Range(0, h)}, scatter.Range(30, 110),
                      PaintColor::Hex(i % 2 ? 0x80DEEA : 0xFFE082, scatter.Range(0.06f, 0.16f)));
    }
    // Notes and coins scattered around the edges, leaving the middle for the menu.
    struct Piece {
        // The face value in cents, from which the sprite id is made: 5000 is the fifty-euro note
        // and 50 the fifty-cent coin.
        int cents;
        // x and y are fractions of the canvas and become pixels only when the piece is drawn.
        float x, y, scale, angle;
    };
    // Each centre lies within 0.12 of the left or right edge or within 0.1 of the top or bottom; a
    // new piece should do the same to keep the middle free.
    const Piece pieces[] = {{5000, 0.1f, 0.16f, 0.55f, -0.35f}, {2000, 0.88f, 0.18f, 0.5f, 0.3f},
                            {1000, 0.12f, 0.84f, 0.5f, 0.25f},  {10000, 0.9f, 0.82f, 0.5f, -0.2f},
                            {200, 0.26f, 0.1f, 0.45f, 0.0f},    {100, 0.74f, 0.92f, 0.45f, 0.5f},
                            {50, 0.05f, 0.5f, 0.45f, 0.2f},     {20, 0.96f, 0.5f, 0.45f, -0.4f},
                            {500, 0.3f, 0.93f, 0.45f, 0.15f},   {10, 0.7f, 0.07f, 0.45f, 0.3f}};
    for (const Piece& piece : pieces) {
        // A piece whose picture the library does not return is left out, and the others are still
        // drawn.
        if (const RgbaImage* image = c.library.Get(SpriteLibrary::MoneyId(piece.cents))) {
            p.DrawImageTransformed(*image, {piece.x * w, piece.y * h}, piece.scale, piece.angle,
                                   0.85f);
        }
    }
    // A large, faint euro sign behind the menu.
    DrawCentredText(p, c.fonts, "€", {w / 2, h / 2}, 520, true, PaintColor::Hex(0xFFFFFF, 0.06f));
    Scenery::Glow(p, {w / 2, h / 2}, 380, PaintColor::Hex(0xFFFFFF, 0.12f));
    Scenery::Vignette(p, 0.35f);
}

}  // namespace

// Picks the painting routine by exact, case-sensitive name; the first four are in this file and
// the others in Scenery. An unknown name matches no branch and leaves the canvas as it was,
// without any message, so a new backdrop needs its own branch here.
void Background(DrawContext& c, std::string_view name) {
    if (name == "calendar_wall")
        return CalendarWall(c);
    if (name == "laptop")
        return Laptop(c);
    if (name == "door")
        return Door(c);
    if (name == "menu")
        return Menu(c);
    if (name == "background_bills")
        return Scenery::Bills(c);
    if (name == "background_delivery")
        return Scenery::Delivery(c);
    if (name == "background_restaurant")
        return Scenery::Restaurant(c);
    if (name == "background_shop")
        return Scenery::Shop(c);
    if (name == "background_travel")
        return Scenery::Travel(c);
    if (name == "details_paper")
        return Scenery::DetailsPaper(c);
    if (name == "dropbox_tray")
        return Scenery::DropboxTray(c);
}

}  // namespace Art::Drawings
