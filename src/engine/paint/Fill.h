#pragma once
// What colour a covered pixel takes: a solid colour, a gradient, or a pattern. Patterns return
// transparent between their lines so they can be laid over a ground colour.
//
// The painter asks for a fill's colours a row of pixels at a time (Row), so a pattern can do
// once per row, or once per column, what does not change along it; At gives one pixel and
// agrees with Row.
#include <functional>
#include <memory>
#include <vector>

#include "engine/paint/RgbaImage.h"
#include "engine/paint/Shape.h"

namespace Engine {

struct GradientStop {
    float offset = 0;  // 0 to 1 along the gradient
    PaintColor color;
};

// How a fill other than a solid colour works out its colours (one class per kind, in Fill.cpp).
class FillPattern {
public:
    virtual ~FillPattern() = default;
    // The colours of `count` pixels of one row, at (x + i, y) for i from 0, into out[i];
    // false when every one of them is fully transparent (there is nothing to paint).
    virtual bool Row(float x, float y, int count, PaintColor* out) const = 0;
};

class Fill {
public:
    using ColorFn = std::function<PaintColor(float x, float y)>;

    // A solid colour converts implicitly, so `painter.FillShape(shape, colour)` reads naturally.
    Fill(PaintColor color);  // NOLINT(google-explicit-constructor)

    static Fill Solid(PaintColor color) { return Fill(color); }
    // Colours change along the line from `from` to `to`; beyond its ends the end colours hold.
    static Fill Linear(PointF from, PointF to, std::vector<GradientStop> stops);
    // Colours change with the distance from `centre`, reaching the last stop at `radius`.
    static Fill Radial(PointF centre, float radius, std::vector<GradientStop> stops);
    // Straight stripes of `color`, `width` wide and `period` apart, at `angle` radians from
    // the horizontal; transparent between them.
    static Fill Stripes(float angle, float period, float width, PaintColor color);
    // A guilloche-like family of wavy lines, as on bank notes: horizontal sine lines `spacing`
    // apart, each shifted in phase by `phaseStep` against the one above, lines `lineWidth`
    // wide. Two families with different phase steps cross into the familiar braided look.
    static Fill Waves(float spacing, float amplitude, float wavelength, float lineWidth,
                      float phaseStep, PaintColor color);
    static Fill Custom(ColorFn fn);

    PaintColor At(float x, float y) const;
    // See FillPattern::Row; a solid colour fills the row with itself.
    bool Row(float x, float y, int count, PaintColor* out) const;
    bool IsSolid() const { return !pattern_; }

private:
    explicit Fill(std::shared_ptr<const FillPattern> pattern);
    PaintColor solid_;
    std::shared_ptr<const FillPattern> pattern_;
};

// The colour at position t (0 to 1) of a list of stops sorted by offset.
PaintColor SampleGradient(const std::vector<GradientStop>& stops, float t);

}  // namespace Engine
