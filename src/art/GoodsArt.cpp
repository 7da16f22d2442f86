// Groceries for the laptop's order screen and products for the shopping minigames, each a
// full-colour picture on transparent ground, plus the busy spinner.
#include <cmath>
#include <numbers>

#include "art/Drawings.h"

namespace Art::Drawings {

using namespace Engine;

namespace {

// Paints groceries, products and the busy spinner. Grocery and Product compare the name with a
// fixed list and hand the Painter to one helper per object, which lays down a ground shadow and
// then the object from back to front. These helpers use fixed coordinates laid out for a 256 by
// 256 picture and do not look at the picture's real size; BusySpinner instead scales with the
// width. The helpers keep no state, so they can be called in any order.
constexpr float kPi = std::numbers::pi_v<float>;

PaintColor H(uint32_t rgb, float a = 1.0f) {
    return PaintColor::Hex(rgb, a);
}

// Uses just the rectangle's y and height, so callers may pass zero for the rest. {0, 84, 0, 112}
// gives a gradient from y = 84 to 196.
Fill Vertical(RectF r, PaintColor top, PaintColor bottom) {
    return Fill::Linear({0, r.y}, {0, r.Bottom()}, {{0.0f, top}, {1.0f, bottom}});
}

// The counterpart for x and width; y and height are ignored.
Fill Horizontal(RectF r, PaintColor left, PaintColor right) {
    return Fill::Linear({r.x, 0}, {r.Right(), 0}, {{0.0f, left}, {1.0f, right}});
}

// A shine: a soft white streak.
void Shine(Painter& p, PointF from, PointF to, float width) {
    p.FillShape(Shape::Line(from, to, width), H(0xFFFFFF, 0.45f), 1.0f, width * 0.6f);
}

// The ellipse is 12 percent as high as it is wide, so rx = 100 gives 12. Each object calls this
// first so that it stands over its shadow.
void Ground(Painter& p, float cx, float y, float rx) {
    p.FillShape(Shape::Ellipse({cx, y}, rx, rx * 0.12f), H(0x000000, 0.22f), 1.0f, 10.0f);
}

void Bread(Painter& p) {
    Ground(p, 128, 200, 100);
    const Shape loaf = Shape::RoundedRect({28, 84, 200, 112}, 54);
    p.FillShape(loaf, Vertical({0, 84, 0, 112}, H(0xE0A862), H(0x9C5A24)));
    for (int i = 0; i < 4; ++i) {
        // The cuts are centred at x = 70, 108, 146 and 184, each rising to the right.
        const float x = 70 + 38 * float(i);
        p.DrawLine({x - 12, 112}, {x + 12, 96}, 8, H(0xF5D9A8));
    }
    p.FillShape(loaf.Outline(3), H(0x7A4317));
}

void Milk(Painter& p) {
    Ground(p, 128, 232, 70);
    const RectF body{72, 92, 112, 140};
    p.FillPolygon({{72, 92}, {100, 52}, {156, 52}, {184, 92}}, H(0xE3EEF7));
    // The cap reaches down to 54, two pixels over the sloping top that starts at 52, so no gap
    // shows.
    p.FillRect({100, 36, 56, 18}, H(0xD0DFEA));
    p.FillRect(body, Horizontal(body, H(0xFFFFFF), H(0xD6E2EC)));
    p.FillRect({72, 140, 112, 50}, H(0x1E88E5));
    // The triangle's lower corners are about 12.5 from the circle's centre, inside its radius of
    // 13, so the drop has no corners sticking out.
    const Shape drop =
        Shape::Circle({128, 172}, 13).Union(Shape::Polygon({{128, 146}, {139, 166}, {117, 166}}));
    p.FillShape(drop, H(0xFFFFFF));
    p.FillRect({72, 92, 112, 3}, H(0x90A4AE));
}

void Apple(Painter& p) {
    Ground(p, 128, 224, 80);
    // The two upper circles meet at about y = 85 on the middle line, forming the dip from which
    // the stem rises at 84.
    const Shape apple = Shape::Circle({100, 140}, 62)
                            .Union(Shape::Circle({156, 140}, 62))
                            .Union(Shape::Circle({128, 168}, 56));
    p.FillShape(apple, Fill::Radial({100, 110}, 130, {{0.0f, H(0xFF6B6B)}, {1.0f, H(0xA31515)}}));
    p.DrawLine({128, 84}, {136, 46}, 9, H(0x6D4C41));
    p.FillShape(Shape::Ellipse({164, 58}, 30, 13).Rotated(-0.5f, {164, 58}), H(0x43A047));
    Shine(p, {86, 112}, {80, 150}, 12);
}

void Banana(Painter& p) {
    Ground(p, 128, 210, 100);
    // The band lies between two circles whose lowest points are y = 190 and y = 140, so it is 50
    // thick in the middle. The rectangle trims its ends at x = 20 and 236, near the dark tips.
    const Shape crescent = Shape::Circle({128, 40}, 150)
                               .Subtract(Shape::Circle({128, 0}, 140))
                               .Intersect(Shape::Rect({20, 60, 216, 140}));
    p.FillShape(crescent, Vertical({0, 110, 0, 80}, H(0xFFE259), H(0xE0A800)));
    p.FillCircle({30, 140}, 8, H(0x5D4037));
    p.FillCircle({226, 140}, 8, H(0x5D4037));
    p.FillShape(crescent.Outline(3), H(0xB8860B));
}

void Cheese(Painter& p) {
    Ground(p, 128, 212, 100);
    const Shape top = Shape::Polygon({{30, 120}, {200, 70}, {228, 120}});
    const Shape side = Shape::Rect({30, 120, 198, 84});
    p.FillShape(side, H(0xF2C12E));
    p.FillShape(top, H(0xFFE07A));
    // The first entry names std::tuple and so fixes the element type; the others are bare brace
    // lists converted to it. Replacing the first one with a bare list would leave nothing to
    // deduce the type from.
    for (const auto& [x, y, r] : {std::tuple{70.0f, 160.0f, 14.0f},
                                  {130.0f, 178.0f, 10.0f},
                                  {180.0f, 150.0f, 16.0f},
                                  {110.0f, 140.0f, 7.0f},
                                  {200.0f, 190.0f, 8.0f}}) {
        p.FillCircle({x, y}, r, H(0xD9A21B));
    }
    p.FillCircle({150, 104}, 9, H(0xF2C12E));
    // Outlining the union draws the outer edge alone, without a line between the top and the side.
    p.FillShape(side.Union(top).Outline(3), H(0xB7861A));
}

void Eggs(Painter& p) {
    Ground(p, 128, 216, 100);
    // The last egg overlaps both others and is drawn in front because it comes last.
    for (const auto& [x, y, tint] : {std::tuple{82.0f, 138.0f, 0xF3E0C8u},
                                     {174.0f, 138.0f, 0xFFFFFFu},
                                     {128.0f, 158.0f, 0xEBC9A0u}}) {
        const Shape egg = Shape::Ellipse({x, y}, 44, 58);
        // The white spot lies up and to the left of the egg's centre, and the tint is darkened
        // towards the rim, so even the white egg has shading.
        p.FillShape(egg, Fill::Radial({x - 14, y - 22}, 80,
                                      {{0.0f, H(0xFFFFFF)}, {1.0f, H(tint).Shade(-0.2f)}}));
        p.FillShape(egg.Outline(2), H(0xA1887F, 0.6f));
    }
}

void Coffee(Painter& p) {
    Ground(p, 128, 234, 80);
    const RectF bag{62, 40, 132, 190};
    p.FillShape(Shape::RoundedRect(bag, 14), Horizontal(bag, H(0x8D5B3A), H(0x4E2E1C)));
    p.FillRect({62, 40, 132, 24}, H(0x3E2415));
    const Shape bean = Shape::Ellipse({128, 142}, 34, 46);
    p.FillShape(bean, H(0xD7A86E));
    // The crease runs from y = 100 to 184, just inside the bean's ends at 96 and 188.
    p.FillShape(Shape::Polyline({{124, 100}, {136, 124}, {120, 160}, {132, 184}}, 7), H(0x6D4226));
}

void Pasta(Painter& p) {
    Ground(p, 128, 232, 90);
    const RectF pack{40, 56, 176, 176};
    p.FillShape(Shape::RoundedRect(pack, 10), H(0x1565C0));
    const RectF window{64, 84, 128, 92};
    p.FillRoundedRect(window, 8, H(0xFFF3C4));
    // The strands run from y = 80 to 180, past the window's 84 to 176, and the last ones also pass
    // its right edge. The clip trims them to the rounded window.
    p.PushClip(Shape::RoundedRect(window, 8));
    for (int i = 0; i < 14; ++i) {
        const float x = 60 + 10 * float(i);
        p.DrawLine({x, 80}, {x + 24, 180}, 4, H(0xF2B61F));
    }
    // The clip must be taken off before the band below, which lies wholly outside the window and
    // would vanish.
    p.PopClip();
    p.FillRect({40, 196, 176, 14}, H(0xFFD54F));
}

void Tomato(Painter& p) {
    Ground(p, 128, 218, 90);
    const Shape tomato = Shape::Ellipse({128, 144}, 92, 74);
    p.FillShape(tomato, Fill::Radial({100, 110}, 140, {{0.0f, H(0xFF7043)}, {1.0f, H(0xC62828)}}));
    p.FillShape(Shape::Star({128, 78}, 5, 38, 12), H(0x2E7D32));
    p.DrawLine({128, 76}, {132, 52}, 8, H(0x33691E));
    Shine(p, {80, 118}, {92, 100}, 14);
}

void Water(Painter& p) {
    Ground(p, 128, 238, 60);
    // The neck reaches to y = 84, inside the body that starts at 80. Since the fill is slightly
    // transparent, one united shape also avoids a darker strip where they overlap.
    const Shape bottle = Shape::RoundedRect({84, 80, 88, 156}, 22)
                             .Union(Shape::Polygon({{96, 84}, {112, 44}, {144, 44}, {160, 84}}));
    p.FillShape(bottle, Horizontal({84, 0, 88, 0}, H(0xB3E5FC, 0.95f), H(0x4FC3F7, 0.95f)));
    p.FillRoundedRect({108, 24, 40, 24}, 5, H(0x1976D2));
    p.FillRect({84, 128, 88, 52}, H(0x0288D1));
    p.FillShape(Shape::Ring({128, 154}, 10, 16), H(0xFFFFFF));
    Shine(p, {98, 96}, {98, 220}, 8);
}

void Book(Painter& p) {
    Ground(p, 128, 222, 100);
    p.FillPolygon({{48, 60}, {196, 40}, {214, 190}, {66, 210}}, H(0xF5F5F5));  // pages
    // The same outline as the pages, moved 12 left and 6 down, so the pages show along the top and
    // right edges. Move both together.
    const Shape cover = Shape::Polygon({{36, 66}, {184, 46}, {202, 196}, {54, 216}});
    p.FillShape(cover,
                Fill::Linear({36, 66}, {202, 196}, {{0.0f, H(0x26A69A)}, {1.0f, H(0x00695C)}}));
    p.FillShape(Shape::Line({48, 70}, {66, 212}, 14), H(0x004D40));
    p.FillShape(Shape::Polygon({{90, 90}, {160, 80}, {166, 126}, {96, 136}}), H(0xFFFFFF, 0.85f));
}

void Headphones(Painter& p) {
    Ground(p, 128, 224, 90);
    // Keeps the upper half of the ring. Its cut ends at y = 136 are hidden by the cups, which
    // begin at 116.
    p.FillShape(Shape::Ring({128, 132}, 78, 94).Intersect(Shape::Rect({0, 0, 256, 136})),
                H(0x37474F));
    for (float side : {-1.0f, 1.0f}) {
        // The cups are centred at x = 42 and 214, the middle of the band's wall on each side.
        const RectF cup{128 + side * 86 - 24, 116, 48, 88};
        p.FillRoundedRect(cup, 22, Vertical(cup, H(0xEF5350), H(0xB71C1C)));
        // The cushion faces the head: offset 34 puts it on the left cup's right edge, since 34 +
        // 14 = 48, and offset 0 on the right cup's left edge.
        p.FillRoundedRect({cup.x + (side < 0 ? 34.0f : 0.0f), cup.y + 10, 14, 68}, 7, H(0x263238));
    }
}

void Teddy(Painter& p) {
    Ground(p, 128, 226, 90);
    const PaintColor fur = H(0xA1693A);
    p.FillCircle({66, 70}, 32, fur);
    p.FillCircle({190, 70}, 32, fur);
    p.FillCircle({66, 70}, 16, H(0xE0B48A));
    p.FillCircle({190, 70}, 16, H(0xE0B48A));
    // Painted after the ears so that the head covers their lower inner parts.
    p.FillCircle(
        {128, 130}, 88,
        Fill::Radial({110, 100}, 120, {{0.0f, fur.Shade(0.2f)}, {1.0f, fur.Shade(-0.2f)}}));
    p.FillShape(Shape::Ellipse({128, 166}, 42, 32), H(0xE8C39E));
    p.FillCircle({96, 116}, 10, H(0x212121));
    p.FillCircle({160, 116}, 10, H(0x212121));
    p.FillShape(Shape::Ellipse({128, 152}, 14, 10), H(0x3E2723));
    p.FillShape(Shape::Polyline({{112, 178}, {128, 186}, {144, 178}}, 4), H(0x3E2723));
}

void TShirt(Painter& p) {
    Ground(p, 128, 232, 90);
    const Shape shirt = Shape::Polygon({{88, 36},
                                        {168, 36},
                                        {238, 80},
                                        {212, 124},
                                        {184, 108},
                                        {184, 226},
                                        {72, 226},
                                        {72, 108},
                                        {44, 124},
                                        {18, 80}})
                            .Subtract(Shape::Circle({128, 30}, 28));
    p.FillShape(shirt, Vertical({0, 36, 0, 190}, H(0x5C6BC0), H(0x303F9F)));
    // The collar ring starts where the neckline was cut, at radius 28. The intersection drops the
    // part of the ring above the shoulders.
    p.FillShape(Shape::Ring({128, 30}, 28, 34).Intersect(shirt.Grown(6)), H(0x1A237E));
    p.FillShape(Shape::Star({128, 150}, 5, 28, 12), H(0xFFD54F));
}

void Umbrella(Painter& p) {
    Ground(p, 128, 236, 70);
    // With y pointing down, angles from pi to 2 pi are the upper half.
    Shape canopy = Shape::Sector({128, 130}, 110, kPi, 2 * kPi);
    for (int i = 0; i < 4; ++i) {
        // Four circles 55 wide fill the canopy's 220 exactly, from x = 18 to 238, and cut the
        // scalloped edge.
        canopy = canopy.Subtract(Shape::Circle({18 + 27.5f + 55 * float(i), 134}, 27.5f));
    }
    p.FillShape(canopy, Fill::Custom([](float x, float) {
                    // Panels match the scallops: x = 40 gives 0, red; x = 80 gives 1, white.
                    // Rounding down also turns x just below 18 into -1, which counts as odd, where
                    // plain truncation would give 0.
                    return int(std::floor((x - 18) / 55)) % 2 == 0 ? H(0xE53935) : H(0xFFFFFF);
                }));
    p.FillShape(canopy.Outline(3), H(0x8E0000));
    p.DrawLine({128, 20}, {128, 206}, 8, H(0x424242));
    // The lower half of the ring forms the hook; its right wall, x = 122 to 130, meets the end of
    // the shaft.
    p.FillShape(Shape::Ring({108, 206}, 14, 22).Intersect(Shape::Rect({80, 206, 60, 40})),
                H(0x424242));
}

void Mug(Painter& p) {
    Ground(p, 118, 226, 80);
    // The handle is a full ring, drawn before the body so that the body hides its left part.
    p.FillShape(Shape::Ring({184, 148}, 22, 36), H(0xFB8C00));
    const RectF body{52, 88, 130, 136};
    p.FillRoundedRect(body, 20, Horizontal(body, H(0xFFB74D), H(0xEF6C00)));
    p.FillShape(Shape::Ellipse({117, 92}, 62, 12), H(0x6D4C41));
    for (float x : {92.0f, 118.0f, 144.0f}) {
        p.FillShape(Shape::Polyline({{x, 70}, {x + 8, 56}, {x, 42}, {x + 8, 28}}, 6),
                    H(0xB0BEC5, 0.9f));
    }
}

void Sneaker(Painter& p) {
    Ground(p, 128, 206, 110);
    const Shape shoe = Shape::Polygon(
        {{30, 120}, {60, 80}, {104, 72}, {130, 112}, {214, 140}, {234, 172}, {30, 172}});
    p.FillShape(shoe, Vertical({0, 72, 0, 100}, H(0x29B6F6), H(0x0277BD)));
    // The sole begins at y = 166, above the shoe's lower edge at 172, so the two overlap.
    p.FillRoundedRect({22, 166, 220, 26}, 12, H(0xFAFAFA));
    p.FillRect({22, 182, 220, 10}, H(0xBDBDBD));
    for (int i = 0; i < 4; ++i) {
        const float x = 86 + 14 * float(i);
        p.DrawLine({x, 94 + 8 * float(i)}, {x + 16, 86 + 8 * float(i)}, 5, H(0xFFFFFF));
    }
}

void Backpack(Painter& p) {
    Ground(p, 128, 236, 90);
    // The loop is cut at y = 56, and the body, starting at 48, then covers its ends.
    p.FillShape(Shape::Ring({128, 50}, 18, 28).Intersect(Shape::Rect({0, 0, 256, 56})),
                H(0x2E7D32));
    const RectF body{48, 48, 160, 184};
    p.FillRoundedRect(body, 40, Vertical(body, H(0x66BB6A), H(0x2E7D32)));
    const RectF pocket{76, 142, 104, 70};
    p.FillRoundedRect(pocket, 18, H(0x1B5E20));
    p.FillRect({76, 158, 104, 5}, H(0xFFD54F));
    p.FillRect({120, 60, 16, 70}, H(0x1B5E20, 0.6f));
}

}  // namespace

// Names must match exactly, including case. An unknown name paints nothing, so the picture stays
// as it was.
void Grocery(DrawContext& c, std::string_view name) {
    Painter& p = c.painter;
    if (name == "bread")
        return Bread(p);
    if (name == "milk")
        return Milk(p);
    if (name == "apple")
        return Apple(p);
    if (name == "banana")
        return Banana(p);
    if (name == "cheese")
        return Cheese(p);
    if (name == "eggs")
        return Eggs(p);
    if (name == "coffee")
        return Coffee(p);
    if (name == "pasta")
        return Pasta(p);
    if (name == "tomato")
        return Tomato(p);
    if (name == "water")
        return Water(p);
}

void Product(DrawContext& c, std::string_view name) {
    Painter& p = c.painter;
    if (name == "book")
        return Book(p);
    if (name == "headphones")
        return Headphones(p);
    if (name == "teddy")
        return Teddy(p);
    if (name == "tshirt")
        return TShirt(p);
    if (name == "umbrella")
        return Umbrella(p);
    if (name == "mug")
        return Mug(p);
    // The name is plural although a single shoe is drawn. As in Grocery, an unmatched name falls
    // through without painting.
    if (name == "sneakers")
        return Sneaker(p);
    if (name == "backpack")
        return Backpack(p);
}

void BusySpinner(DrawContext& c) {
    Painter& p = c.painter;
    const float s = float(p.Width());
    // Twelve dots fading around the circle; turning the picture makes it spin.
    for (int i = 0; i < 12; ++i) {
        // The first dot is at the top and, with y pointing down, the rest follow clockwise in
        // steps of 30 degrees.
        const float a = -kPi / 2 + float(i) * kPi / 6.0f;
        // Opacity climbs from 0.15 at i = 0 to 1 at i = 11; i = 5 gives about 0.54. Dividing by
        // 11, not 12, makes the last dot fully white. The dots reach 0.45 of the width from the
        // middle, so they stay inside the picture.
        p.FillCircle({s / 2 + s * 0.38f * std::cos(a), s / 2 + s * 0.38f * std::sin(a)}, s * 0.07f,
                     H(0xFFFFFF, 0.15f + 0.85f * float(i) / 11.0f));
    }
}

}  // namespace Art::Drawings
