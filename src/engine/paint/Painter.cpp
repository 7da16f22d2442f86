#include "engine/paint/Painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// To the nearest byte, halves rounded up (as lround does with these values), without a call
// into the maths library for every channel of every pixel.
uint8_t ToByte(float v) {
    const float x = v > 0.0f ? (v < 1.0f ? v * 255.0f : 255.0f) : 0.0f;
    const int whole = int(x);
    return uint8_t(whole + (x - float(whole) >= 0.5f ? 1 : 0));
}

// A byte's value as a fraction of 255, looked up: exactly what the division gives.
constexpr std::array<float, 256> kUnit = [] {
    std::array<float, 256> unit{};
    for (int i = 0; i < 256; ++i) {
        unit[size_t(i)] = float(i) / 255.0f;
    }
    return unit;
}();

// Source over, straight alpha: `alpha` is the colour's own alpha times its coverage.
[[gnu::always_inline]] inline void BlendPixel(uint8_t* p, const PaintColor& color, float alpha) {
    const float sa = Clamp01(alpha);
    if (sa <= 0.0f) {
        return;
    }
    if (sa >= 1.0f) {  // covers what was there: the sums below come to the colour itself
        p[0] = ToByte(color.r);
        p[1] = ToByte(color.g);
        p[2] = ToByte(color.b);
        p[3] = 255;
        return;
    }
    const float da = kUnit[p[3]];
    const float outA = sa + da * (1.0f - sa);
    if (outA <= 0.0f) {
        return;
    }
    const float keep = da * (1.0f - sa);
    // Over an opaque pixel outA mostly comes to exactly 1, and dividing by it changes nothing.
    const bool whole = outA == 1.0f;
    auto channel = [&](float src, uint8_t dst) {
        const float sum = src * sa + kUnit[dst] * keep;
        return ToByte(whole ? sum : sum / outA);
    };
    p[0] = channel(color.r, p[0]);
    p[1] = channel(color.g, p[1]);
    p[2] = channel(color.b, p[2]);
    p[3] = ToByte(outA);
}

// Pixel range [begin, end) covered by the bounds, within the picture.
struct Span {
    int x0, y0, x1, y1;
};

// Bounds outside the picture give an end at or before the start, so the callers' loops do not run.
// The extra pixel on the right and bottom leaves room for soft edges: 10.2 to 14.5 gives pixels 10
// to 15.
Span SpanOf(RectF b, int width, int height) {
    return {std::max(0, int(std::floor(b.x))), std::max(0, int(std::floor(b.y))),
            std::min(width, int(std::ceil(b.Right())) + 1),
            std::min(height, int(std::ceil(b.Bottom())) + 1)};
}

}  // namespace

Painter::Painter(RgbaImage& target) : target_(target) {}

void Painter::Clear(PaintColor color) {
    std::vector<uint8_t>& px = target_.Pixels();
    const uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b),
                  a = ToByte(color.a);
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
}

void Painter::Blend(size_t index, PaintColor color, float coverage) {
    BlendPixel(&target_.Pixels()[index * 4], color, color.a * coverage * ClipAt(index));
}

void Painter::FillShape(const Shape& shape, const Fill& fill, float opacity, float feather) {
    const bool solid = fill.IsSolid();
    const PaintColor solidColor = fill.At(0, 0);
    std::vector<PaintColor> colors;  // a pattern's row, as long as the longest run so far
    const float* clip = clips_.empty() ? nullptr : clips_.back().data();
    ForEachRun(shape, feather, [&](int y, int x0, int x1, const float* coverage) {
        const size_t row = size_t(y) * size_t(Width());
        uint8_t* pixels = &target_.Pixels()[(row + size_t(x0)) * 4];
        const float* clipRow = clip ? clip + row + size_t(x0) : nullptr;
        const int count = x1 - x0;
        const PaintColor* color = &solidColor;
        if (!solid) {
            if (colors.size() < size_t(count)) {
                colors.resize(size_t(count));
            }
            if (!fill.Row(float(x0) + 0.5f, float(y) + 0.5f, count, colors.data())) {
                return;  // a stretch between a pattern's lines
            }
            color = colors.data();
        }
        const size_t step = solid ? 0 : 1;
        for (int i = 0; i < count; ++i, color += step) {
            const float cover = coverage[i] * opacity;
            BlendPixel(pixels + size_t(i) * 4, *color,
                       color->a * cover * (clipRow ? clipRow[i] : 1.0f));
        }
    });
}

template <typename Visit>
void Painter::ForEachRun(const Shape& shape, float feather, Visit&& visit) const {
    const float f = std::max(feather, 1e-3f);
    const RectF b = shape.Bounds();
    const float grow = f * 0.5f;
    const Span s =
        SpanOf({b.x - grow, b.y - grow, b.w + 2 * grow, b.h + 2 * grow}, Width(), Height());
    if (s.x0 >= s.x1 || s.y0 >= s.y1) {
        return;
    }
    // Distances change by at most one pixel per pixel, so one look at the middle of a block
    // tells whether the whole block is outside, wholly inside, or needs a look per pixel. A
    // little margin covers the shapes whose distance is an estimate (the ellipse). The blocks
    // of a band of rows are sorted first; then each row is handed on in runs as long as the
    // shape allows, so what is worked out per run (a pattern's row) is done once per stretch.
    constexpr int kBlock = 8;
    constexpr float kReach = float(kBlock) * 0.71f * 1.25f;
    enum class Cover : uint8_t { None, Whole, Edge };
    const int blocks = (s.x1 - s.x0 + kBlock - 1) / kBlock;
    std::vector<Cover> kinds(size_t(blocks), Cover::None);
    std::vector<float> coverage(size_t(s.x1 - s.x0), 0.0f);
    for (int by = s.y0; by < s.y1; by += kBlock) {
        const int ey = std::min(by + kBlock, s.y1);
        bool any = false;
        for (int i = 0; i < blocks; ++i) {
            const int bx = s.x0 + i * kBlock, ex = std::min(bx + kBlock, s.x1);
            const float d = shape.Distance(float(bx + ex) * 0.5f, float(by + ey) * 0.5f);
            kinds[size_t(i)] = d - kReach > f * 0.5f    ? Cover::None
                               : d + kReach < -f * 0.5f ? Cover::Whole
                                                        : Cover::Edge;
            any |= kinds[size_t(i)] != Cover::None;
        }
        if (!any) {
            continue;
        }
        for (int y = by; y < ey; ++y) {
            // A run grows over whole blocks and the covered pixels of edge blocks, and ends at
            // a block outside or an uncovered pixel.
            int start = -1;
            auto end = [&](int x) {
                if (start >= 0 && x > start) {
                    visit(y, start, x, &coverage[size_t(start - s.x0)]);
                }
                start = -1;
            };
            for (int i = 0; i < blocks; ++i) {
                const int bx = s.x0 + i * kBlock, ex = std::min(bx + kBlock, s.x1);
                float* out = &coverage[size_t(bx - s.x0)];
                switch (kinds[size_t(i)]) {
                    case Cover::None:
                        end(bx);
                        break;
                    case Cover::Whole:
                        std::fill(out, out + (ex - bx), 1.0f);
                        if (start < 0) {
                            start = bx;
                        }
                        break;
                    case Cover::Edge:
                        for (int x = bx; x < ex; ++x) {
                            const float c = Clamp01(
                                0.5f - shape.Distance(float(x) + 0.5f, float(y) + 0.5f) / f);
                            out[x - bx] = c;
                            if (!(c > 0.0f)) {
                                end(x);
                            } else if (start < 0) {
                                start = x;
                            }
                        }
                        break;
                }
            }
            end(s.x1);
        }
    }
}

void Painter::StrokeRoundedRect(RectF rect, float radius, float width, const Fill& fill) {
    const Shape outer = Shape::RoundedRect(rect, radius);
    // The stroke lies wholly within `rect`. Reducing the radius by the width keeps the band even
    // round the corners: radius 12 and width 3 leave an inner radius of 9.
    const Shape inner = Shape::RoundedRect(rect.Inset(width), std::max(radius - width, 0.0f));
    FillShape(outer.Subtract(inner), fill);
}

void Painter::DrawImage(const RgbaImage& image, RectF dest, float opacity) {
    if (image.Empty() || dest.w <= 0 || dest.h <= 0) {
        return;
    }
    if (dest.w == float(image.Width()) && dest.h == float(image.Height()) &&
        dest.x == std::floor(dest.x) && dest.y == std::floor(dest.y)) {
        // Pixel for texel, as text is laid: each pixel takes its texel whole.
        DrawImageAligned(image, int(dest.x), int(dest.y), opacity);
        return;
    }
    const Span s = SpanOf(dest, Width(), Height());
    const float sx = float(image.Width()) / dest.w, sy = float(image.Height()) / dest.h;
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Edge coverage of the destination rectangle, for sub-pixel placement.
            const float cover = Clamp01(std::min({px - dest.x + 0.5f, dest.Right() - px + 0.5f,
                                                  py - dest.y + 0.5f, dest.Bottom() - py + 0.5f}));
            if (cover <= 0) {
                continue;
            }
            const PaintColor t =
                Sample(image, (px - dest.x) * sx - 0.5f, (py - dest.y) * sy - 0.5f);
            Blend(size_t(y) * size_t(Width()) + size_t(x), t, cover * opacity);
        }
    }
}

void Painter::DrawImageAligned(const RgbaImage& image, int left, int top, float opacity) {
    const int x0 = std::max(0, left), x1 = std::min(Width(), left + image.Width());
    const int y0 = std::max(0, top), y1 = std::min(Height(), top + image.Height());
    const float* clip = clips_.empty() ? nullptr : clips_.back().data();
    for (int y = y0; y < y1; ++y) {
        const size_t row = size_t(y) * size_t(Width());
        const uint8_t* texel =
            &image.Pixels()[(size_t(y - top) * size_t(image.Width()) + size_t(x0 - left)) * 4];
        for (int x = x0; x < x1; ++x, texel += 4) {
            const float a = kUnit[texel[3]];
            if (a <= 0) {
                continue;
            }
            // The same sums as a bilinear sample that falls on one texel, so the picture is
            // the one the general path gives.
            const PaintColor t{kUnit[texel[0]] * a / a, kUnit[texel[1]] * a / a,
                               kUnit[texel[2]] * a / a, a};
            const size_t i = row + size_t(x);
            BlendPixel(&target_.Pixels()[i * 4], t, t.a * opacity * (clip ? clip[i] : 1.0f));
        }
    }
}

PaintColor Painter::Sample(const RgbaImage& image, float u, float v) {
    // Weighted in premultiplied space, so transparent texels add no colour at the edges.
    const int u0 = int(std::floor(u)), v0 = int(std::floor(v));
    const float fu = u - float(u0), fv = v - float(v0);
    const uint8_t* pixels = image.Pixels().data();
    float r = 0, g = 0, b = 0, a = 0;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const float w = (i ? fu : 1 - fu) * (j ? fv : 1 - fv);
            if (w <= 0) {
                continue;
            }
            const int tx = std::clamp(u0 + i, 0, image.Width() - 1);
            const int ty = std::clamp(v0 + j, 0, image.Height() - 1);
            const uint8_t* t = pixels + (size_t(ty) * size_t(image.Width()) + size_t(tx)) * 4;
            const float ta = kUnit[t[3]] * w;
            r += kUnit[t[0]] * ta;
            g += kUnit[t[1]] * ta;
            b += kUnit[t[2]] * ta;
            a += ta;
        }
    }
    if (a <= 0) {
        return {0, 0, 0, 0};
    }
    return {r / a, g / a, b / a, a};
}

void Painter::DrawImageTransformed(const RgbaImage& image, PointF centre, float scale, float angle,
                                   float opacity) {
    if (image.Empty() || scale <= 0) {
        return;
    }
    const float c = std::cos(angle), s = std::sin(angle);
    const float hw = float(image.Width()) * 0.5f, hh = float(image.Height()) * 0.5f;
    // Half the diagonal reaches the corners at any angle, and one more pixel allows for the soft
    // edge.
    const float reach = std::hypot(hw, hh) * scale + 1.0f;
    const Span span =
        SpanOf({centre.x - reach, centre.y - reach, 2 * reach, 2 * reach}, Width(), Height());
    for (int y = span.y0; y < span.y1; ++y) {
        for (int x = span.x0; x < span.x1; ++x) {
            const float dx = float(x) + 0.5f - centre.x, dy = float(y) + 0.5f - centre.y;
            // Into the picture's frame: undo the turn, then the scale.
            const float u = (dx * c + dy * s) / scale + hw, v = (-dx * s + dy * c) / scale + hh;
            // The distances are in source texels, and multiplying by the scale makes the edge ramp
            // one destination pixel wide at any size. At scale 2 it rises from u = -0.5 to u = 0.
            const float cover = Clamp01(std::min({u + 0.5f, float(image.Width()) - u + 0.5f,
                                                  v + 0.5f, float(image.Height()) - v + 0.5f}) *
                                        scale);
            if (cover <= 0) {
                continue;
            }
            const PaintColor t = Sample(image, u - 0.5f, v - 0.5f);
            Blend(size_t(y) * size_t(Width()) + size_t(x), t, cover * opacity);
        }
    }
}

void Painter::DrawText(const Font& font, std::string_view utf8, PointF anchor, PaintColor color,
                       TextAlign align, TextBaseline baseline) {
    // The colour and its alpha are already in this picture, so it is drawn below without applying
    // them again.
    const RgbaImage text = font.Render(utf8, color);
    if (text.Empty()) {
        return;
    }
    float x = anchor.x;
    if (align == TextAlign::Centre) {
        x -= float(text.Width()) * 0.5f;
    } else if (align == TextAlign::Right) {
        x -= float(text.Width());
    }
    float y = anchor.y;
    if (baseline == TextBaseline::Baseline) {
        y -= float(font.Ascent());
    } else if (baseline == TextBaseline::Middle) {
        // Puts the middle of the capitals on the anchor. With an ascent of 20, a cap height of 14
        // and an anchor at 100, the top is 87 and the baseline 107, so capitals span 93 to 107.
        y -= float(font.Ascent()) - float(font.CapHeight()) * 0.5f;
    }
    // Whole-pixel placement keeps glyphs as crisp as SDL_ttf drew them.
    DrawImage(text, {std::round(x), std::round(y), float(text.Width()), float(text.Height())});
}

void Painter::PushClip(const Shape& shape) {
    std::vector<float> mask(size_t(Width()) * size_t(Height()), 0.0f);
    ForEachRun(shape, 1.0f, [&](int y, int x0, int x1, const float* coverage) {
        const size_t row = size_t(y) * size_t(Width());
        for (int x = x0; x < x1; ++x) {
            const size_t i = row + size_t(x);
            mask[i] = coverage[x - x0] * ClipAt(i);
        }
    });
    clips_.push_back(std::move(mask));
}

void Painter::PopClip() {
    // A pop without a matching push is ignored.
    if (!clips_.empty()) {
        clips_.pop_back();
    }
}

}  // namespace Engine
