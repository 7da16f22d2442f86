/*
 * Checks the pixel buffer and its ways in and out: direct pixel access, PNG files and SDL
 * surfaces. The file tests work inside a temporary folder and compare what LoadPng returns with
 * the source, so a loss on the way out or back shows up. The grey picture is written by libpng
 * itself, which tests loading without relying on SavePng. Bad input is expected to end in an empty
 * result or false, plus an error in the log.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/paint/Painter.h"
#include "engine/paint/RgbaImage.h"
#include "support/TempDir.h"

namespace {

using namespace Engine;

TEST(RgbaImageTest, StartsTransparentAndIgnoresOutOfRangeAccess) {
    RgbaImage image(3, 2);
    EXPECT_EQ(image.Pixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(image.At(2, 1), (Rgba8{0, 0, 0, 0}));
    image.Set(5, 5, {1, 2, 3, 4});
    image.Set(-1, 0, {1, 2, 3, 4});
    EXPECT_EQ(image.At(5, 5), (Rgba8{}));
    image.Set(2, 1, {1, 2, 3, 4});
    EXPECT_EQ(image.At(2, 1), (Rgba8{1, 2, 3, 4}));
    EXPECT_TRUE(RgbaImage(-3, 4).Empty());
}

TEST(RgbaImageTest, ColourHelpers) {
    // Each hex byte is divided by 255: 0x33 is 51, and 51 / 255 = 0.2.
    const PaintColor c = PaintColor::Hex(0x336699, 0.5f);
    EXPECT_NEAR(c.r, 0.2f, 1e-6);
    EXPECT_NEAR(c.g, 0.4f, 1e-6);
    EXPECT_NEAR(c.b, 0.6f, 1e-6);
    EXPECT_EQ(c.a, 0.5f);
    // Shading by 1 ends at white and by -1 at black, while alpha keeps its value.
    EXPECT_NEAR(c.Shade(1.0f).r, 1.0f, 1e-6);
    EXPECT_NEAR(c.Shade(-1.0f).g, 0.0f, 1e-6);
    EXPECT_EQ(c.Shade(0.3f).a, 0.5f);
}

TEST(ImageFileTest, PngRoundTripKeepsEveryPixelAndAlpha) {
    TestSupport::TempDir dir;
    RgbaImage image(64, 32);
    Painter p(image);
    p.FillRect({0, 0, 64, 32},
               Fill::Linear({0, 0}, {64, 0}, {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0.2f}}}));
    p.FillCircle({32, 16}, 10, PaintColor{0, 1, 0, 0.6f});
    // Adds a fully transparent pixel to the varied alpha of the gradient and circle. PNG is
    // lossless, so the comparison below can be exact.
    image.Set(0, 0, {0, 0, 0, 0});
    const auto path = dir / "picture.png";
    ASSERT_TRUE(SavePng(image, path));
    const std::optional<RgbaImage> loaded = LoadPng(path);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->Width(), 64);
    ASSERT_EQ(loaded->Height(), 32);
    EXPECT_EQ(loaded->Pixels(), image.Pixels());
}

TEST(ImageFileTest, GreyPicturesAreReadAsOpaqueRgba) {
    TestSupport::TempDir dir;
    const std::vector<uint8_t> grey{0, 64, 128, 255, 7, 200};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = 3;
    png.height = 2;
    png.format = PNG_FORMAT_GRAY;
    const auto path = dir / "grey.png";
    // The row stride is 3 bytes, one per grey pixel, and libpng returns 0 on failure.
    ASSERT_NE(png_image_write_to_file(&png, path.string().c_str(), 0, grey.data(), 3, nullptr), 0);
    const std::optional<RgbaImage> loaded = LoadPng(path);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->Width(), 3);
    ASSERT_EQ(loaded->Height(), 2);
    for (int i = 0; i < 6; ++i) {
        const uint8_t g = grey[size_t(i)];
        // Index 4 is column 1, row 1, so grey 7 must come back as {7, 7, 7, 255}.
        EXPECT_EQ(loaded->At(i % 3, i / 3), (Rgba8{g, g, g, 255})) << i;
    }
}

TEST(ImageFileTest, FailuresAreLoggedAndReported) {
    TestSupport::TempDir dir;
    LogCapture log;
    EXPECT_FALSE(LoadPng(dir / "missing.png").has_value());
    TestSupport::WriteFile(dir / "not-a-picture.png", "hello");
    EXPECT_FALSE(LoadPng(dir / "not-a-picture.png").has_value());
    // Under a file where a folder would have to be: it cannot be written.
    EXPECT_FALSE(SavePng(RgbaImage(4, 4), dir / "not-a-picture.png" / "x.png"));
    EXPECT_FALSE(SavePng(RgbaImage(), dir / "empty.png"));
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "missing.png"));
}

TEST(ImageFileTest, SurfaceConversionBothWays) {
    RgbaImage image(5, 3);
    // Four different values in the last pixel would expose swapped channels or a wrong row length.
    image.Set(4, 2, {10, 20, 30, 40});
    SDL_Surface* surface = ToSurface(image);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 5);
    EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGBA32);
    const RgbaImage back = FromSurface(surface);
    // The surface is freed before the comparison, so the converted picture must hold its own
    // pixels.
    SDL_FreeSurface(surface);
    EXPECT_EQ(back.Pixels(), image.Pixels());
    EXPECT_TRUE(FromSurface(nullptr).Empty());
}

}  // namespace
