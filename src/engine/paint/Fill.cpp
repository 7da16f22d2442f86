/*
 * Turns a description of a gradient or pattern into a function from a point to a colour. The
 * factories check their sizes and sort the stops once, then capture the results by value, so the
 * work per pixel is only finding a position and looking up its colour. Gradients end in
 * SampleGradient, while line patterns scale the alpha of one colour by the coverage of the nearest
 * line.
 */
#include "engine/paint/Fill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// SampleGradient walks the stops in ascending order, so they are sorted here. The sort is stable
// because the order of two stops at the same offset decides which colour lies on which side of a
// hard edge.
std::vector<GradientStop> Sorted(std::vector<GradientStop> stops) {
    std::stable_sort(stops.begin(), stops.end(), [](const GradientStop& a, const GradientStop& b) {
        return a.offset < b.offset;
    });
    return stops;
}

// Coverage of a line `width` wide at distance `d` from its centre, anti-aliased over a pixel.
float LineCoverage(float d, float width) {
    // For a width of 3 the coverage is 1 up to a distance of 1, one half at 1.5 and 0 from 2 on.
    return std::clamp(width * 0.5f + 0.5f - d, 0.0f, 1.0f);
}

}  // namespace

PaintColor SampleGradient(const std::vector<GradientStop>& stops, float t) {
    if (stops.empty()) {
        return {0, 0, 0, 0};
    }
    if (t <= stops.front().offset) {
        return stops.front().color;
    }
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].offset) {
            const float span = stops[i].offset - stops[i - 1].offset;
            // Stops at 0.2 and 0.6 with t = 0.3 give u = 0.25, a quarter of the way to the second
            // colour.
            const float u = span > 0 ? (t - stops[i - 1].offset) / span : 1.0f;
            return PaintColor::Mix(stops[i - 1].color, stops[i].color, u);
        }
    }
    return stops.back().color;
}

Fill::Fill(PaintColor color) : solid_(color) {}

Fill Fill::Linear(PointF from, PointF to, std::vector<GradientStop> stops) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    // The lower limit keeps the division defined when both ends coincide; dx and dy are then 0, so
    // t is 0 and the first colour fills everything.
    const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
    return Custom([from, dx, dy, len2, s = Sorted(std::move(stops))](float x, float y) {
        const float t = ((x - from.x) * dx + (y - from.y) * dy) / len2;
        return SampleGradient(s, std::clamp(t, 0.0f, 1.0f));
    });
}

Fill Fill::Radial(PointF centre, float radius, std::vector<GradientStop> stops) {
    const float r = std::max(radius, 1e-3f);
    return Custom([centre, r, s = Sorted(std::move(stops))](float x, float y) {
        const float t = std::hypot(x - centre.x, y - centre.y) / r;
        return SampleGradient(s, std::clamp(t, 0.0f, 1.0f));
    });
}

Fill Fill::Stripes(float angle, float period, float width, PaintColor color) {
    // Distance across the stripes runs along the stripes' normal.
    const float nx = -std::sin(angle), ny = std::cos(angle);
    const float p = std::max(period, 1.0f);
    return Custom([nx, ny, p, width, color](float x, float y) {
        const float u = x * nx + y * ny;
        float m = std::fmod(u, p);
        // fmod keeps the sign of its first argument: with a period of 10, u = -3 gives -3, which
        // is moved to 7 so the pattern continues evenly across zero.
        if (m < 0) {
            m += p;
        }
        const float d = std::abs(m - p * 0.5f);  // stripe centred mid-period
        return color.WithAlpha(color.a * LineCoverage(d, width));
    });
}

Fill Fill::Waves(float spacing, float amplitude, float wavelength, float lineWidth, float phaseStep,
                 PaintColor color) {
    const float s = std::max(spacing, 1.0f);
    const float k = kTau / std::max(wavelength, 1.0f);
    return Custom([s, amplitude, k, lineWidth, phaseStep, color](float x, float y) {
        // The nearest two lines (by index) around this point; each line's height is
        // index * spacing + amplitude * sin(k x + index * phaseStep).
        const int base = int(std::floor(y / s));
        float best = 1e9f;
        // A line strays up to `amplitude` from its resting height, so lines further away by index
        // can pass through this point. Amplitude 10 and spacing 4 give a reach of 4, so nine lines
        // are tried.
        const int reach = int(std::ceil(amplitude / s)) + 1;
        for (int i = base - reach; i <= base + reach; ++i) {
            const float phase = k * x + float(i) * phaseStep;
            const float lineY = float(i) * s + amplitude * std::sin(phase);
            const float slope = amplitude * k * std::cos(phase);
            // Vertical offset turned into (approximately) perpendicular distance.
            best = std::min(best, std::abs(y - lineY) / std::sqrt(1.0f + slope * slope));
        }
        return color.WithAlpha(color.a * LineCoverage(best, lineWidth));
    });
}

// An empty function leaves the fill solid, with a default-constructed colour.
Fill Fill::Custom(ColorFn fn) {
    Fill f;
    f.fn_ = std::move(fn);
    return f;
}

}  // namespace Engine
