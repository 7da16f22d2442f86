/*
 * Checks that packing a picture loses nothing, saves real space on smooth content and refuses an
 * empty picture. Made builds each source from a function of x and y, Pack compresses it, and
 * Unpack must return the same bytes.
 */
#include "engine/paint/PackedImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using Engine::PackedImage;
using Engine::Rgba8;
using Engine::RgbaImage;

RgbaImage Made(int width, int height, const std::function<Rgba8(int, int)>& pixel) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.Set(x, y, pixel(x, y));
    return image;
}

struct PackCase {
    const char* name;
    RgbaImage image;
};

TEST(PackedImage, ComesBackByteForByte) {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::vector<PackCase> cases = {
        {"one pixel", Made(1, 1,
                           [](int, int) {
                               return Rgba8{1, 2, 3, 4};
                           })},
        {"a column", Made(1, 9,
                          [](int, int y) {
                              // The largest value is 8 * 30 = 240, so red rises down the column
                              // without wrapping.
                              return Rgba8{uint8_t(y * 30), 0, 255, 128};
                          })},
        // Differences that wrap around below 0 and above 255.
        {"hard edges", Made(7, 3,
                            [](int x, int) {
                                // Red jumps from 0 to 255 and back between neighbours, steps of
                                // +255 and -255 that do not fit a signed byte.
                                return x % 2 ? Rgba8{255, 0, 255, 0} : Rgba8{0, 255, 1, 255};
                            })},
        {"noise", Made(33, 17,
                       [&](int, int) {
                           return Rgba8{uint8_t(random()), uint8_t(random()), uint8_t(random()),
                                        uint8_t(random())};
                       })},
    };
    for (const PackCase& c : cases) {
        const auto packed = PackedImage::Pack(c.image);
        ASSERT_TRUE(packed.has_value()) << c.name;
        const RgbaImage back = packed->Unpack();
        EXPECT_EQ(back.Width(), c.image.Width()) << c.name;
        EXPECT_EQ(back.Height(), c.image.Height()) << c.name;
        EXPECT_EQ(back.Pixels(), c.image.Pixels()) << c.name;
    }
}

TEST(PackedImage, ASmoothPictureTakesAFractionOfItsSize) {
    const RgbaImage gradient = Made(640, 360, [](int x, int y) {
        return Rgba8{uint8_t(x * 255 / 639), uint8_t(y * 255 / 359), 90, 255};
    });
    const auto packed = PackedImage::Pack(gradient);
    ASSERT_TRUE(packed.has_value());
    // The raw picture has 640 * 360 * 4 = 921600 bytes, so the packed form must stay below 46080.
    EXPECT_LT(packed->PackedBytes(), gradient.Pixels().size() / 20);
    EXPECT_EQ(packed->Unpack().Pixels(), gradient.Pixels());
}

TEST(PackedImage, AnEmptyPictureIsNotPacked) {
    EXPECT_FALSE(PackedImage::Pack(RgbaImage()).has_value());
    // A default-made PackedImage can be unpacked too and gives an empty picture.
    EXPECT_TRUE(PackedImage().Unpack().Empty());
}

}  // namespace
