#pragma once
// The part of a picture that must be drawn again: a few pixel rectangles.
//
// Rectangles that overlap or touch are merged as they come, and when more than MAX_RECTS are
// left the two whose union wastes the least area are merged, so drawing the region stays a few
// passes over the draw list however many small changes a frame brings.
#include <cstdint>
#include <vector>

namespace Engine {

// Pixels x0 <= x < x1, y0 <= y < y1 (y down, as in the picture).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t Area() const { return Empty() ? 0 : std::int64_t(x1 - x0) * (y1 - y0); }
    bool Intersects(const PixelRect& o) const {
        return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    // True when the two share pixels or an edge.
    bool Touches(const PixelRect& o) const {
        return !Empty() && !o.Empty() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
    }
    PixelRect Union(const PixelRect& o) const;
    PixelRect Intersection(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

class DirtyRegion {
public:
    static constexpr int MAX_RECTS = 8;

    // An empty region inside a picture of width x height pixels.
    void Reset(int width, int height);
    // Adds the rectangle, cut to the picture.
    void Add(PixelRect rect);
    bool Empty() const { return rects_.empty(); }
    const std::vector<PixelRect>& Rects() const { return rects_; }
    // Pixels covered (the rectangles never overlap).
    std::int64_t Area() const;

private:
    void MergeInto(PixelRect rect);

    PixelRect bounds_;
    std::vector<PixelRect> rects_;
};

}  // namespace Engine
