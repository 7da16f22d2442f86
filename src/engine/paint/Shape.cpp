/*
 * Builds signed-distance functions for two-dimensional shapes and derives new shapes from existing
 * ones. Each basic shape pairs a closure that gives the distance at a point with a bounding
 * rectangle grown by one pixel, which leaves room for the fading edge. Stars and sectors are
 * reduced to polygons, and lines to polylines. The modifiers leave their source untouched: they
 * copy its distance function into a new closure that changes the query point or the result, so
 * chained modifiers become nested calls for every point asked. A missing distance function stands
 * for the empty shape and reads as 1e9, far outside.
 */
#include "engine/paint/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

RectF BoundsOf(const std::vector<PointF>& points, float margin) {
    if (points.empty()) {
        return {};
    }
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const PointF& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The margin is added on both sides: x from 2 to 10 with margin 1 gives x = 1 and w = 10.
    return {minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin};
}

RectF Grow(RectF r, float d) {
    return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d};
}

RectF UnionOf(RectF a, RectF b) {
    // A rectangle without area counts as nothing, so uniting with the empty shape does not stretch
    // the bounds to the origin.
    if (a.w <= 0 || a.h <= 0) {
        return b;
    }
    if (b.w <= 0 || b.h <= 0) {
        return a;
    }
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.Right(), b.Right()), y1 = std::max(a.Bottom(), b.Bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

RectF IntersectionOf(RectF a, RectF b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
    // Rectangles that do not meet get size 0 instead of a negative one: spans 0..4 and 6..9 give
    // x0 = 6, x1 = 4 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float SegmentDistance(float px, float py, PointF a, PointF b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // t is where the point projects onto the segment, 0 at a and 1 at b. A segment of no length
    // keeps t = 0 and so measures the distance to a single point. The clamp below makes points
    // past an end measure to that end, which produces round caps.
    float t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

Shape::Shape() = default;

Shape::Shape(RectF bounds, DistanceFn distance) : bounds_(bounds), distance_(std::move(distance)) {}

Shape Shape::Rect(RectF rect) {
    return RoundedRect(rect, 0.0f);
}

Shape Shape::RoundedRect(RectF rect, float radius) {
    // A 10 x 4 rectangle asked for radius 5 gets 2, leaving hx = 3 and hy = 0: a bar with
    // semicircular ends.
    const float r = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
    const PointF c = rect.Centre();
    const float hx = rect.w * 0.5f - r, hy = rect.h * 0.5f - r;
    return Shape(Grow(rect, 1.0f), [c, hx, hy, r](float x, float y) {
        // Taking absolute offsets from the centre folds all four corners into one. Outside the
        // inner rectangle the positive parts give the distance; inside it the larger negative part
        // does; r then moves the edge outwards. For the 10 x 4 bar, a point 6 right of the centre
        // has qx = 3 and qy = 0, so 3 - 2 = 1 pixel outside.
        const float qx = std::abs(x - c.x) - hx, qy = std::abs(y - c.y) - hy;
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    });
}

Shape Shape::Circle(PointF centre, float radius) {
    return Shape({centre.x - radius - 1, centre.y - radius - 1, 2 * radius + 2, 2 * radius + 2},
                 [centre, radius](float x, float y) {
                     return Length(x - centre.x, y - centre.y) - radius;
                 });
}

Shape Shape::Ring(PointF centre, float innerRadius, float outerRadius) {
    // The band is a circle of radius mid thickened by half on each side: radii 8 and 12 give 10
    // and 2, so a point 11 from the centre reads |11 - 10| - 2 = -1.
    const float mid = (innerRadius + outerRadius) * 0.5f;
    const float half = (outerRadius - innerRadius) * 0.5f;
    return Shape({centre.x - outerRadius - 1, centre.y - outerRadius - 1, 2 * outerRadius + 2,
                  2 * outerRadius + 2},
                 [centre, mid, half](float x, float y) {
                     return std::abs(Length(x - centre.x, y - centre.y) - mid) - half;
                 });
}

Shape Shape::Ellipse(PointF centre, float radiusX, float radiusY) {
    // The implicit function scaled by its gradient: close to the true distance near the
    // edge, which is all the coverage needs.
    return Shape({centre.x - radiusX - 1, centre.y - radiusY - 1, 2 * radiusX + 2, 2 * radiusY + 2},
                 [centre, radiusX, radiusY](float x, float y) {
                     const float nx = (x - centre.x) / radiusX, ny = (y - centre.y) / radiusY;
                     // k is 1 on the edge, below 1 inside. With radii 10 and 5, a point 12 to the
                     // right has k = 1.2 and g = 0.1, giving 0.2 / 0.1 = 2 pixels.
                     const float k = std::sqrt(nx * nx + ny * ny);
                     // At the centre the gradient would be 0 / 0; the nearest edge lies along the
                     // shorter radius.
                     if (k < 1e-6f) {
                         return -std::min(radiusX, radiusY);
                     }
                     const float gx = nx / radiusX, gy = ny / radiusY;
                     const float g = std::sqrt(gx * gx + gy * gy) / k;
                     return (k - 1.0f) / std::max(g, 1e-6f);
                 });
}

Shape Shape::Polygon(std::vector<PointF> points) {
    if (points.size() < 3) {
        return {};
    }
    const RectF bounds = BoundsOf(points, 1.0f);
    // Copies of the distance function, which every modifier makes, share this one constant list
    // instead of duplicating the points. The bounds must be taken before the move.
    auto pts = std::make_shared<const std::vector<PointF>>(std::move(points));
    return Shape(bounds, [pts](float x, float y) {
        const std::vector<PointF>& p = *pts;
        float best = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included.
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            best = std::min(best, SegmentDistance(x, y, p[j], p[i]));
            // Counts edges crossed by a ray to the right; an odd count means inside. The one-sided
            // comparison counts a vertex shared by two edges consistently and skips horizontal
            // edges, so the division never sees a zero height.
            if ((p[i].y > y) != (p[j].y > y) &&
                x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    });
}

Shape Shape::Line(PointF from, PointF to, float width) {
    return Polyline({from, to}, width);
}

Shape Shape::Polyline(std::vector<PointF> points, float width) {
    if (points.empty()) {
        return {};
    }
    // The loop below needs a pair of points; doubling a lone one gives a round dot.
    if (points.size() == 1) {
        points.push_back(points[0]);
    }
    const float half = width * 0.5f;
    const RectF bounds = BoundsOf(points, half + 1.0f);
    auto pts = std::make_shared<const std::vector<PointF>>(std::move(points));
    return Shape(bounds, [pts, half](float x, float y) {
        const std::vector<PointF>& p = *pts;
        float best = 1e9f;
        for (size_t i = 1; i < p.size(); ++i) {
            best = std::min(best, SegmentDistance(x, y, p[i - 1], p[i]));
        }
        return best - half;
    });
}

Shape Shape::Star(PointF centre, int points, float outer, float inner) {
    std::vector<PointF> pts;
    // Two tips make four vertices, enough for Polygon, which returns an empty shape below three.
    const int n = std::max(points, 2);
    for (int i = 0; i < 2 * n; ++i) {
        // Starts at -90 degrees, which is up because y grows downwards, and alternates tip and
        // notch: five tips put a vertex every 36 degrees.
        const float angle =
            -std::numbers::pi_v<float> / 2 + float(i) * std::numbers::pi_v<float> / float(n);
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return Polygon(std::move(pts));
}

Shape Shape::Sector(PointF centre, float radius, float fromAngle, float toAngle) {
    std::vector<PointF> pts{centre};
    // Roughly one chord per 4 pixels of arc: a quarter circle of radius 100 gets 39. The loop
    // includes both end angles, and the centre as first point closes the wedge.
    const int steps = std::max(4, int(std::abs(toAngle - fromAngle) * radius / 4.0f));
    for (int i = 0; i <= steps; ++i) {
        const float a = fromAngle + (toAngle - fromAngle) * float(i) / float(steps);
        pts.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return Polygon(std::move(pts));
}

Shape Shape::Outline(float width) const {
    const float half = width * 0.5f;
    DistanceFn d = distance_;
    return Shape(Grow(bounds_, half),
                 [d, half](float x, float y) { return d ? std::abs(d(x, y)) - half : 1e9f; });
}

Shape Shape::Grown(float amount) const {
    DistanceFn d = distance_;
    // Shrinking keeps the old bounds, which still enclose the smaller shape.
    return Shape(Grow(bounds_, std::max(amount, 0.0f)),
                 [d, amount](float x, float y) { return d ? d(x, y) - amount : 1e9f; });
}

Shape Shape::Rotated(float angle, PointF pivot) const {
    const float c = std::cos(angle), s = std::sin(angle);
    // Bounds: the rotated corners of the old bounds.
    std::vector<PointF> corners;
    const RectF b = bounds_;
    for (PointF p : {PointF{b.x, b.y}, PointF{b.Right(), b.y}, PointF{b.x, b.Bottom()},
                     PointF{b.Right(), b.Bottom()}}) {
        const float dx = p.x - pivot.x, dy = p.y - pivot.y;
        corners.push_back({pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c});
    }
    DistanceFn d = distance_;
    // The corners turn forwards while each query point turns backwards into the unrotated shape.
    // Turning preserves lengths, so the distance needs no correction, and the old bounds already
    // carry their margin.
    return Shape(BoundsOf(corners, 0.0f), [d, c, s, pivot](float x, float y) {
        const float dx = x - pivot.x, dy = y - pivot.y;
        return d ? d(pivot.x + dx * c + dy * s, pivot.y - dx * s + dy * c) : 1e9f;
    });
}

Shape Shape::Translated(float dx, float dy) const {
    DistanceFn d = distance_;
    return Shape({bounds_.x + dx, bounds_.y + dy, bounds_.w, bounds_.h},
                 [d, dx, dy](float x, float y) { return d ? d(x - dx, y - dy) : 1e9f; });
}

Shape Shape::Scaled(float factor, PointF pivot) const {
    // Keeps a zero or negative factor from dividing by zero or mirroring the shape.
    const float f = std::max(factor, 1e-6f);
    DistanceFn d = distance_;
    const RectF b = bounds_;
    return Shape({pivot.x + (b.x - pivot.x) * f, pivot.y + (b.y - pivot.y) * f, b.w * f, b.h * f},
                 [d, f, pivot](float x, float y) {
                     // Multiplying by f turns the distance back into pixels of the scaled shape,
                     // so its edge keeps the same softness. A circle of radius 5 doubled about its
                     // centre, asked 12 away, looks up 6, finds 1 and returns 2.
                     return d ? d(pivot.x + (x - pivot.x) / f, pivot.y + (y - pivot.y) / f) * f
                              : 1e9f;
                 });
}

Shape Shape::Union(const Shape& other) const {
    DistanceFn a = distance_, b = other.distance_;
    return Shape(UnionOf(bounds_, other.bounds_), [a, b](float x, float y) {
        return std::min(a ? a(x, y) : 1e9f, b ? b(x, y) : 1e9f);
    });
}

Shape Shape::Intersect(const Shape& other) const {
    DistanceFn a = distance_, b = other.distance_;
    return Shape(IntersectionOf(bounds_, other.bounds_), [a, b](float x, float y) {
        // A point is inside only where both distances are negative, so intersecting with the empty
        // shape covers nothing.
        return std::max(a ? a(x, y) : 1e9f, b ? b(x, y) : 1e9f);
    });
}

Shape Shape::Subtract(const Shape& other) const {
    DistanceFn a = distance_, b = other.distance_;
    // Cutting only removes area, so the bounds stay valid. Negating the other distance turns that
    // shape inside out; an empty one gives -1e9 and leaves this shape unchanged.
    return Shape(bounds_, [a, b](float x, float y) {
        return std::max(a ? a(x, y) : 1e9f, b ? -b(x, y) : -1e9f);
    });
}

}  // namespace Engine
