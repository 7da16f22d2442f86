// Fills hand the painter a row of colours at a time; what they give must be what the fill
// means pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include "engine/paint/Fill.h"
#include "engine/paint/Painter.h"

namespace {

using namespace Engine;

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

struct RowCase {
    const char* name;
    Fill fill;
};

const RowCase kRowCases[] = {
    {"Solid", Fill(PaintColor{0.2f, 0.4f, 0.6f, 0.5f})},
    {"Linear", Fill::Linear({10, 5}, {180, 90}, {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 0.2f}}})},
    {"Radial", Fill::Radial({60, 40}, 70, {{0.3f, {1, 1, 1, 0}}, {1.0f, {0, 0, 0, 0.8f}}})},
    {"Stripes", Fill::Stripes(0.7f, 9, 2.5f, PaintColor{1, 1, 1, 0.6f})},
    {"Waves", Fill::Waves(12, 6, 120, 1.5f, 0.6f, PaintColor{1, 1, 1, 1})},
    {"WavesTallerThanTheirSpacing", Fill::Waves(5, 13, 70, 1.1f, -0.55f, PaintColor{0, 0, 0, 1})},
    {"Custom", Fill::Custom([](float x, float y) {
         return PaintColor{x / 200, y / 100, 0.5f, std::fmod(x + y, 7.0f) / 7.0f};
     })},
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class FillRowTest : public testing::TestWithParam<RowCase> {};

// A row, started anywhere and of any length, holds what At gives for each of its pixels, and
// says "nothing here" only when all of them are transparent.
TEST_P(FillRowTest, RowAgreesWithEachPixel) {
    const Fill& fill = GetParam().fill;
    std::vector<PaintColor> row(300);
    for (float y : {0.5f, 7.5f, 33.5f, 61.5f, 99.5f}) {
        for (auto [x, count] :
             {std::pair{0.5f, 200}, std::pair{-20.5f, 300}, std::pair{47.5f, 3}}) {
            const bool any = fill.Row(x, y, count, row.data());
            bool visible = false;
            for (int i = 0; i < count; ++i) {
                const PaintColor at = fill.At(x + float(i), y);
                SCOPED_TRACE(testing::Message() << "at " << x + float(i) << ", " << y);
                EXPECT_NEAR(row[size_t(i)].r, at.r, 1e-5f);
                EXPECT_NEAR(row[size_t(i)].g, at.g, 1e-5f);
                EXPECT_NEAR(row[size_t(i)].b, at.b, 1e-5f);
                EXPECT_NEAR(row[size_t(i)].a, at.a, 1e-4f);
                visible |= row[size_t(i)].a > 0.0f;
            }
            EXPECT_EQ(any, visible);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fills, FillRowTest, testing::ValuesIn(kRowCases),
                         [](const testing::TestParamInfo<RowCase>& info) {
                             return std::string(info.param.name);
                         });

// A radial gradient is its stops sampled at each pixel's distance from the centre, also in a
// clear middle of equal stops (a vignette), which is filled without measuring every pixel.
TEST(FillRadialTest, EveryPixelTakesTheStopsAtItsDistance) {
    const std::vector<GradientStop> stops = {
        {0.0f, {0, 0, 0, 0}}, {0.6f, {0, 0, 0, 0}}, {1.0f, {0.1f, 0.2f, 0.3f, 0.35f}}};
    for (float radius : {3.0f, 40.0f, 150.0f}) {
        const PointF centre{100.3f, 60.7f};
        const Fill fill = Fill::Radial(centre, radius, stops);
        std::vector<PaintColor> row(240);
        for (int y = 0; y < 130; ++y) {
            const float py = float(y) + 0.5f;
            fill.Row(-19.5f, py, 240, row.data());
            for (int i = 0; i < 240; ++i) {
                const float px = -19.5f + float(i);
                const float t = std::hypot(px - centre.x, py - centre.y) / radius;
                const PaintColor expected = SampleGradient(stops, std::clamp(t, 0.0f, 1.0f));
                SCOPED_TRACE(testing::Message()
                             << "radius " << radius << " at " << px << ", " << py);
                ASSERT_NEAR(row[size_t(i)].a, expected.a, 1e-5f);
                ASSERT_NEAR(row[size_t(i)].b, expected.b, 1e-5f);
            }
        }
    }
}

// The wavy lines, measured the plain way: the distance to the nearest line, each line's
// vertical offset turned into a distance across it by its slope.
float WaveCoverage(float x, float y, float spacing, float amplitude, float wavelength,
                   float lineWidth, float phaseStep) {
    const float k = kTau / wavelength;
    float best = 1e9f;
    for (int n = int(std::floor(y / spacing)) - 40; n <= int(std::floor(y / spacing)) + 40; ++n) {
        const float phase = k * x + float(n) * phaseStep;
        const float lineY = float(n) * spacing + amplitude * std::sin(phase);
        const float slope = amplitude * k * std::cos(phase);
        best = std::min(best, std::abs(y - lineY) / std::sqrt(1.0f + slope * slope));
    }
    return std::clamp(lineWidth * 0.5f + 0.5f - best, 0.0f, 1.0f);
}

struct WaveCase {
    float spacing, amplitude, wavelength, lineWidth, phaseStep;
};

TEST(FillWavesTest, LinesLieWhereTheirSineSaysAlongWholeRows) {
    // The main menu's family, a note's two, and lines far apart with steep slopes.
    const WaveCase cases[] = {{26, 12, 420, 1.2f, 0.35f},
                              {11.52f, 12.8f, 163.84f, 1.1f, 0.55f},
                              {11.52f, 12.8f, 163.84f, 1.1f, -0.55f},
                              {40, 30, 60, 3.0f, 1.3f}};
    for (const WaveCase& c : cases) {
        const Fill fill = Fill::Waves(c.spacing, c.amplitude, c.wavelength, c.lineWidth,
                                      c.phaseStep, PaintColor{1, 1, 1, 1});
        std::vector<PaintColor> row(1280);
        float worst = 0;
        int touched = 0;
        for (int y = 0; y < 200; ++y) {
            const float py = float(y) + 0.5f;
            fill.Row(0.5f, py, 1280, row.data());
            for (int x = 0; x < 1280; ++x) {
                const float expected = WaveCoverage(float(x) + 0.5f, py, c.spacing, c.amplitude,
                                                    c.wavelength, c.lineWidth, c.phaseStep);
                worst = std::max(worst, std::abs(row[size_t(x)].a - expected));
                touched += expected > 0 ? 1 : 0;
            }
        }
        SCOPED_TRACE(testing::Message()
                     << "spacing " << c.spacing << ", phase step " << c.phaseStep);
        EXPECT_GT(touched, 1280 * 200 / 50);
        // Far below what a byte of alpha can tell apart (1/255).
        EXPECT_LT(worst, 1e-3f);
    }
}

// Painted through the painter, a fill's runs are cut where the shape's edge cuts them.
TEST(FillWavesTest, PaintedOnlyInsideTheShape) {
    RgbaImage image(200, 120);
    Painter painter(image);
    painter.FillShape(Shape::Circle({100, 60}, 40),
                      Fill::Waves(6, 3, 50, 2.0f, 0.4f, PaintColor{1, 1, 1, 1}));
    int inside = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            const float d = std::hypot(float(x) + 0.5f - 100, float(y) + 0.5f - 60);
            if (d > 41)
                EXPECT_EQ(image.At(x, y).a, 0) << x << ", " << y;
            else if (d < 39 && image.At(x, y).a > 0)
                ++inside;
        }
    }
    EXPECT_GT(inside, 1000);
}

}  // namespace
