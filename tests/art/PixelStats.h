#pragma once
// Colour measurements over regions of a picture, for checking drawings by what they look like
// (colour family, ink, transparency) rather than against stored pictures.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/paint/RgbaImage.h"

namespace ArtTest {

struct MeanColor {
    double r = 0, g = 0, b = 0;  // 0..1, weighted by alpha
    double coverage = 0;         // share of the region's pixels that are opaque

    double Hue() const {  // degrees, 0..360
        const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
        if (mx - mn < 1e-9) {
            return 0;
        }
        double h;
        if (mx == r) {
            h = std::fmod((g - b) / (mx - mn), 6.0);
        } else if (mx == g) {
            h = (b - r) / (mx - mn) + 2;
        } else {
            h = (r - g) / (mx - mn) + 4;
        }
        h *= 60;
        return h < 0 ? h + 360 : h;
    }
    double Saturation() const {
        const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
        return mx <= 0 ? 0 : (mx - mn) / mx;
    }
    double DistanceTo(const MeanColor& o) const {
        return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
    }
};

// Mean colour of the pixels (x, y) for which `inside` is true.
inline MeanColor Mean(const Engine::RgbaImage& image, const std::function<bool(int, int)>& inside) {
    MeanColor m;
    double weight = 0;
    int count = 0, opaque = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (!inside(x, y)) {
                continue;
            }
            const Engine::Rgba8 p = image.At(x, y);
            const double a = p.a / 255.0;
            m.r += p.r / 255.0 * a;
            m.g += p.g / 255.0 * a;
            m.b += p.b / 255.0 * a;
            weight += a;
            ++count;
            opaque += p.a == 255 ? 1 : 0;
        }
    }
    if (weight > 0) {
        m.r /= weight;
        m.g /= weight;
        m.b /= weight;
    }
    m.coverage = count > 0 ? double(opaque) / count : 0;
    return m;
}

inline MeanColor MeanInRect(const Engine::RgbaImage& image, double x0, double y0, double x1,
                            double y1) {
    const double w = image.Width(), h = image.Height();
    return Mean(image, [&](int x, int y) {
        return x >= x0 * w && x < x1 * w && y >= y0 * h && y < y1 * h;
    });
}

// A disc or ring given in fractions of the picture's width around its centre.
inline MeanColor MeanInRing(const Engine::RgbaImage& image, double inner, double outer) {
    const double c = image.Width() / 2.0;
    return Mean(image, [&](int x, int y) {
        const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / image.Width();
        return d >= inner && d < outer;
    });
}

inline double Luminance(Engine::Rgba8 p) {
    return (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) / 255.0;
}

// "Ink": pixels in the region much darker than the region's typical (median) brightness.
// Returns the mask over the region, row by row.
inline std::vector<bool> InkMask(const Engine::RgbaImage& image, double x0, double y0, double x1,
                                 double y1) {
    const int ax = int(x0 * image.Width()), ay = int(y0 * image.Height());
    const int bx = int(x1 * image.Width()), by = int(y1 * image.Height());
    std::vector<double> lum;
    for (int y = ay; y < by; ++y) {
        for (int x = ax; x < bx; ++x) {
            lum.push_back(Luminance(image.At(x, y)));
        }
    }
    std::vector<double> sorted = lum;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::vector<bool> mask;
    for (double l : lum) {
        mask.push_back(l < median * 0.6);
    }
    return mask;
}

inline double Share(const std::vector<bool>& mask) {
    return mask.empty() ? 0 : double(std::count(mask.begin(), mask.end(), true)) / mask.size();
}

inline double DifferentShare(const std::vector<bool>& a, const std::vector<bool>& b) {
    size_t diff = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        diff += a[i] != b[i] ? 1 : 0;
    }
    return a.empty() ? 0 : double(diff) / a.size();
}

}  // namespace ArtTest
