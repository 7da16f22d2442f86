#pragma once
// The picture type every drawn sprite lives in: 8-bit RGBA, rows top to bottom, no padding.
//
// Alpha is STRAIGHT (not premultiplied): a half-transparent red pixel is (255, 0, 0, 128). That
// is what PNG files and SDL textures with SDL_BLENDMODE_BLEND expect, so a picture goes to the
// screen or to a file without conversion. The painter premultiplies internally while blending.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

struct SDL_Surface;

namespace Engine {

// A colour with float channels from 0 to 1, straight alpha.
struct PaintColor {
    float r = 0, g = 0, b = 0, a = 1;

    // 0xRRGGBB, opaque unless `alpha` says otherwise.
    static PaintColor Hex(uint32_t rgb, float alpha = 1.0f);
    static PaintColor Rgb8(int r, int g, int b, float alpha = 1.0f);

    PaintColor WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Towards white (amount > 0) or black (amount < 0), alpha kept.
    PaintColor Shade(float amount) const;
    static PaintColor Mix(const PaintColor& from, const PaintColor& to, float t);
};

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

class RgbaImage {
public:
    RgbaImage() = default;
    // A fully transparent picture of that size (sizes below 0 count as 0).
    RgbaImage(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 value);
    // Raw bytes, 4 per pixel in R, G, B, A order.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::vector<uint8_t>& Pixels() { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Writes the picture as a PNG file. Logs and returns false on failure.
bool SavePng(const RgbaImage& image, const std::filesystem::path& path);
// Reads a PNG file of any colour type (grey, palette, with or without alpha, 8 or 16 bits),
// converted to straight RGBA8. Logs and returns nothing on failure.
std::optional<RgbaImage> LoadPng(const std::filesystem::path& path);

// A new SDL surface (SDL_PIXELFORMAT_RGBA32) holding a copy of the picture; the caller frees it
// with SDL_FreeSurface. Returns null (logged) when SDL cannot allocate it.
SDL_Surface* ToSurface(const RgbaImage& image);
// Copies any SDL surface into a picture (converted to RGBA32). Empty when conversion fails.
RgbaImage FromSurface(SDL_Surface* surface);

}  // namespace Engine
