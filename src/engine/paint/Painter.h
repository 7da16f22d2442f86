#pragma once
// A small software painter over an RgbaImage: anti-aliased shapes filled with colours,
// gradients or patterns, pictures, text, and clipping, all composited "source over" in
// straight alpha. Everything the game shows is drawn with it once and then cached.
#include <string_view>
#include <vector>

#include "engine/paint/Fill.h"
#include "engine/paint/Font.h"
#include "engine/paint/RgbaImage.h"
#include "engine/paint/Shape.h"

namespace Engine {

enum class TextAlign { Left, Centre, Right };
// Where the anchor's y lies: the top of the line box, the middle of the capitals and digits
// (visual centre of a number), or the baseline.
enum class TextBaseline { Top, Middle, Baseline };

class Painter {
public:
    explicit Painter(RgbaImage& target);

    int Width() const { return target_.Width(); }
    int Height() const { return target_.Height(); }

    // Sets every pixel (clip ignored), no blending.
    void Clear(PaintColor color);

    // `feather` is the width in pixels over which the edge fades out: 1 is a crisp
    // anti-aliased edge, larger values give soft glows and shadows.
    void FillShape(const Shape& shape, const Fill& fill, float opacity = 1.0f,
                   float feather = 1.0f);
    // Convenience forms of FillShape.
    void FillRect(RectF rect, const Fill& fill) { FillShape(Shape::Rect(rect), fill); }
    void FillRoundedRect(RectF rect, float radius, const Fill& fill) {
        FillShape(Shape::RoundedRect(rect, radius), fill);
    }
    // A stroke `width` wide lying inside the rectangle's edge.
    void StrokeRoundedRect(RectF rect, float radius, float width, const Fill& fill);
    void FillCircle(PointF centre, float radius, const Fill& fill) {
        FillShape(Shape::Circle(centre, radius), fill);
    }
    void StrokeCircle(PointF centre, float radius, float width, const Fill& fill) {
        FillShape(Shape::Ring(centre, radius - width * 0.5f, radius + width * 0.5f), fill);
    }
    void FillPolygon(std::vector<PointF> points, const Fill& fill) {
        FillShape(Shape::Polygon(std::move(points)), fill);
    }
    void DrawLine(PointF from, PointF to, float width, const Fill& fill) {
        FillShape(Shape::Line(from, to, width), fill);
    }

    // Draws `image` scaled into `dest` with bilinear filtering.
    void DrawImage(const RgbaImage& image, RectF dest, float opacity = 1.0f);

    // Draws `image` with its centre at `centre`, scaled by `scale` and turned by `angle`
    // radians (clockwise on screen), bilinear filtered.
    void DrawImageTransformed(const RgbaImage& image, PointF centre, float scale, float angle,
                              float opacity = 1.0f);

    // One line of text; x is the left edge, centre or right edge per `align`.
    void DrawText(const Font& font, std::string_view utf8, PointF anchor, PaintColor color,
                  TextAlign align = TextAlign::Left, TextBaseline baseline = TextBaseline::Top);

    // Later drawing only lands inside `shape` (and inside every clip pushed before it).
    void PushClip(const Shape& shape);
    void PopClip();

private:
    // DrawImage at the picture's own size with its top left corner on a pixel corner.
    void DrawImageAligned(const RgbaImage& image, int left, int top, float opacity);
    // Bilinear sample at texel coordinates (u, v), premultiplied-correct, straight result.
    static PaintColor Sample(const RgbaImage& image, float u, float v);
    // Calls visit(y, x0, x1, coverage) for every run [x0, x1) of pixels of row y that the
    // shape covers at all, coverage[i] being the coverage of pixel x0 + i.
    template <typename Visit>
    void ForEachRun(const Shape& shape, float feather, Visit&& visit) const;
    void Blend(size_t index, PaintColor color, float coverage);
    float ClipAt(size_t index) const { return clips_.empty() ? 1.0f : clips_.back()[index]; }

    RgbaImage& target_;
    // Per-pixel coverage of the current clip, the intersection of all pushed shapes.
    std::vector<std::vector<float>> clips_;
};

}  // namespace Engine
