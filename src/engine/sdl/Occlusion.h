#pragma once
// What a picture drawn later hides of the pictures below it.
//
// A software renderer blends every pixel of every picture, also where a later opaque picture
// covers it again: a pile of a thousand notes costs a thousand notes' worth of blending though
// little of most of them shows. Drawing back to front, but deciding front to back, each
// picture need only be drawn where nothing opaque lies on top of it; the picture on screen is
// the same, because an opaque pixel replaces whatever was below it.
//
// The covered part of the picture is kept in tiles of TILE x TILE pixels: a tile counts as
// covered once it lies wholly inside one opaque area drawn above. That errs on the side of
// drawing, never of leaving out.
#include <cstdint>
#include <vector>

#include "engine/paint/RgbaImage.h"
#include "engine/sdl/DirtyRegion.h"

namespace Engine {

// The largest axis-aligned rectangle of fully opaque pixels (alpha 255) of the picture, in its
// pixels; empty when it has none.
PixelRect LargestOpaqueRect(const RgbaImage& image);

// The same rectangle found row by row, for a picture that is never held whole (one unpacked
// and uploaded a band at a time): give it every row top to bottom, then take Best().
class OpaqueRectScan {
public:
    explicit OpaqueRectScan(int width);
    // The next row, `width` RGBA pixels.
    void Row(const uint8_t* rgba);
    const PixelRect& Best() const { return best_; }

private:
    int width_;
    int y_ = 0;
    std::vector<int> height_;  // of the opaque column above each pixel, a zero at the end
    std::vector<int> stack_;
    std::int64_t bestArea_ = 0;
    PixelRect best_;
};

class OcclusionGrid {
public:
    static constexpr int TILE = 8;
    // More rectangles than this out of Uncovered are given as the one around them all.
    static constexpr int MAX_PARTS = 6;

    // Nothing covered yet within `area` (the pixels being drawn).
    void Reset(const PixelRect& area);
    // Marks the tiles lying wholly inside `opaque` (and inside the area) as covered.
    void Cover(const PixelRect& opaque);
    // The part of `rect` (cut to the area) not known to be covered, as a few rectangles that
    // together hold every such pixel; none when it is all covered.
    void Uncovered(const PixelRect& rect, std::vector<PixelRect>& out) const;

private:
    using Word = std::uint64_t;
    // Tile columns and rows of the area touched by the pixels [lo, hi) along one axis.
    bool TileSpan(int lo, int hi, int origin, int count, int& first, int& last) const;
    bool IsCovered(int tx, int ty) const {
        return (rows_[size_t(ty) * size_t(words_) + size_t(tx / 64)] >> (tx % 64)) & 1u;
    }

    PixelRect area_;
    int columns_ = 0, lines_ = 0, words_ = 0;
    std::vector<Word> rows_;                   // `words_` words per tile row, bit set: covered
    mutable std::vector<size_t> open_, next_;  // scratch of Uncovered
};

}  // namespace Engine
