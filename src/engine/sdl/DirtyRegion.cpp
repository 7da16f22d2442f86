/*
 * Keeps a short list of rectangles that do not touch: Add cuts each new one to the bounds,
 * MergeInto absorbs those it meets, and Add then joins pairs until the list fits. Reset has to
 * come first, since the default bounds are empty and would cut everything away.
 */
#include "engine/sdl/DirtyRegion.h"

#include <algorithm>
#include <limits>

namespace Engine {

PixelRect PixelRect::Union(const PixelRect& o) const {
    // An empty side must not lend its corners: {0,0,0,0} with {5,5,9,9} would otherwise stretch to
    // the origin.
    if (Empty())
        return o;
    if (o.Empty())
        return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::Intersection(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void DirtyRegion::Reset(int width, int height) {
    bounds_ = {0, 0, std::max(0, width), std::max(0, height)};
    rects_.clear();
}

void DirtyRegion::MergeInto(PixelRect rect) {
    // A merged rectangle can reach others it did not touch before, so go round until none
    // touches it.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects_.size(); ++i) {
            if (rects_[i].Touches(rect)) {
                rect = rect.Union(rects_[i]);
                rects_.erase(rects_.begin() + std::ptrdiff_t(i));
                merged = true;
                break;
            }
        }
    }
    rects_.push_back(rect);
}

void DirtyRegion::Add(PixelRect rect) {
    rect = rect.Intersection(bounds_);
    if (rect.Empty())
        return;
    MergeInto(rect);
    while (rects_.size() > size_t(MAX_RECTS)) {
        size_t bestA = 0, bestB = 1;
        std::int64_t bestWaste = std::numeric_limits<std::int64_t>::max();
        for (size_t a = 0; a < rects_.size(); ++a) {
            for (size_t b = a + 1; b < rects_.size(); ++b) {
                // Pixels in the union that neither holds: {0,0,2,2} and {4,0,6,2} give 12 - 4 - 4
                // = 4.
                const std::int64_t waste =
                    rects_[a].Union(rects_[b]).Area() - rects_[a].Area() - rects_[b].Area();
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const PixelRect joined = rects_[bestA].Union(rects_[bestB]);
        // bestB is the larger index, so erasing it first leaves bestA valid.
        rects_.erase(rects_.begin() + std::ptrdiff_t(bestB));
        rects_.erase(rects_.begin() + std::ptrdiff_t(bestA));
        // The joined rectangle may now reach others; each round shortens the list by at least one.
        MergeInto(joined);
    }
}

std::int64_t DirtyRegion::Area() const {
    std::int64_t area = 0;
    for (const PixelRect& r : rects_) area += r.Area();
    return area;
}

}  // namespace Engine
