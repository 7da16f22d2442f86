#include "engine/paint/Fill.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// PaintColor::Mix, here where the gradients' loops can have it inline.
PaintColor Mix(const PaintColor& from, const PaintColor& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

PaintColor Sample(const std::vector<GradientStop>& stops, float t) {
    if (stops.empty()) {
        return {0, 0, 0, 0};
    }
    if (t <= stops.front().offset) {
        return stops.front().color;
    }
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].offset) {
            const float span = stops[i].offset - stops[i - 1].offset;
            const float u = span > 0 ? (t - stops[i - 1].offset) / span : 1.0f;
            return Mix(stops[i - 1].color, stops[i].color, u);
        }
    }
    return stops.back().color;
}

class LinearPattern final : public FillPattern {
public:
    LinearPattern(PointF from, PointF to, std::vector<GradientStop> stops)
        : from_(from),
          dx_(to.x - from.x),
          dy_(to.y - from.y),
          len2_(std::max(dx_ * dx_ + dy_ * dy_, 1e-6f)),
          stops_(Sorted(std::move(stops))) {}

    bool Row(float x, float y, int count, PaintColor* out) const override {
        const float across = (y - from_.y) * dy_;
        bool any = false;
        for (int i = 0; i < count; ++i) {
            const float t = ((x + float(i) - from_.x) * dx_ + across) / len2_;
            out[i] = Sample(stops_, std::clamp(t, 0.0f, 1.0f));
            any |= out[i].a > 0.0f;
        }
        return any;
    }

private:
    PointF from_;
    float dx_, dy_, len2_;
    std::vector<GradientStop> stops_;
};

// Inside the first stops of one same colour (a vignette's clear middle) every pixel takes
// that colour exactly: between two equal stops the mix adds nothing. Such a row's middle is
// filled without measuring each pixel's distance; the disc is taken a pixel smaller than it
// is, so no pixel near its edge is filled that the gradient would give another colour.
class RadialPattern final : public FillPattern {
public:
    RadialPattern(PointF centre, float radius, std::vector<GradientStop> stops)
        : centre_(centre), radius_(std::max(radius, 1e-3f)), stops_(Sorted(std::move(stops))) {
        if (stops_.empty()) {
            return;
        }
        float plain = stops_.front().offset;
        for (size_t i = 1; i < stops_.size(); ++i) {
            const PaintColor &a = stops_[0].color, &b = stops_[i].color;
            if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) {
                break;
            }
            plain = stops_[i].offset;
        }
        plainRadius_ = double(std::min(plain, 1.0f)) * double(radius_) * 0.9999 - 1.0;
    }

    bool Row(float x, float y, int count, PaintColor* out) const override {
        const float dy = y - centre_.y;
        // Pixels [plainFrom, plainTo) lie well inside the plain disc.
        int plainFrom = 0, plainTo = 0;
        const double reach2 = plainRadius_ * plainRadius_ - double(dy) * double(dy);
        if (plainRadius_ > 0 && reach2 > 0) {
            const double reach = std::sqrt(reach2);
            const double left = double(centre_.x) - reach - double(x);
            const double right = double(centre_.x) + reach - double(x);
            plainFrom = int(std::clamp(std::ceil(left), 0.0, double(count)));
            plainTo = int(std::clamp(std::floor(right) + 1.0, double(plainFrom), double(count)));
        }
        bool any = false;
        auto measured = [&](int from, int to) {
            for (int i = from; i < to; ++i) {
                const float distance = Length(x + float(i) - centre_.x, dy);
                out[i] = Sample(stops_, std::clamp(distance / radius_, 0.0f, 1.0f));
                any |= out[i].a > 0.0f;
            }
        };
        measured(0, plainFrom);
        if (plainTo > plainFrom) {
            std::fill(out + plainFrom, out + plainTo, stops_.front().color);
            any |= stops_.front().color.a > 0.0f;
        }
        measured(plainTo, count);
        return any;
    }

private:
    PointF centre_;
    float radius_;
    std::vector<GradientStop> stops_;
    double plainRadius_ = -1;  // pixels nearer the centre than this take the first colour
};

class StripesPattern final : public FillPattern {
public:
    StripesPattern(float angle, float period, float width, PaintColor color)
        // Distance across the stripes runs along the stripes' normal.
        : nx_(-std::sin(angle)),
          ny_(std::cos(angle)),
          period_(std::max(period, 1.0f)),
          width_(width),
          color_(color) {}

    bool Row(float x, float y, int count, PaintColor* out) const override {
        bool any = false;
        for (int i = 0; i < count; ++i) {
            const float u = (x + float(i)) * nx_ + y * ny_;
            float m = std::fmod(u, period_);
            if (m < 0) {
                m += period_;
            }
            const float d = std::abs(m - period_ * 0.5f);  // stripe centred mid-period
            out[i] = color_.WithAlpha(color_.a * LineCoverage(d, width_));
            any |= out[i].a > 0.0f;
        }
        return any;
    }

private:
    float nx_, ny_, period_, width_;
    PaintColor color_;
};

// Line n of the family lies at height n * spacing + amplitude * sin(k x + n * phaseStep). By
// sin(a + b) = sin a cos b + cos a sin b the sine splits into a part of the column (sin k x,
// cos k x, stepped along the row by a rotation) and a part of the line (cos and sin of its
// phase shift, once per row), so a pixel costs a few multiplications per line instead of a
// sine and a cosine. Only the lines that come near the row at all are looked at.
class WavesPattern final : public FillPattern {
public:
    WavesPattern(float spacing, float amplitude, float wavelength, float lineWidth, float phaseStep,
                 PaintColor color)
        : spacing_(std::max(spacing, 1.0f)),
          amplitude_(amplitude),
          k_(kTau / std::max(wavelength, 1.0f)),
          lineWidth_(lineWidth),
          phaseStep_(phaseStep),
          color_(color),
          reach_(int(std::ceil(amplitude / spacing_)) + 1),
          stepCos_(std::cos(k_)),
          stepSin_(std::sin(k_)) {
        // A pixel is touched when its distance across the line is below half the width and
        // half a pixel; the vertical offset is at most sqrt(1 + slope^2) times that, and the
        // line strays at most the amplitude from its rest height.
        const float steepest = amplitude_ * k_;
        nearLine_ =
            (lineWidth_ * 0.5f + 0.5f) * std::sqrt(1.0f + steepest * steepest) * 1.001f + 0.001f;
        nearRow_ = nearLine_ + std::abs(amplitude_) + 0.01f;
    }

    bool Row(float x, float y, int count, PaintColor* out) const override {
        struct Line {
            float cosShift, sinShift, restOffset;  // restOffset: y minus the rest height
        };
        std::vector<Line> lines;
        const int base = int(std::floor(y / spacing_));
        for (int n = base - reach_; n <= base + reach_; ++n) {
            const float restOffset = y - float(n) * spacing_;
            if (std::abs(restOffset) < nearRow_) {
                const float shift = float(n) * phaseStep_;
                lines.push_back({std::cos(shift), std::sin(shift), restOffset});
            }
        }
        if (lines.empty()) {
            std::fill(out, out + count, color_.WithAlpha(0.0f));
            return false;
        }
        // The column's sine and cosine are taken afresh every so many pixels, so the small
        // error of each rotation step cannot add up along a long row.
        constexpr int kFreshEvery = 32;
        constexpr float kFar = std::numeric_limits<float>::infinity();
        const float slopeScale = amplitude_ * k_;
        float sinX = 0, cosX = 1;
        bool any = false;
        for (int i = 0; i < count; ++i) {
            if (i % kFreshEvery == 0) {
                const float phase = k_ * (x + float(i));
                sinX = std::sin(phase);
                cosX = std::cos(phase);
            } else {
                const float s = sinX * stepCos_ + cosX * stepSin_;
                cosX = cosX * stepCos_ - sinX * stepSin_;
                sinX = s;
            }
            float best = std::numeric_limits<float>::infinity();
            for (const Line& line : lines) {
                const float sine = sinX * line.cosShift + cosX * line.sinShift;
                const float dy = line.restOffset - amplitude_ * sine;
                if (std::abs(dy) > nearLine_) {
                    continue;  // too far above or below to touch the pixel at any slope
                }
                const float cosine = cosX * line.cosShift - sinX * line.sinShift;
                const float slope = slopeScale * cosine;
                // Vertical offset turned into (approximately) perpendicular distance; squared,
                // so one square root serves all the lines.
                best = std::min(best, dy * dy / (1.0f + slope * slope));
            }
            const float coverage = best < kFar ? LineCoverage(std::sqrt(best), lineWidth_) : 0.0f;
            out[i] = color_.WithAlpha(color_.a * coverage);
            any |= out[i].a > 0.0f;
        }
        return any;
    }

private:
    float spacing_, amplitude_, k_, lineWidth_, phaseStep_;
    PaintColor color_;
    int reach_;
    float stepCos_, stepSin_;
    float nearLine_;  // farther above or below than this, a line touches no pixel
    float nearRow_;   // farther from its rest height than this, a line misses the whole row
};

class CustomPattern final : public FillPattern {
public:
    explicit CustomPattern(Fill::ColorFn fn) : fn_(std::move(fn)) {}

    bool Row(float x, float y, int count, PaintColor* out) const override {
        bool any = false;
        for (int i = 0; i < count; ++i) {
            out[i] = fn_(x + float(i), y);
            any |= out[i].a > 0.0f;
        }
        return any;
    }

private:
    Fill::ColorFn fn_;
};

}  // namespace

PaintColor SampleGradient(const std::vector<GradientStop>& stops, float t) {
    return Sample(stops, t);
}

Fill::Fill(PaintColor color) : solid_(color) {}

Fill::Fill(std::shared_ptr<const FillPattern> pattern) : pattern_(std::move(pattern)) {}

PaintColor Fill::At(float x, float y) const {
    PaintColor color = solid_;
    if (pattern_) {
        pattern_->Row(x, y, 1, &color);
    }
    return color;
}

bool Fill::Row(float x, float y, int count, PaintColor* out) const {
    if (pattern_) {
        return pattern_->Row(x, y, count, out);
    }
    std::fill(out, out + count, solid_);
    return solid_.a > 0.0f;
}

Fill Fill::Linear(PointF from, PointF to, std::vector<GradientStop> stops) {
    return Fill(std::make_shared<LinearPattern>(from, to, std::move(stops)));
}

Fill Fill::Radial(PointF centre, float radius, std::vector<GradientStop> stops) {
    return Fill(std::make_shared<RadialPattern>(centre, radius, std::move(stops)));
}

Fill Fill::Stripes(float angle, float period, float width, PaintColor color) {
    return Fill(std::make_shared<StripesPattern>(angle, period, width, color));
}

Fill Fill::Waves(float spacing, float amplitude, float wavelength, float lineWidth, float phaseStep,
                 PaintColor color) {
    return Fill(std::make_shared<WavesPattern>(spacing, amplitude, wavelength, lineWidth, phaseStep,
                                               color));
}

Fill Fill::Custom(ColorFn fn) {
    return Fill(std::make_shared<CustomPattern>(std::move(fn)));
}

}  // namespace Engine
