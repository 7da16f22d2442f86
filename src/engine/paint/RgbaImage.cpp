/*
 * Does the colour arithmetic for painting and copies straight-alpha RGBA8 pictures between memory,
 * SDL surfaces and PNG files. Pixels sit in one byte vector with no gap between rows, so libpng
 * takes the buffer whole with a stride of width times 4, while the SDL copies go row by row
 * because a surface has its own pitch. Expected failures are logged and come back as null, false,
 * nullopt or an empty picture, so callers have to test the result.
 */
#include "engine/paint/RgbaImage.h"

#include <SDL.h>
#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

PaintColor PaintColor::Hex(uint32_t rgb, float alpha) {
    // Only the low 24 bits count: 0xFF8000 splits into 255, 128 and 0, giving red 1.0, green about
    // 0.502 and blue 0.
    return Rgb8(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff), alpha);
}

PaintColor PaintColor::Rgb8(int r, int g, int b, float alpha) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, alpha};
}

PaintColor PaintColor::Shade(float amount) const {
    // The target colour carries this colour's own alpha, which is why the mix leaves alpha
    // unchanged. A channel of 0.4 becomes 0.55 with amount 0.25 and 0.3 with amount -0.25; amounts
    // past 1 either way stop at white or black.
    if (amount >= 0) {
        return Mix(*this, PaintColor{1, 1, 1, a}, Clamp01(amount));
    }
    return Mix(*this, PaintColor{0, 0, 0, a}, Clamp01(-amount));
}

PaintColor PaintColor::Mix(const PaintColor& from, const PaintColor& to, float t) {
    // Here t is not clamped, so a value outside 0 to 1 runs past the end colours; Shade clamps
    // before calling.
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

// The size members are declared before the buffer, so they are already clamped when its length is
// computed. Widening to size_t first keeps the product from overflowing int.
RgbaImage::RgbaImage(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

Rgba8 RgbaImage::At(int x, int y) const {
    // Reads outside the picture give transparent black, so callers may step over the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void RgbaImage::Set(int x, int y, Rgba8 value) {
    // Writes outside the picture are dropped.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = value.r;
    p[1] = value.g;
    p[2] = value.b;
    p[3] = value.a;
}

SDL_Surface* ToSurface(const RgbaImage& image) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(image.Width(), 1), std::max(image.Height(), 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        LogError(fmt::format("Could not create a picture surface: {0}", SDL_GetError()));
        return nullptr;
    }
    // An empty picture still yields a usable surface, at least 1 by 1 and fully transparent, so
    // null means only that SDL failed.
    if (image.Empty()) {
        SDL_FillRect(surface, nullptr, 0);
        return surface;
    }
    SDL_LockSurface(surface);
    const size_t rowBytes = size_t(image.Width()) * 4;
    for (int y = 0; y < image.Height(); ++y) {
        // The pitch may be larger than the row's bytes, so each side advances by its own row
        // length.
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                    image.Pixels().data() + size_t(y) * rowBytes, rowBytes);
    }
    SDL_UnlockSurface(surface);
    return surface;
}

RgbaImage FromSurface(SDL_Surface* surface) {
    if (surface == nullptr) {
        return {};
    }
    // The conversion makes a new surface that is freed below; the one passed in stays with the
    // caller.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (converted == nullptr) {
        LogError(fmt::format("Could not convert a picture surface: {0}", SDL_GetError()));
        return {};
    }
    RgbaImage image(converted->w, converted->h);
    SDL_LockSurface(converted);
    const size_t rowBytes = size_t(converted->w) * 4;
    for (int y = 0; y < converted->h; ++y) {
        std::memcpy(
            image.Pixels().data() + size_t(y) * rowBytes,
            static_cast<const uint8_t*>(converted->pixels) + size_t(y) * size_t(converted->pitch),
            rowBytes);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return image;
}

// PNG files go through libpng's own reading and writing functions rather than an image
// library for every format: libpng is loaded with the font renderer anyway, and the game reads
// and writes nothing but PNG, so start-up loads and relocates some ten libraries fewer.
bool SavePng(const RgbaImage& image, const std::filesystem::path& path) {
    if (image.Empty()) {
        LogError(fmt::format("Cannot write an empty picture to {0}", path.string()));
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.Width());
    png.height = png_uint_32(image.Height());
    png.format = PNG_FORMAT_RGBA;
    // Encoded in memory first, then written as every file of ours is (a temporary beside it,
    // renamed over it): a full disk or a file-size limit never leaves half a picture.
    png_alloc_size_t size = 0;
    const png_int_32 stride = png_int_32(image.Width()) * 4;
    // With a null buffer libpng only reports the bytes needed in size; the second call does the
    // writing.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, image.Pixels().data(), stride,
                                  nullptr) == 0) {
        LogError(fmt::format("Could not write the picture {0}: {1}", path.string(), png.message));
        png_image_free(&png);
        return false;
    }
    std::string bytes(size, '\0');
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.Pixels().data(), stride,
                                  nullptr) == 0) {
        LogError(fmt::format("Could not write the picture {0}: {1}", path.string(), png.message));
        png_image_free(&png);
        return false;
    }
    // The second call stores the count actually written, so the string is cut to that before it
    // goes to disk.
    bytes.resize(size);
    try {
        Files::WriteAtomic(path, bytes);
    } catch (const std::exception& e) {
        // An exception from the file write becomes a logged false, the same result as an encoding
        // failure.
        LogError(fmt::format("Could not write the picture {0}: {1}", path.string(), e.what()));
        return false;
    }
    return true;
}

std::optional<RgbaImage> LoadPng(const std::filesystem::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // This step reads just the header, so the dimensions can be checked before memory for the
    // pixels is allocated.
    if (png_image_begin_read_from_file(&png, path.string().c_str()) == 0) {
        LogError(fmt::format("Could not read the picture {0}: {1}", path.string(), png.message));
        png_image_free(&png);
        return std::nullopt;
    }
    // Larger than any screen: the 4-byte pixels would not fit the row arithmetic.
    if (png.width > 1u << 15 || png.height > 1u << 15) {
        LogError(fmt::format("Could not read the picture {0}: {1}x{2} pixels is too large",
                             path.string(), png.width, png.height));
        // The read has begun but will not be finished, so libpng's state has to be released here.
        png_image_free(&png);
        return std::nullopt;
    }
    // Has to follow the begin call, which fills in the file's own format; the finishing call
    // converts to whatever is set here.
    png.format = PNG_FORMAT_RGBA;  // grey, palette and 16-bit pictures are converted
    RgbaImage image(int(png.width), int(png.height));
    // Finishing releases libpng's state itself, so the success path needs no free.
    if (png_image_finish_read(&png, nullptr, image.Pixels().data(), png_int_32(png.width) * 4,
                              nullptr) == 0) {
        LogError(fmt::format("Could not read the picture {0}: {1}", path.string(), png.message));
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

}  // namespace Engine
