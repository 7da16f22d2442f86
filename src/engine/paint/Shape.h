#pragma once
// Shapes for the software painter, described by signed distance: negative inside, positive
// outside, in pixels. Coverage for anti-aliasing is read straight off the distance (a pixel
// whose centre lies half a pixel inside is fully covered), which gives smooth edges on curves
// and slants without supersampling, and makes strokes, insets, unions and cut-outs one line each.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

struct PointF {
    float x = 0, y = 0;
};

// The length of (dx, dy): summed in double, where the squares of floats can neither overflow
// nor lose precision, and rounded once; as exact as std::hypot, without a call into the maths
// library for every pixel of a round shape or gradient.
inline float Length(float dx, float dy) {
    const double x = dx, y = dy;
    return float(std::sqrt(x * x + y * y));
}

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;

    float Right() const { return x + w; }
    float Bottom() const { return y + h; }
    PointF Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    RectF Inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

class Shape {
public:
    using DistanceFn = std::function<float(float x, float y)>;

    // Empty shape: covers nothing.
    Shape();
    Shape(RectF bounds, DistanceFn distance);

    static Shape Rect(RectF rect);
    // Corners rounded with `radius` (clamped to half the shorter side).
    static Shape RoundedRect(RectF rect, float radius);
    static Shape Circle(PointF centre, float radius);
    // The band between two radii.
    static Shape Ring(PointF centre, float innerRadius, float outerRadius);
    static Shape Ellipse(PointF centre, float radiusX, float radiusY);
    // Any simple or self-touching polygon (even-odd rule), points in either winding.
    static Shape Polygon(std::vector<PointF> points);
    // A segment of the given width with round caps.
    static Shape Line(PointF from, PointF to, float width);
    // Connected segments of the given width with round joins and caps.
    static Shape Polyline(std::vector<PointF> points, float width);
    // A regular star with `points` tips, tip radius `outer` and notch radius `inner`,
    // the first tip pointing up.
    static Shape Star(PointF centre, int points, float outer, float inner);
    // A pie wedge of a circle between two angles (radians, 0 = right, growing clockwise as
    // y grows downwards).
    static Shape Sector(PointF centre, float radius, float fromAngle, float toAngle);

    float Distance(float x, float y) const { return distance_ ? distance_(x, y) : 1e9f; }
    // Pixels beyond these bounds are never covered.
    RectF Bounds() const { return bounds_; }

    // The outline of this shape as a band `width` wide centred on its edge.
    Shape Outline(float width) const;
    // Grown (d > 0) or shrunk (d < 0) by d pixels.
    Shape Grown(float d) const;
    // Turned by `angle` radians about `pivot`.
    Shape Rotated(float angle, PointF pivot) const;
    Shape Translated(float dx, float dy) const;
    // Scaled by `factor` about `pivot` (distances scale with it).
    Shape Scaled(float factor, PointF pivot) const;
    Shape Union(const Shape& other) const;
    Shape Intersect(const Shape& other) const;
    // This shape with `other` cut out of it.
    Shape Subtract(const Shape& other) const;

private:
    RectF bounds_;
    DistanceFn distance_;
};

}  // namespace Engine
