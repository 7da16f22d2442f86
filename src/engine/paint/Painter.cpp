/*
 * Draws shapes, pictures and text into an RGBA picture in software. Each drawing call works out
 * which pixels it touches and how far each is covered, then hands them to Blend, which applies the
 * current clip and mixes the colour in. Shapes and clip masks share one walk over covered pixels,
 * and text is rendered to a picture and drawn like any other. Clips form a stack, so each push
 * needs a matching pop; Clear overwrites pixels without regard to them.
 */
#include "engine/paint/Painter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Engine {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
uint8_t ToByte(float v) {
    return uint8_t(std::lround(Clamp01(v) * 255.0f));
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

// Lays a colour over a pixel with straight alpha. `index` counts pixels by row, not bytes, and
// must lie inside the picture.
void Painter::Blend(size_t index, PaintColor color, float coverage) {
    const float sa = Clamp01(color.a * coverage * ClipAt(index));
    if (sa <= 0.0f) {
        return;
    }
    uint8_t* p = &target_.Pixels()[index * 4];
    const float da = float(p[3]) / 255.0f;
    const float outA = sa + da * (1.0f - sa);
    if (outA <= 0.0f) {
        return;
    }
    // The share of the old colour that still shows. Over a fully transparent pixel it is 0, so the
    // new colour is stored undarkened. Half-covered white over opaque black gives outA = 1 and
    // channels of 128.
    const float keep = da * (1.0f - sa);
    auto channel = [&](float src, uint8_t dst) {
        return ToByte((src * sa + float(dst) / 255.0f * keep) / outA);
    };
    p[0] = channel(color.r, p[0]);
    p[1] = channel(color.g, p[1]);
    p[2] = channel(color.b, p[2]);
    p[3] = ToByte(outA);
}

void Painter::FillShape(const Shape& shape, const Fill& fill, float opacity, float feather) {
    const bool solid = fill.IsSolid();
    // A solid fill has the same colour everywhere, so it is fetched once instead of for every
    // pixel.
    const PaintColor solidColor = solid ? fill.At(0, 0) : PaintColor{};
    ForEachCovered(shape, feather, [&](int x, int y, float coverage) {
        Blend(size_t(y) * size_t(Width()) + size_t(x),
              solid ? solidColor : fill.At(float(x) + 0.5f, float(y) + 0.5f), coverage * opacity);
    });
}

void Painter::ForEachCovered(const Shape& shape, float feather,
                             const std::function<void(int, int, float)>& visit) const {
    // Keeps the division below defined; a feather of 0 thus gives a practically hard edge.
    const float f = std::max(feather, 1e-3f);
    const RectF b = shape.Bounds();
    // The soft edge is centred on the outline, so half of it lies outside the shape's bounds.
    const float grow = f * 0.5f;
    const Span s =
        SpanOf({b.x - grow, b.y - grow, b.w + 2 * grow, b.h + 2 * grow}, Width(), Height());
    // Distances change by at most one pixel per pixel, so one look at the middle of a block
    // tells whether the whole block is outside, wholly inside, or needs a look per pixel. A
    // little margin covers the shapes whose distance is an estimate (the ellipse).
    constexpr int kBlock = 8;
    // Half the diagonal of an 8-pixel block is about 5.7, and the margin of a quarter makes it
    // 7.1. With a feather of 1, a block is skipped when its middle is more than 7.6 outside and
    // filled unchecked when more than 7.6 inside. Enlarging kBlock scales this along with it.
    constexpr float kReach = float(kBlock) * 0.71f * 1.25f;
    for (int by = s.y0; by < s.y1; by += kBlock) {
        for (int bx = s.x0; bx < s.x1; bx += kBlock) {
            const int ex = std::min(bx + kBlock, s.x1), ey = std::min(by + kBlock, s.y1);
            const float d = shape.Distance(float(bx + ex) * 0.5f, float(by + ey) * 0.5f);
            if (d - kReach > f * 0.5f) {
                continue;
            }
            const bool inside = d + kReach < -f * 0.5f;
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    // With a feather of 1, a pixel centre half a pixel inside the outline has
                    // coverage 1, on the outline 0.5, and half a pixel outside 0.
                    const float coverage =
                        inside
                            ? 1.0f
                            : Clamp01(0.5f - shape.Distance(float(x) + 0.5f, float(y) + 0.5f) / f);
                    if (coverage > 0.0f) {
                        visit(x, y, coverage);
                    }
                }
            }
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
    const Span s = SpanOf(dest, Width(), Height());
    // Source texels per destination pixel: a picture 100 wide drawn 50 wide steps by 2.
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
            // Texel centres lie at halves, so 0.5 is taken off to make whole numbers fall on
            // texels. Unscaled at a whole-pixel position, pixels are therefore copied without
            // blur.
            const PaintColor t =
                Sample(image, (px - dest.x) * sx - 0.5f, (py - dest.y) * sy - 0.5f);
            Blend(size_t(y) * size_t(Width()) + size_t(x), t, cover * opacity);
        }
    }
}

PaintColor Painter::Sample(const RgbaImage& image, float u, float v) {
    // Weighted in premultiplied space, so transparent texels add no colour at the edges.
    const int u0 = int(std::floor(u)), v0 = int(std::floor(v));
    const float fu = u - float(u0), fv = v - float(v0);
    float r = 0, g = 0, b = 0, a = 0;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            // The four weights add up to 1. Zero weights are skipped, so a point exactly on a
            // texel reads just that one.
            const float w = (i ? fu : 1 - fu) * (j ? fv : 1 - fv);
            if (w <= 0) {
                continue;
            }
            // Beyond the border the outermost texels repeat; callers fade the edge through
            // coverage instead.
            const Rgba8 t = image.At(std::clamp(u0 + i, 0, image.Width() - 1),
                                     std::clamp(v0 + j, 0, image.Height() - 1));
            const float ta = float(t.a) / 255.0f * w;
            r += float(t.r) / 255.0f * ta;
            g += float(t.g) / 255.0f * ta;
            b += float(t.b) / 255.0f * ta;
            a += ta;
        }
    }
    if (a <= 0) {
        return {0, 0, 0, 0};
    }
    // Undoes the weighting by alpha: halfway between opaque red and a transparent texel, r and a
    // are both 0.5, which gives pure red at half alpha.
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
    // The mask holds one float per target pixel, about 3.7 MB at 1280x720. It starts at 0 because
    // pixels outside the shape are not visited.
    std::vector<float> mask(size_t(Width()) * size_t(Height()), 0.0f);
    ForEachCovered(shape, 1.0f, [&](int x, int y, float coverage) {
        const size_t i = size_t(y) * size_t(Width()) + size_t(x);
        // Multiplying by the clip in force narrows it, so a nested clip cannot reveal what an
        // outer one hides: 0.5 within 0.5 gives 0.25. The new mask must be pushed only after this
        // loop, while ClipAt still answers for the outer clips.
        mask[i] = coverage * ClipAt(i);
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
