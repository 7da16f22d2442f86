/*
 * Paints shapes, fills and images into small pictures and reads the pixels back. Shapes are
 * checked by total area: Filled paints one in opaque white and Area adds up the alpha, which is
 * compared with the figure from geometry. Blending, clips, feathering and image drawing are
 * checked at chosen pixels, and gradients are also asked directly for their colour at a point. A
 * Painter draws straight into the picture it was made with, so results can be read right after
 * each call.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/paint/Painter.h"

namespace {

using namespace Engine;

constexpr float kPi = std::numbers::pi_v<float>;

// Covered area in pixels: the sum of alpha over the picture.
double Area(const RgbaImage& image) {
    double sum = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3. A solid pixel counts as 1 and
    // a half-covered edge pixel as about 0.5, which holds only when the paint itself is opaque.
    for (size_t i = 3; i < image.Pixels().size(); i += 4) {
        sum += image.Pixels()[i] / 255.0;
    }
    return sum;
}

// The shape has to fit inside the square picture, or the part outside is missing from its area.
RgbaImage Filled(const Shape& shape, int size = 200) {
    RgbaImage image(size, size);
    Painter(image).FillShape(shape, PaintColor{1, 1, 1, 1});
    return image;
}

struct AreaCase {
    const char* name;
    Shape shape;
    double expected;
};

class ShapeAreaTest : public testing::TestWithParam<AreaCase> {};

TEST_P(ShapeAreaTest, CoveredAreaMatchesGeometry) {
    const AreaCase& c = GetParam();
    const double area = Area(Filled(c.shape));
    // One percent for soft edges plus two pixels for small shapes: the 2500-pixel intersection may
    // be off by 27.
    EXPECT_NEAR(area, c.expected, c.expected * 0.01 + 2.0) << c.name;
}

// Expected areas are worked out by hand. The rounded rect loses four corner squares less one full
// circle of radius 20, about 343 pixels. The line gains two half-round caps of radius 5, together
// kPi * 25. The outline of width 10 straddles the edge, from radius 45 to 55. The overlapping
// squares share 50 by 50 pixels, which the union counts once.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeAreaTest,
    testing::Values(
        AreaCase{"rect", Shape::Rect({20.5f, 30.25f, 100, 50}), 5000.0},
        AreaCase{"circle", Shape::Circle({100, 100}, 60), kPi * 3600.0},
        AreaCase{"ring", Shape::Ring({100, 100}, 40, 60), kPi*(3600.0 - 1600.0)},
        AreaCase{"rounded rect", Shape::RoundedRect({20, 20, 160, 100}, 20),
                 160.0 * 100.0 - (4.0 - kPi) * 400.0},
        AreaCase{"triangle", Shape::Polygon({{10, 190}, {190, 190}, {100, 10}}), 180.0 * 180 / 2},
        // An L made of two squares: the notch must stay empty (even-odd inside test).
        AreaCase{"concave L",
                 Shape::Polygon({{20, 20}, {80, 20}, {80, 80}, {140, 80}, {140, 140}, {20, 140}}),
                 60.0 * 120 + 60.0 * 60},
        AreaCase{"line", Shape::Line({30, 100}, {170, 100}, 10), 140.0 * 10 + kPi * 25},
        AreaCase{"ellipse", Shape::Ellipse({100, 100}, 80, 40), kPi * 80 * 40},
        AreaCase{"circle minus hole",
                 Shape::Circle({100, 100}, 60).Subtract(Shape::Circle({100, 100}, 30)),
                 kPi*(3600.0 - 900.0)},
        AreaCase{"union of overlapping squares",
                 Shape::Rect({20, 20, 100, 100}).Union(Shape::Rect({70, 70, 100, 100})),
                 2 * 10000.0 - 2500.0},
        AreaCase{"intersection",
                 Shape::Rect({20, 20, 100, 100}).Intersect(Shape::Rect({70, 70, 100, 100})),
                 2500.0},
        AreaCase{"rotated square keeps its area",
                 Shape::Rect({60, 60, 80, 80}).Rotated(0.5f, {100, 100}), 6400.0},
        AreaCase{"scaled square", Shape::Rect({0, 0, 50, 50}).Scaled(2.0f, {0, 0}), 10000.0},
        AreaCase{"outline of a circle", Shape::Circle({100, 100}, 50).Outline(10),
                 kPi*(55.0 * 55 - 45.0 * 45)}));

TEST(PainterTest, EdgesAreAntiAliasedAndInsideIsSolid) {
    const RgbaImage image = Filled(Shape::Circle({100, 100}, 50.3f));
    EXPECT_EQ(image.At(100, 100).a, 255);
    EXPECT_EQ(image.At(5, 5).a, 0);
    // Along a row through the centre, the edge pixel is partly covered.
    int partial = 0;
    // The circle's edge crosses this row near x = 49.7 and 150.3, so pixels 49 and 150 are each
    // covered by about a third: one partial pixel on either side.
    for (int x = 0; x < 200; ++x) {
        const uint8_t a = image.At(x, 100).a;
        partial += (a > 0 && a < 255) ? 1 : 0;
    }
    EXPECT_GE(partial, 2);
}

TEST(PainterTest, HolesAndNotchesStayTransparent) {
    EXPECT_EQ(Filled(Shape::Ring({100, 100}, 40, 60)).At(100, 100).a, 0);
    // The point (110, 50) is inside the L's bounding box but in its notch.
    EXPECT_EQ(
        Filled(Shape::Polygon({{20, 20}, {80, 20}, {80, 80}, {140, 80}, {140, 140}, {20, 140}}))
            .At(110, 50)
            .a,
        0);
    // The corner's arc is centred at (50, 50) with radius 30, and this pixel is about 40 away from
    // that centre.
    EXPECT_EQ(Filled(Shape::RoundedRect({20, 20, 160, 100}, 30)).At(21, 21).a, 0);
}

TEST(PainterTest, SourceOverInStraightAlpha) {
    RgbaImage image(4, 1);
    Painter p(image);
    // Half-transparent red on nothing stays pure red at half alpha (no darkening).
    p.FillRect({0, 0, 2, 1}, PaintColor{1, 0, 0, 0.5f});
    // Alpha 0.5 * 255 rounds to 128, while red keeps its full 255 because colours are stored
    // without being multiplied by alpha.
    EXPECT_EQ(image.At(0, 0), (Rgba8{255, 0, 0, 128}));
    // Half red over opaque blue gives an even mix, opaque.
    p.FillRect({2, 0, 2, 1}, PaintColor{0, 0, 1, 1});
    p.FillRect({2, 0, 2, 1}, PaintColor{1, 0, 0, 0.5f});
    const Rgba8 mixed = image.At(3, 0);
    EXPECT_EQ(mixed.a, 255);
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 127, 1);
    // Two half layers give three quarters.
    p.FillRect({0, 0, 2, 1}, PaintColor{1, 0, 0, 0.5f});
    // The second layer covers half of what the first left open: 0.5 + 0.5 * 0.5 = 0.75, or 191 of
    // 255.
    EXPECT_NEAR(image.At(0, 0).a, 191, 1);
}

TEST(PainterTest, ClearSetsEveryPixelWithoutBlending) {
    RgbaImage image(3, 3);
    Painter p(image);
    p.FillRect({0, 0, 3, 3}, PaintColor{1, 1, 1, 1});
    // Blending a fully transparent colour would leave the white as it was, so zeros prove that the
    // pixels were replaced.
    p.Clear(PaintColor{0, 0, 0, 0});
    EXPECT_EQ(image.At(1, 1), (Rgba8{0, 0, 0, 0}));
}

TEST(PainterTest, ClipLimitsDrawingUntilPopped) {
    RgbaImage image(100, 100);
    Painter p(image);
    p.PushClip(Shape::Rect({0, 0, 50, 100}));
    p.PushClip(Shape::Rect({0, 0, 100, 50}));  // nested: only the top-left quarter
    p.FillRect({0, 0, 100, 100}, PaintColor{1, 0, 0, 1});
    EXPECT_EQ(image.At(25, 25).a, 255);
    EXPECT_EQ(image.At(25, 75).a, 0);
    EXPECT_EQ(image.At(75, 25).a, 0);
    p.PopClip();
    p.PopClip();
    p.PopClip();  // one too many is harmless
    p.FillRect({0, 0, 100, 100}, PaintColor{0, 0, 1, 1});
    // This pixel lies outside both clips, so it turns blue only if both are gone.
    EXPECT_EQ(image.At(75, 75), (Rgba8{0, 0, 255, 255}));
}

TEST(PainterTest, FeatherWidensTheEdge) {
    // Counts the pixels that are neither empty nor solid along one row. The sides at x = 50 and
    // 150 fall on pixel borders, so a narrow feather leaves at most one such pixel on each side.
    auto partialCount = [](float feather) {
        RgbaImage image(200, 1);
        Painter(image).FillShape(Shape::Rect({50, -10, 100, 20}), PaintColor{1, 1, 1, 1}, 1.0f,
                                 feather);
        int n = 0;
        for (int x = 0; x < 200; ++x) {
            const uint8_t a = image.At(x, 0).a;
            n += (a > 0 && a < 255) ? 1 : 0;
        }
        return n;
    };
    EXPECT_LE(partialCount(1.0f), 2);
    EXPECT_GE(partialCount(20.0f), 30);
}

TEST(FillTest, LinearGradientRunsBetweenItsEnds) {
    const Fill f = Fill::Linear({0, 0}, {100, 0}, {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 1}}});
    EXPECT_FLOAT_EQ(f.At(-50, 3).r, 1.0f);  // before the start: first colour
    EXPECT_FLOAT_EQ(f.At(150, 3).b, 1.0f);  // past the end: last colour
    // The gradient runs along x only, so y = 40 has no effect and the point is halfway.
    const PaintColor mid = f.At(50, 40);
    EXPECT_NEAR(mid.r, 0.5f, 1e-4);
    EXPECT_NEAR(mid.b, 0.5f, 1e-4);
}

TEST(FillTest, RadialGradientAndUnsortedStops) {
    // The stops are given last first on purpose: the centre must still be white. (3, 4) is 5 from
    // the centre, half the radius, which gives the even mix, and points beyond the radius keep the
    // colour of the stop at 1.
    const Fill f = Fill::Radial({0, 0}, 10, {{1.0f, {0, 0, 0, 1}}, {0.0f, {1, 1, 1, 1}}});
    EXPECT_FLOAT_EQ(f.At(0, 0).r, 1.0f);
    EXPECT_FLOAT_EQ(f.At(0, 20).r, 0.0f);
    EXPECT_NEAR(f.At(3, 4).r, 0.5f, 1e-4);
    // With no stops at all the sample is transparent.
    EXPECT_EQ(SampleGradient({}, 0.5f).a, 0.0f);
}

TEST(FillTest, StripesCoverTheirShareOfTheArea) {
    RgbaImage image(200, 200);
    Painter(image).FillRect({0, 0, 200, 200}, Fill::Stripes(0.3f, 20, 5, PaintColor{1, 1, 1, 1}));
    EXPECT_NEAR(Area(image) / (200.0 * 200.0), 5.0 / 20.0, 0.03);
}

TEST(FillTest, WavesDrawThinLinesWithGapsBetween) {
    RgbaImage image(300, 200);
    Painter(image).FillRect({0, 0, 300, 200},
                            Fill::Waves(12, 6, 120, 1.5f, 0.6f, PaintColor{1, 1, 1, 1}));
    const double share = Area(image) / (300.0 * 200.0);
    EXPECT_GT(share, 0.05);
    EXPECT_LT(share, 0.4);
}

TEST(PainterTest, DrawImageScalesWithoutDarkeningTransparentEdges) {
    RgbaImage src(2, 2);
    src.Set(0, 0, {255, 0, 0, 255});
    src.Set(1, 0, {0, 255, 0, 255});
    src.Set(0, 1, {0, 0, 255, 255});
    src.Set(1, 1, {255, 255, 255, 0});  // transparent: must not pull colours to black
    RgbaImage dst(8, 8);
    Painter(dst).DrawImage(src, {0, 0, 8, 8});
    EXPECT_EQ(dst.At(0, 0), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(dst.At(7, 0), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(dst.At(7, 7).a, 0);
    const Rgba8 edge = dst.At(4, 1);  // between red and green, above the transparent corner
    // Any mix of pure red and pure green whose weights add up to one sums to about 255; a sum
    // under 200 would mean black had been mixed in.
    EXPECT_GT(int(edge.r) + int(edge.g), 200);
}

// Text is laid at its own size on whole pixels: every texel lands on its one pixel, also with
// the picture hanging over the target's edges and under a clip.
TEST(PainterTest, DrawImageAtItsOwnSizeLaysEachTexelOnItsPixel) {
    RgbaImage src(5, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            src.Set(x, y, {uint8_t(40 * x), uint8_t(60 * y), 200, uint8_t(x == 2 ? 0 : 255)});
        }
    }
    // The first position lies wholly inside the target, the second hangs over the left and top
    // edges, and the third over the right and bottom.
    for (auto [left, top] : {std::pair{1, 2}, std::pair{-2, -1}, std::pair{4, 5}}) {
        RgbaImage dst(8, 8);
        Painter(dst).DrawImage(src, {float(left), float(top), 5, 4});
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int u = x - left, v = y - top;
                // Column 2 of the source has alpha 0 but a colour of its own; drawing it must
                // leave the target pixel untouched, not copy that colour.
                const bool on = u >= 0 && u < 5 && v >= 0 && v < 4 && u != 2;
                SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
                EXPECT_EQ(dst.At(x, y), on ? src.At(u, v) : Rgba8{});
            }
        }
    }
    RgbaImage dst(8, 8);
    Painter painter(dst);
    painter.PushClip(Shape::Rect({0, 0, 3, 8}));
    painter.DrawImage(src, {1, 1, 5, 4}, 0.5f);
    EXPECT_EQ(dst.At(1, 1).a, 128);  // half opacity
    // This is source column 3, which is opaque, so only the clip can have kept it out.
    EXPECT_EQ(dst.At(4, 1).a, 0);    // outside the clip
}

TEST(PainterTest, DrawImageTransformedTurnsClockwise) {
    RgbaImage src(40, 40);
    Painter(src).FillRect({0, 0, 20, 40}, PaintColor{1, 0, 0, 1});  // left half red
    RgbaImage dst(40, 40);
    // A quarter turn about the centre takes a point on the left to the top, as y grows downwards.
    // Turning the other way would put the red half at the bottom and fail both checks.
    Painter(dst).DrawImageTransformed(src, {20, 20}, 1.0f, kPi / 2);
    EXPECT_EQ(dst.At(20, 5).a, 255);  // the left half is now on top
    EXPECT_EQ(dst.At(20, 35).a, 0);
}

}  // namespace
