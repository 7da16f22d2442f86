#include "engine/sdl/Occlusion.h"

#include <algorithm>

namespace Engine {

PixelRect LargestOpaqueRect(const RgbaImage& image) {
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0)
        return {};
    OpaqueRectScan scan(w);
    for (int y = 0; y < h; ++y) scan.Row(&image.Pixels()[size_t(y) * size_t(w) * 4]);
    return scan.Best();
}

OpaqueRectScan::OpaqueRectScan(int width) : width_(std::max(0, width)) {
    height_.assign(size_t(width_) + 1, 0);
    stack_.reserve(size_t(width_) + 1);
}

void OpaqueRectScan::Row(const uint8_t* row) {
    // Row by row, the height of the opaque column above each pixel; the largest rectangle
    // standing on each row is found with a stack of rising heights (each column pushed and
    // popped once), so the whole picture costs one pass.
    const int w = width_, y = y_++;
    for (int x = 0; x < w; ++x)
        height_[size_t(x)] = row[x * 4 + 3] == 255 ? height_[size_t(x)] + 1 : 0;
    stack_.clear();
    for (int x = 0; x <= w; ++x) {
        while (!stack_.empty() && height_[size_t(stack_.back())] >= height_[size_t(x)]) {
            const int top = height_[size_t(stack_.back())];
            stack_.pop_back();
            const int left = stack_.empty() ? 0 : stack_.back() + 1;
            const std::int64_t area = std::int64_t(top) * (x - left);
            if (area > bestArea_) {
                bestArea_ = area;
                best_ = {left, y + 1 - top, x, y + 1};
            }
        }
        stack_.push_back(x);
    }
}

void OcclusionGrid::Reset(const PixelRect& area) {
    area_ = area;
    columns_ = area.Empty() ? 0 : (area.x1 - area.x0 + TILE - 1) / TILE;
    lines_ = area.Empty() ? 0 : (area.y1 - area.y0 + TILE - 1) / TILE;
    words_ = (columns_ + 63) / 64;
    rows_.assign(size_t(lines_) * size_t(words_), 0);
}

bool OcclusionGrid::TileSpan(int lo, int hi, int origin, int count, int& first, int& last) const {
    if (hi <= lo || count == 0)
        return false;
    first = std::max(0, (lo - origin) / TILE);
    last = std::min(count - 1, (hi - 1 - origin) / TILE);
    return first <= last;
}

void OcclusionGrid::Cover(const PixelRect& opaque) {
    const PixelRect o = opaque.Intersection(area_);
    if (o.Empty())
        return;
    // A tile (cut to the area) counts only when the opaque rectangle holds all of it.
    auto inside = [](int o0, int o1, int origin, int end, int count, int& first, int& last) {
        first = (o0 - origin + TILE - 1) / TILE;
        if (o0 <= origin)
            first = 0;
        last = (o1 - origin) / TILE - 1;
        if (o1 >= end)
            last = count - 1;
        return first <= last;
    };
    int tx0, tx1, ty0, ty1;
    if (!inside(o.x0, o.x1, area_.x0, area_.x1, columns_, tx0, tx1) ||
        !inside(o.y0, o.y1, area_.y0, area_.y1, lines_, ty0, ty1))
        return;
    for (int ty = ty0; ty <= ty1; ++ty) {
        Word* row = &rows_[size_t(ty) * size_t(words_)];
        for (int word = tx0 / 64; word <= tx1 / 64; ++word) {
            const int lo = std::max(tx0, word * 64) - word * 64;
            const int hi = std::min(tx1, word * 64 + 63) - word * 64;
            const Word bits =
                (hi == 63 ? ~Word(0) : ((Word(1) << (hi + 1)) - 1)) & ~((Word(1) << lo) - 1);
            row[word] |= bits;
        }
    }
}

void OcclusionGrid::Uncovered(const PixelRect& rect, std::vector<PixelRect>& out) const {
    out.clear();
    const PixelRect r = rect.Intersection(area_);
    if (r.Empty())
        return;
    int tx0, tx1, ty0, ty1;
    if (!TileSpan(r.x0, r.x1, area_.x0, columns_, tx0, tx1) ||
        !TileSpan(r.y0, r.y1, area_.y0, lines_, ty0, ty1))
        return;
    // Runs of uncovered tiles row by row; a run with the same columns as a rectangle ending
    // at the row above makes that rectangle taller. The rectangles never overlap: a unit is
    // drawn through each of them, and a pixel blended twice would come out darker.
    std::vector<size_t>& open = open_;
    std::vector<size_t>& next = next_;
    open.clear();
    for (int ty = ty0; ty <= ty1; ++ty) {
        const int y0 = std::max(r.y0, area_.y0 + ty * TILE);
        const int y1 = std::min(r.y1, area_.y0 + (ty + 1) * TILE);
        next.clear();
        for (int tx = tx0; tx <= tx1;) {
            if (IsCovered(tx, ty)) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end + 1 <= tx1 && !IsCovered(end + 1, ty)) ++end;
            const int x0 = std::max(r.x0, area_.x0 + tx * TILE);
            const int x1 = std::min(r.x1, area_.x0 + (end + 1) * TILE);
            auto above = std::find_if(open.begin(), open.end(),
                                      [&](size_t k) { return out[k].x0 == x0 && out[k].x1 == x1; });
            if (above != open.end()) {
                out[*above].y1 = y1;
                next.push_back(*above);
            } else {
                next.push_back(out.size());
                out.push_back({x0, y0, x1, y1});
            }
            tx = end + 1;
        }
        open.swap(next);
    }
    // Many small pieces cost more in drawing calls than they save: then the whole of it.
    if (out.size() > size_t(MAX_PARTS)) {
        PixelRect all;
        for (const PixelRect& p : out) all = all.Union(p);
        out.assign(1, all);
    }
}

}  // namespace Engine
