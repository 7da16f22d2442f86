// Euro notes and coins. Notes: one colour family per value, as on the real notes, with the
// value large in two corners, an arched-window motif, a foil stripe and a lettered band.
// Coins: copper, nordic gold, or the two metals of the 1 and 2 euro coins.
#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <string>

#include "art/Drawings.h"

namespace Art::Drawings {

using namespace Engine;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct NotePalette {
    PaintColor base, dark, light;
};

// Keys are in cents, so 500 is the 5 euro note. Any value not listed gets the purple palette.
NotePalette PaletteFor(int cents) {
    switch (cents) {
        case 500:  // grey with a green cast
            return {PaintColor::Hex(0xA3AE9C), PaintColor::Hex(0x48564A),
                    PaintColor::Hex(0xE4EAE0)};
        case 1000:  // red
            return {PaintColor::Hex(0xD9534F), PaintColor::Hex(0x861B1E),
                    PaintColor::Hex(0xF7D3CD)};
        case 2000:  // blue
            return {PaintColor::Hex(0x4A7BC8), PaintColor::Hex(0x1A3A74),
                    PaintColor::Hex(0xD2E0F5)};
        case 5000:  // orange
            return {PaintColor::Hex(0xF0903A), PaintColor::Hex(0x9C4A16),
                    PaintColor::Hex(0xFCE3C8)};
        case 10000:  // green
            return {PaintColor::Hex(0x4DA266), PaintColor::Hex(0x1C5A33),
                    PaintColor::Hex(0xD4EEDB)};
        case 20000:  // yellow-brown
            return {PaintColor::Hex(0xCFA448), PaintColor::Hex(0x74521A),
                    PaintColor::Hex(0xF5E7C2)};
        default:  // 500 euro: purple
            return {PaintColor::Hex(0x9262B2), PaintColor::Hex(0x48266C),
                    PaintColor::Hex(0xE7D9F1)};
    }
}

// An arch: a rectangle with a half circle on top.
Shape Arch(float cx, float top, float width, float bottom) {
    // The half circle's radius is half the width, so the rectangle starts r below the top and the
    // circle's highest point lands exactly on it. The height must be at least r, or the
    // rectangle's height turns negative.
    const float r = width * 0.5f;
    return Shape::Rect({cx - r, top + r, width, bottom - top - r})
        .Union(Shape::Circle({cx, top + r}, r));
}

void DrawStarCircle(Painter& p, PointF centre, float radius, float starSize, PaintColor color) {
    for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees, the first star straight to the right of the centre. Only the
        // positions go round; the stars themselves aren't turned.
        const float a = float(i) * kPi / 6.0f;
        p.FillShape(Shape::Star({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)},
                                5, starSize, starSize * 0.42f),
                    color);
    }
}

}  // namespace

// Diameters don't rise with value: 10 cents is smaller than 5, and 50 cents is larger than 1 euro.
// A value that is no coin gives 0, which a caller must check before dividing by it.
float CoinDiameterMm(int cents) {
    switch (cents) {
        case 1:
            return 16.25f;
        case 2:
            return 18.75f;
        case 5:
            return 21.25f;
        case 10:
            return 19.75f;
        case 20:
            return 22.25f;
        case 50:
            return 24.25f;
        case 100:
            return 23.25f;
        case 200:
            return 25.75f;
        default:
            return 0.0f;
    }
}

// Paints from the paper upwards, each layer over the last. Positions are mostly fractions of the
// canvas, but font sizes, line widths and small offsets are fixed numbers, so a canvas of another
// size changes the proportions between them.
void Note(DrawContext& c, int cents) {
    Painter& p = c.painter;
    const float w = float(p.Width()), h = float(p.Height());
    const NotePalette pal = PaletteFor(cents);
    // Whole euros by integer division: 5000 becomes "50".
    const std::string value = std::to_string(cents / 100);
    const Shape paper = Shape::RoundedRect({0, 0, w, h}, h * 0.055f);

    // Paper: the colour family, lighter towards the left where the value stands.
    p.FillShape(paper, Fill::Linear({0, 0}, {w, h},
                                    {{0.0f, PaintColor::Mix(pal.light, pal.base, 0.45f)},
                                     {0.55f, pal.base},
                                     {1.0f, PaintColor::Mix(pal.base, pal.dark, 0.25f)}}));
    // Everything up to the matching PopClip stays inside the rounded sheet, so foil and band can
    // be plain rectangles running from edge to edge.
    p.PushClip(paper);
    // Fine guilloche: two crossing families of wavy lines.
    p.FillShape(paper, Fill::Waves(h * 0.045f, h * 0.05f, w * 0.32f, 1.1f, 0.55f,
                                   pal.dark.WithAlpha(0.16f)));
    // Same waves as above with the opposite slant and a light ink; the change of sign is what
    // makes the two families cross.
    p.FillShape(paper, Fill::Waves(h * 0.045f, h * 0.05f, w * 0.32f, 1.1f, -0.55f,
                                   pal.light.WithAlpha(0.22f)));
    // A pale watermark field on the left, behind the large value.
    p.FillShape(Shape::Ellipse({w * 0.18f, h * 0.40f}, w * 0.17f, h * 0.34f),
                pal.light.WithAlpha(0.55f), 1.0f, 18.0f);

    // The arched window, lit from the left.
    const float archX = w * 0.49f, archTop = h * 0.12f, archBottom = h * 0.75f, archW = w * 0.25f;
    const Shape arch = Arch(archX, archTop, archW, archBottom);
    // A dark halo 6 larger than the arch. It goes first, so the arch covers its middle and just
    // the rim shows.
    p.FillShape(arch.Grown(6), pal.dark.WithAlpha(0.25f), 1.0f, 8.0f);
    p.FillShape(arch, Fill::Linear({archX - archW / 2, 0}, {archX + archW / 2, 0},
                                   {{0.0f, pal.base.Shade(0.25f)}, {1.0f, pal.dark}}));
    const float inset = archW * 0.11f;
    // Moving the top down by the inset and narrowing by twice the inset keeps both half circles on
    // one centre, so the border is equally wide all round. For archW 100 the inset is 11, the
    // radii are 50 and 39, and both centres lie 50 below archTop.
    const Shape pane = Arch(archX, archTop + inset, archW - 2 * inset, archBottom - inset);
    p.FillShape(pane, Fill::Linear({0, archTop}, {0, archBottom},
                                   {{0.0f, pal.light.WithAlpha(0.95f)},
                                    {1.0f, pal.light.Shade(-0.12f).WithAlpha(0.9f)}}));
    // Mullions and transom of the window.
    const PaintColor frame = pal.dark.WithAlpha(0.85f);
    p.DrawLine({archX, archTop + inset}, {archX, archBottom - inset}, 4.0f, frame);
    // The height at which the pane's half circle meets its straight sides, so the bar can span the
    // full pane width without sticking out of the curve.
    const float transom = archTop + inset + (archW - 2 * inset) * 0.5f;
    p.DrawLine({archX - archW / 2 + inset, transom}, {archX + archW / 2 - inset, transom}, 4.0f,
               frame);
    // The second bar lies halfway between the transom and the foot of the pane.
    p.DrawLine({archX - archW / 2 + inset, (transom + archBottom - inset) / 2},
               {archX + archW / 2 - inset, (transom + archBottom - inset) / 2}, 3.0f, frame);
    p.FillShape(arch.Outline(3.0f), pal.dark);
    // Pillars beside the window.
    for (float side : {-1.0f, 1.0f}) {
        // Mirrored about the arch: 0.03 w outside either edge, at 0.335 w and 0.645 w.
        const float px = archX + side * (archW / 2 + w * 0.03f);
        p.FillRect({px - 5, archTop + archW * 0.3f, 10, archBottom - archTop - archW * 0.3f},
                   pal.dark.WithAlpha(0.55f));
        // The capital is 18 wide on a shaft of 10, so it overhangs by 4 on both sides.
        p.FillRect({px - 9, archTop + archW * 0.26f, 18, 6}, pal.dark.WithAlpha(0.7f));
    }

    // The foil stripe on the right.
    const RectF foil{w * 0.74f, 0, w * 0.065f, h};
    p.FillRect(foil, Fill::Linear({0, 0}, {0, h},
                                  {{0.0f, PaintColor::Hex(0xE9ECEF)},
                                   {0.3f, PaintColor::Hex(0xB9C0C8)},
                                   {0.55f, PaintColor::Hex(0xF4F6F8)},
                                   {1.0f, PaintColor::Hex(0xA9B1BA)}}));
    // Goes over the metal gradient but under the edge lines and text, which must stay readable.
    p.FillRect(foil, Fill::Stripes(0.8f, 7.0f, 1.6f, PaintColor::Hex(0xFFFFFF, 0.55f)));
    p.FillRect({foil.x, 0, 1.5f, h}, pal.dark.WithAlpha(0.4f));
    p.FillRect({foil.Right() - 1.5f, 0, 1.5f, h}, pal.dark.WithAlpha(0.4f));
    DrawCentredText(p, c.fonts, "€", {foil.Centre().x, h * 0.3f}, 26, true,
                    pal.dark.WithAlpha(0.75f));
    DrawCentredText(p, c.fonts, value, {foil.Centre().x, h * 0.62f}, 18, true,
                    pal.dark.WithAlpha(0.75f), foil.w - 4);

    // Stars, and the value a second time, on the right.
    DrawStarCircle(p, {w * 0.905f, h * 0.25f}, h * 0.11f, h * 0.022f, PaintColor::Hex(0xFFE45C));
    DrawCentredText(p, c.fonts, value, {w * 0.905f, h * 0.57f}, 54, true, pal.dark, w * 0.16f);

    // The lettered band along the bottom.
    const RectF band{0, h * 0.8f, w, h * 0.12f};
    p.FillRect(band, pal.dark.WithAlpha(0.82f));
    p.FillRect({0, band.y - 2, w, 2}, pal.light.WithAlpha(0.7f));
    DrawCentredText(p, c.fonts, "EURO", {w * 0.2f, band.Centre().y}, 22, true, pal.light);
    DrawCentredText(p, c.fonts, "€" + value, {w * 0.49f, band.Centre().y}, 22, true, pal.light);
    DrawCentredText(p, c.fonts, "EURO", {w * 0.905f, band.Centre().y}, 22, true, pal.light);

    // The large value at the top left.
    const PointF valueAt{w * 0.18f, h * 0.34f};
    // The pale copy, shifted by 2, must come before the dark one; in the other order it would
    // cover the figures instead of edging them.
    DrawCentredText(p, c.fonts, value, {valueAt.x + 2, valueAt.y + 2}, 92, true,
                    pal.light.WithAlpha(0.9f), w * 0.3f);
    DrawCentredText(p, c.fonts, value, valueAt, 92, true, pal.dark, w * 0.3f);
    DrawCentredText(p, c.fonts, "EURO", {w * 0.18f, h * 0.64f}, 20, true, pal.dark);
    // Balances the PushClip above. The edge line that follows keeps itself inside the sheet by
    // intersecting with it.
    p.PopClip();

    // Edge of the paper.
    p.FillShape(paper.Outline(3.0f).Intersect(paper), pal.dark.WithAlpha(0.6f));
}

// Builds the coin from the outside in: shadow, full disc in the ring metal, rim, face, then stars
// and lettering. Sizes derive from the canvas width alone, so the canvas should be square.
void Coin(DrawContext& c, int cents) {
    Painter& p = c.painter;
    const float side = float(p.Width());
    const PointF centre{side / 2, side / 2};
    // Leaves 3 units around the coin, room for the shadow to show.
    const float r = side / 2 - 3.0f;
    const PaintColor copper = PaintColor::Hex(0xC27A48);
    const PaintColor gold = PaintColor::Hex(0xD9B55A);
    const PaintColor silver = PaintColor::Hex(0xC8CCD2);
    // From 100 cents up, one test decides both the unit on the face and the two-metal build.
    const bool euro = cents >= 100;
    const bool bimetal = euro;
    // 1 euro: silver centre in a gold ring; 2 euro: gold centre in a silver ring.
    const PaintColor ringMetal = cents == 100   ? gold
                                 : cents == 200 ? silver
                                 : cents >= 10  ? gold
                                                : copper;
    // Other coins take the ring metal here too, so 20 cents is gold throughout and 5 cents copper
    // throughout.
    const PaintColor centreMetal = cents == 100 ? silver : cents == 200 ? gold : ringMetal;

    DrawShadow(p, Shape::Circle(centre, r), 1.5f, 2.0f, 3.0f, 0.35f);
    p.FillCircle(centre, r, MetalFill(centre, r, ringMetal));
    // Raised rim.
    p.FillShape(Shape::Ring(centre, r * 0.9f, r * 0.93f), ringMetal.Shade(-0.3f).WithAlpha(0.6f));
    p.FillShape(Shape::Ring(centre, r * 0.93f, r), ringMetal.Shade(0.25f).WithAlpha(0.35f));
    // One-metal faces reach to the inner edge of the rim at 0.9 r; two-metal coins shrink this to
    // 0.68 r, and the lettering below scales with whichever applies.
    float faceRadius = r * 0.9f;
    if (bimetal) {
        faceRadius = r * 0.68f;
        p.FillCircle(centre, faceRadius, MetalFill(centre, faceRadius, centreMetal));
        // A dark seam laid over the join, from 1 inside the centre disc to 1.5 outside it.
        p.FillShape(Shape::Ring(centre, faceRadius - 1.0f, faceRadius + 1.5f),
                    PaintColor::Hex(0x5A5040, 0.55f));
    } else {
        p.FillCircle(centre, faceRadius, MetalFill(centre, faceRadius, centreMetal));
    }

    // Twelve stars: on the ring of the two-metal coins, near the rim on the others.
    const float starRing = bimetal ? r * 0.8f : r * 0.77f;
    const PaintColor starColor = ringMetal.Shade(-0.38f).WithAlpha(0.8f);
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * kPi / 6.0f;
        p.FillShape(
            Shape::Star({centre.x + starRing * std::cos(a), centre.y + starRing * std::sin(a)}, 5,
                        r * 0.055f, r * 0.023f),
            starColor);
    }

    // The value, struck into the face: a highlight below right, the relief above.
    const std::string number = euro ? std::to_string(cents / 100) : std::to_string(cents);
    const std::string word = euro ? "EURO" : "CENT";
    // The lettering is shaded from the centre metal it stands on, the stars from the ring metal.
    const PaintColor ink = centreMetal.Shade(-0.55f);
    const PaintColor shine = centreMetal.Shade(0.6f);
    // Two digits need a smaller size to fit: "50" gets 0.82 of the face radius, "5" gets 0.95.
    // Two-metal coins show one digit on a smaller face, so they can go up to 1.05.
    const float numberSize =
        bimetal ? faceRadius * 1.05f : faceRadius * (number.size() > 1 ? 0.82f : 0.95f);
    const float numberWidth = bimetal ? faceRadius * 1.2f : faceRadius * 1.3f;
    const PointF numberAt{centre.x, centre.y - faceRadius * 0.12f};
    const PointF wordAt{centre.x, centre.y + faceRadius * 0.5f};
    const int wordSize = int(faceRadius * 0.26f);
    // The order of the pairs matters: shine first, ink last and unshifted on top. One offset
    // serves both axes, and the smaller word uses 0.6 of it, 0.9 instead of 1.5.
    for (const auto& [dx, color] : {std::pair{1.5f, shine}, std::pair{0.0f, ink}}) {
        DrawCentredText(p, c.fonts, number, {numberAt.x + dx, numberAt.y + dx}, int(numberSize),
                        true, color, numberWidth);
        DrawCentredText(p, c.fonts, word, {wordAt.x + dx * 0.6f, wordAt.y + dx * 0.6f}, wordSize,
                        true, color, faceRadius * 1.1f);
    }
    p.FillShape(Shape::Ring(centre, r - 1.2f, r), ringMetal.Shade(-0.45f));
}

}  // namespace Art::Drawings
