// Event icons: one white glyph on transparent ground each, so that the calendar can tint them
// with the event's colour. Details are cut out of the glyph rather than drawn in another
// colour, so the tint stays one clean colour.
#include <cmath>
#include <numbers>

#include "art/Drawings.h"

namespace Art::Drawings {

using namespace Engine;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Rad(float degrees) {
    return degrees * kPi / 180.0f;
}

// A band of a ring between two angles (degrees, clockwise from the right as y grows down).
Shape Arc(PointF centre, float radius, float width, float fromDeg, float toDeg) {
    // The ring sets both curved edges; the sector only trims the ends. Its radius exceeds the
    // ring's outer edge by half a width, so it never cuts into the curve.
    return Shape::Ring(centre, radius - width / 2, radius + width / 2)
        .Intersect(Shape::Sector(centre, radius + width, Rad(fromDeg), Rad(toDeg)));
}

// The filament is cut after glass and neck are joined but before base and rays are added, so it
// runs cleanly from one into the other and can't bite into later parts. The base starts at y 178,
// two units below the neck, which leaves a thin gap.
Shape Bulb() {
    const PointF c{128, 106};
    Shape glass = Shape::Circle(c, 54);
    Shape neck = Shape::Polygon({{94, 132}, {162, 132}, {152, 176}, {104, 176}});
    Shape base = Shape::RoundedRect({100, 178, 56, 12}, 5)
                     .Union(Shape::RoundedRect({100, 194, 56, 12}, 5))
                     .Union(Shape::RoundedRect({110, 210, 36, 14}, 7));
    Shape filament = Shape::Polyline(
        {{110, 150}, {110, 112}, {118, 100}, {128, 112}, {138, 100}, {146, 112}, {146, 150}}, 7);
    Shape rays;
    for (float a : {-150.0f, -120.0f, -90.0f, -60.0f, -30.0f}) {
        // With y growing down, negative angles point up: -90 gives a ray from (128, 38) to (128,
        // 14). Rays start at radius 68, clear of the glass edge at 54.
        const float ca = std::cos(Rad(a)), sa = std::sin(Rad(a));
        rays = rays.Union(
            Shape::Line({c.x + 68 * ca, c.y + 68 * sa}, {c.x + 92 * ca, c.y + 92 * sa}, 10));
    }
    return glass.Union(neck).Subtract(filament).Union(base).Union(rays);
}

Shape Droplet() {
    const PointF c{128, 152};
    const float r = 70, tipY = 24;
    const float d = c.y - tipY;
    // Angle at the centre between the line to the tip and the radius to a tangent point. With r 70
    // and d 128 it is about 57 degrees, so the flanks touch the circle near (186.6, 113.7) and
    // (69.4, 113.7) and join it without a kink. This needs the tip outside the circle, d > r.
    const float theta = std::acos(r / d);
    Shape drop = Shape::Circle(c, r).Union(
        Shape::Polygon({{128, tipY},
                        {c.x + r * std::sin(theta), c.y - r * std::cos(theta)},
                        {c.x - r * std::sin(theta), c.y - r * std::cos(theta)}}));
    // A highlight at the lower left, between straight down (90) and straight left (180).
    return drop.Subtract(Arc(c, 46, 11, 105, 165));
}

Shape Wifi() {
    const PointF c{128, 206};
    Shape s = Shape::Circle(c, 20);
    // Width 24 with steps of 42 leaves equal gaps of 18 between the bands: 50 to 74, 92 to 116,
    // 134 to 158.
    for (float radius : {62.0f, 104.0f, 146.0f}) {
        s = s.Union(Arc(c, radius, 24, -135, -45));
    }
    return s;
}

Shape House() {
    Shape roof =
        Shape::Polygon({{128, 26}, {238, 124}, {214, 124}, {128, 50}, {42, 124}, {18, 124}});
    // The walls peak 12 units below the roof's inner edge, so a transparent line separates the
    // two.
    Shape walls = Shape::Polygon({{128, 62}, {202, 128}, {202, 228}, {54, 228}, {54, 128}});
    Shape chimney = Shape::Rect({172, 48, 22, 50});
    // Reaches to y 240, past the wall's foot at 228, so the lower rounded corners fall outside and
    // the door stays open at the bottom.
    Shape door = Shape::RoundedRect({108, 160, 40, 80}, 8);
    Shape window = Shape::RoundedRect({70, 138, 28, 28}, 3);
    Shape window2 = Shape::RoundedRect({158, 138, 28, 28}, 3);
    // The chimney is cut off at y 84; at its full length, to 98, it would cross the gap under the
    // roof.
    return roof.Union(walls)
        .Union(chimney.Subtract(Shape::Rect({150, 84, 60, 60})))
        .Subtract(door)
        .Subtract(window)
        .Subtract(window2);
}

Shape PlateWithCutlery() {
    const PointF c{128, 134};
    Shape plate = Shape::Circle(c, 70).Subtract(Shape::Ring(c, 50, 57));
    Shape fork = Shape::Line({32, 118}, {32, 226}, 13)
                     .Union(Shape::RoundedRect({16, 88, 32, 34}, 10))
                     .Union(Shape::Line({19, 36}, {19, 96}, 6))
                     .Union(Shape::Line({32, 36}, {32, 96}, 6))
                     .Union(Shape::Line({45, 36}, {45, 96}, 6));
    Shape knife = Shape::Polygon({{216, 34}, {226, 36}, {236, 60}, {236, 134}, {216, 134}})
                      .Union(Shape::Line({226, 130}, {226, 226}, 13));
    return plate.Union(fork).Union(knife);
}

Shape TakeawayBox() {
    Shape body = Shape::Polygon({{46, 108}, {210, 108}, {188, 228}, {68, 228}});
    Shape flaps = Shape::Polygon({{62, 72}, {194, 72}, {216, 102}, {40, 102}});
    // Only the ring's upper half is kept, ending at y 72 where the flaps begin.
    Shape handle = Shape::Ring({128, 74}, 42, 52).Intersect(Shape::Rect({60, 0, 136, 72}));
    Shape fold = Shape::Line({128, 74}, {128, 102}, 5);
    Shape label = Shape::Circle({128, 166}, 22).Subtract(Shape::Circle({128, 166}, 13));
    return body.Union(flaps).Union(handle).Subtract(fold).Subtract(label);
}

Shape Cart() {
    Shape frame = Shape::Polyline({{10, 46}, {40, 46}, {78, 178}, {206, 178}}, 13);
    Shape basket = Shape::Polygon({{46, 70}, {232, 70}, {208, 152}, {68, 152}});
    Shape grid = Shape::Line({108, 78}, {114, 146}, 7)
                     .Union(Shape::Line({156, 78}, {154, 146}, 7))
                     .Union(Shape::Line({58, 110}, {222, 110}, 7));
    Shape wheels = Shape::Circle({96, 212}, 17).Union(Shape::Circle({188, 212}, 17));
    // The grid is cut from the basket alone. Cutting it after the union would also notch the
    // frame, which passes the grid's left end near (58, 110).
    return frame.Union(basket.Subtract(grid)).Union(wheels);
}

Shape Plane() {
    Shape fuselage = Shape::RoundedRect({115, 18, 26, 214}, 13);
    Shape wings =
        Shape::Polygon({{128, 92}, {236, 146}, {236, 166}, {128, 138}, {20, 166}, {20, 146}});
    Shape tail =
        Shape::Polygon({{128, 192}, {178, 220}, {178, 232}, {128, 220}, {78, 232}, {78, 220}});
    // Drawn upright and symmetrical about x 128, then turned about the middle of the 256 square so
    // it stays centred.
    return fuselage.Union(wings).Union(tail).Rotated(Rad(45), {128, 128});
}

}  // namespace

// Glyphs are laid out in a 256 by 256 square. Names must match exactly; an unknown one gives a
// default Shape. The backdrops also use "food_order", "dinner" and "travel" as props, so renaming
// a key affects them too.
Shape IconGlyph(std::string_view name) {
    if (name == "electricity")
        return Bulb();
    if (name == "water")
        return Droplet();
    if (name == "internet")
        return Wifi();
    if (name == "rent")
        return House();
    if (name == "dinner")
        return PlateWithCutlery();
    if (name == "food_order")
        return TakeawayBox();
    if (name == "shopping")
        return Cart();
    if (name == "travel")
        return Plane();
    return {};
}

void EventIcon(DrawContext& c, std::string_view name) {
    // Only the width sets the scale, so a square canvas is expected: 512 wide doubles the glyph.
    const float scale = float(c.painter.Width()) / 256.0f;
    c.painter.FillShape(IconGlyph(name).Scaled(scale, {0, 0}), PaintColor{1, 1, 1, 1});
}

}  // namespace Art::Drawings
