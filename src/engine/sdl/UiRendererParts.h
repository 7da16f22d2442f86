#pragma once
// What the renderer's source files share: small conversions and how a canvas's world points
// land in the target's pixels. Not for use outside the renderer.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace RendererParts {

inline SDL_Color ToSdl(const Color& c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

// Whether two runs of `size` bytes (a multiple of 8) are the same: word by word, without a
// call, for the short keys and vertices compared for every piece in every frame.
inline bool SameBytes(const void* a, const void* b, size_t size) {
    const auto* p = static_cast<const unsigned char*>(a);
    const auto* q = static_cast<const unsigned char*>(b);
    std::uint64_t differ = 0;
    for (size_t i = 0; i < size; i += 8) {
        std::uint64_t x = 0, y = 0;
        std::memcpy(&x, p + i, 8);
        std::memcpy(&y, q + i, 8);
        differ |= x ^ y;
    }
    return differ == 0;
}

// The pixels a set of vertices may touch, with a pixel to spare for rounding.
inline PixelRect BoundsOf(const SDL_Vertex* v, size_t count) {
    if (count == 0)
        return {};
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    // Far-off points (a corner projected near the camera plane) are cut before converting.
    constexpr float LIMIT = 1 << 24;
    auto lo = [&](float f) { return int(std::floor(std::clamp(f, -LIMIT, LIMIT))) - 1; };
    auto hi = [&](float f) { return int(std::ceil(std::clamp(f, -LIMIT, LIMIT))) + 1; };
    return {lo(x0), lo(y0), hi(x1), hi(y1)};
}

inline bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

inline float Distance(SDL_FPoint a, SDL_FPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The size the whole of an image's picture is drawn at, for choosing which copy of the picture
// to draw from: an image showing a part of its picture (a uvRect) stretches that part over
// its rectangle, so the whole is drawn the larger. A strip of a single texel drawn long (a
// backdrop's edge carried on around a place) is drawn from the full-size picture like the
// place itself, not from a smaller copy made for it alone.
inline SDL_FPoint WholePictureSize(const UI::Image& image, float width, float height) {
    if (image.type != UI::ImageType::Simple)
        return {width, height};
    const float uw = std::fabs(image.uvRect.width), uh = std::fabs(image.uvRect.height);
    return {uw > 0.0f && uw < 1.0f ? width / uw : width,
            uh > 0.0f && uh < 1.0f ? height / uh : height};
}

inline Vector3 Lerp3(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// A point of an element's rectangle given as fractions of its width and height (0,0 lower
// left), from the world corners in engine order (BL, TL, TR, BR).
inline Vector3 CornerPoint(const std::array<Vector3, 4>& c, float fx, float fy) {
    return Lerp3(Lerp3(c[0], c[3], fx), Lerp3(c[1], c[2], fx), fy);
}

// The style a label's text starts in, before any rich-text tag.
inline TextRunStyle BaseStyleOf(const UI::Text& label) {
    TextRunStyle base;
    base.bold =
        label.fontStyle == UI::FontStyle::Bold || label.fontStyle == UI::FontStyle::BoldAndItalic;
    base.italic =
        label.fontStyle == UI::FontStyle::Italic || label.fontStyle == UI::FontStyle::BoldAndItalic;
    return base;
}

}  // namespace RendererParts

inline bool UiRenderer::Projection::Map(Vector3 world, SDL_FPoint& out) const {
    switch (mode) {
        case Mode::Pixels:
            out = {world.x, targetHeight - world.y};
            return true;
        case Mode::Camera: {
            const Vector3 s = camera.ToScreen(world);
            if (!(s.z > 0.0f))
                return false;
            out = {s.x, targetHeight - s.y};
            return true;
        }
        case Mode::Plane: {
            const Vector3 l = worldToLocal.MultiplyPoint3x4(world);
            out = {(l.x - left) * ppu, (top - l.y) * ppu};
            return true;
        }
    }
    return false;
}

}  // namespace Engine
