/*
 * Supplies fonts on demand and the lettering, metal and shadow effects built on the painter.
 * DrawCentredText gets its fonts through FontCache, which opens each weight and size once and
 * keeps ownership, so callers only borrow the pointer. MetalFill just builds a fill, while
 * DrawShadow paints at once and so has to run before the shape that casts the shadow.
 */
#include "art/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace Art {

using namespace Engine;

const Font* FontCache::Get(bool bold, int pixelSize) {
    if (failed_) {
        return nullptr;
    }
    // Sizes below 1 share the entry for size 1.
    auto key = std::make_pair(bold, std::max(pixelSize, 1));
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second.get();
    }
    auto file = files_.find(bold);
    if (file == files_.end()) {
        std::optional<std::filesystem::path> found = FindFontFile(DEFAULT_FONT_FAMILY, bold);
        if (!found) {
            failed_ = true;  // FindFontFile has logged why; once is enough
            return nullptr;
        }
        file = files_.emplace(bold, *found).first;
    }
    std::unique_ptr<Font> font = Font::OpenFile(file->second, key.second);
    if (!font) {
        failed_ = true;  // OpenFile has logged why
        return nullptr;
    }
    return fonts_.emplace(key, std::move(font)).first->second.get();
}

bool FontCache::Available() {
    return Get(false, 16) != nullptr;
}

void DrawCentredText(Painter& painter, FontCache& fonts, std::string_view text, PointF centre,
                     int pixelSize, bool bold, PaintColor color, float maxWidth) {
    const Font* font = fonts.Get(bold, pixelSize);
    if (font == nullptr) {
        return;
    }
    const TextSize size = font->Measure(text);
    if (float(size.width) > maxWidth && size.width > 0) {
        // Assumes width grows in step with size: text 200 wide at 40 pixels with a maxWidth of 100
        // is redrawn at 20. The size stops at 6.
        const int fitted = std::max(6, int(float(pixelSize) * maxWidth / float(size.width)));
        font = fonts.Get(bold, fitted);
        if (font == nullptr) {
            return;
        }
    }
    painter.DrawText(*font, text, centre, color, TextAlign::Centre, TextBaseline::Middle);
}

Fill MetalFill(PointF centre, float radius, PaintColor base) {
    const PointF light{centre.x - radius * 0.35f, centre.y - radius * 0.4f};
    // The far rim lies about 1.53 radii from the light, so the darkest stop falls just inside it.
    return Fill::Radial(light, radius * 1.45f,
                        {{0.0f, base.Shade(0.55f)},
                         {0.35f, base.Shade(0.12f)},
                         {0.75f, base},
                         {1.0f, base.Shade(-0.35f)}});
}

void DrawShadow(Painter& painter, const Shape& shape, float dx, float dy, float softness,
                float opacity) {
    painter.FillShape(shape.Translated(dx, dy), PaintColor{0, 0, 0, 1}, opacity, softness);
}

}  // namespace Art
