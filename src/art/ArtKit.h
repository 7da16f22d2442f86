#pragma once
// Shared tools of the art drawings: the fonts they write with, a repeatable scatter of
// details and a few drawing helpers (metal shading, soft shadows, text that fits a width)
// used by several pictures.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/paint/Font.h"
#include "engine/paint/Painter.h"

namespace Art {

// A fixed little generator so that scattered details (confetti, leaves, glows) land in
// the same places on every run.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state_(seed) {}
    float Next() {  // [0, 1)
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) / float(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

// Opens DejaVu Sans (regular and bold) at the sizes asked for and keeps them open. When the
// font is not installed the error is logged once and Get returns null: pictures are then
// drawn without their lettering rather than not at all.
class FontCache {
public:
    const Engine::Font* Get(bool bold, int pixelSize);
    bool Available();

private:
    std::map<std::pair<bool, int>, std::unique_ptr<Engine::Font>> fonts_;
    // The font files, looked up once (a fontconfig look-up costs tens of milliseconds).
    std::map<bool, std::filesystem::path> files_;
    bool failed_ = false;
};

// Draws text centred on `centre` (horizontally, and vertically on the digits' middle), at the
// largest size not above `pixelSize` that fits within `maxWidth`. Does nothing without a font.
void DrawCentredText(Engine::Painter& painter, FontCache& fonts, std::string_view text,
                     Engine::PointF centre, int pixelSize, bool bold, Engine::PaintColor color,
                     float maxWidth = 1e9f);

// Lit from the upper left: a radial gradient over a disc or shape of metal of `base` colour.
Engine::Fill MetalFill(Engine::PointF centre, float radius, Engine::PaintColor base);

// A soft shadow of the shape, offset and blurred by `softness` pixels.
void DrawShadow(Engine::Painter& painter, const Engine::Shape& shape, float dx, float dy,
                float softness, float opacity);

}  // namespace Art
