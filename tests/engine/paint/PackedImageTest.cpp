/*
 * Packs small pictures and compares what comes back with the source pixels, byte for byte. Made
 * builds each picture from a function of x and y. The three ways out, Unpack for a whole picture,
 * UnpackRows for bands given to a callback and UnpackInto for the caller's own memory, are held to
 * the same bytes. Truncated data and empty pictures must be reported through the return value.
 */
#include "engine/paint/PackedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

using Engine::PackedImage;
using Engine::Rgba8;
using Engine::RgbaImage;

// Calls `pixel` row by row from the top, left to right, so a function that keeps state, such as
// the random one below, is drawn from in a fixed order.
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
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::vector<PackCase> cases = {
        {"one pixel", Made(1, 1,
                           [](int, int) {
                               return Rgba8{1, 2, 3, 4};
                           })},
        {"a column", Made(1, 9,
                          [](int, int y) {
                              return Rgba8{uint8_t(y * 30), 0, 255, 128};
                          })},
        // Differences that wrap around below 0 and above 255.
        {"hard edges", Made(7, 3,
                            [](int x, int) {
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
        // Band by band: the same bytes in order, whatever the band's height (one row, a
        // height that does not divide the picture's, more rows than it has).
        for (int band : {1, 4, 1000}) {
            std::vector<uint8_t> rows;
            // The row the next band has to start at; a gap, an overlap or a swapped band shows up
            // as a mismatch with `first`.
            int next = 0;
            const bool ok = packed->UnpackRows(band, [&](int first, int count, const uint8_t* px) {
                EXPECT_EQ(first, next) << c.name;
                EXPECT_LE(count, band) << c.name;
                next = first + count;
                // Reads the band as `count` rows of four bytes a pixel with no padding. Bands of 4
                // cannot divide the 17 noise rows evenly, so a shorter band must occur there.
                rows.insert(rows.end(), px, px + size_t(count) * size_t(c.image.Width()) * 4);
            });
            EXPECT_TRUE(ok) << c.name << " in bands of " << band;
            EXPECT_EQ(rows, c.image.Pixels()) << c.name << " in bands of " << band;
        }
    }
}

TEST(PackedImage, PartsOfATallPictureComeBackOnTheirOwn) {
    // Rows are packed in chunks: unpacking may start at any chunk and stop at any row.
    const int h = PackedImage::CHUNK_ROWS * 2 + 21;
    const RgbaImage tall = Made(20, h, [](int x, int y) {
        // Alpha runs from 249 to 255 by row, so some rows are solid but the picture as a whole is
        // not opaque.
        return Rgba8{uint8_t(x * 9 + y), uint8_t(y * 3), uint8_t(x ^ y), uint8_t(255 - y % 7)};
    });
    const auto packed = PackedImage::Pack(tall);
    ASSERT_TRUE(packed.has_value());
    EXPECT_FALSE(packed->Opaque());
    const size_t row = 20 * 4;
    // Rows from `first` up to but not including `end`, and whether unpacking them should be
    // accepted.
    struct Part {
        int first, end;
        bool ok;
    };
    const int C = PackedImage::CHUNK_ROWS;
    // The accepted parts all start at a multiple of C, while C + 5 ends inside a chunk. Starting
    // at row 5 is refused, and so is the empty range at the end.
    for (const Part p : {Part{0, h, true}, Part{C, h, true}, Part{2 * C, h, true},
                         Part{C, C + 5, true}, Part{0, 2 * C, true}, Part{5, h, false},
                         Part{h, h, false}}) {
        std::vector<uint8_t> rows;
        // Bands are numbered by rows of the whole picture, so the first one of a part starts at
        // p.first and not at 0.
        int next = p.first;
        const bool ok = packed->UnpackRows(
            16,
            [&](int first, int count, const uint8_t* px) {
                EXPECT_EQ(first, next);
                next = first + count;
                rows.insert(rows.end(), px, px + size_t(count) * row);
            },
            p.first, p.end);
        EXPECT_EQ(ok, p.ok) << p.first << " to " << p.end;
        // Straight into memory laid out as rows are (whole chunks inflated in place) and as
        // they are not (rows padded apart).
        for (size_t pitch : {row, row + 12}) {
            // The part is written from the start of the buffer: picture row y lies at (y -
            // p.first) * pitch. With pitch 92, each 80-byte row is followed by 12 bytes that are
            // not compared.
            std::vector<uint8_t> into(size_t(h) * pitch, 7);
            EXPECT_EQ(packed->UnpackInto(into.data(), pitch, p.first, p.end), p.ok);
            // For a refused part p.ok ends the loop at once; only the return value is checked.
            for (int y = p.first; p.ok && y < p.end; ++y)
                EXPECT_TRUE(std::equal(tall.Pixels().begin() + std::ptrdiff_t(size_t(y) * row),
                                       tall.Pixels().begin() + std::ptrdiff_t(size_t(y + 1) * row),
                                       into.begin() + std::ptrdiff_t(size_t(y - p.first) * pitch)))
                    << "row " << y << ", pitch " << pitch;
        }
        if (p.ok) {
            EXPECT_EQ(rows.size(), size_t(p.end - p.first) * row);
            EXPECT_TRUE(std::equal(rows.begin(), rows.end(),
                                   tall.Pixels().begin() + std::ptrdiff_t(size_t(p.first) * row)))
                << p.first << " to " << p.end;
        }
    }
    const RgbaImage solid = Made(8, 8, [](int, int) { return Rgba8{1, 2, 3, 255}; });
    EXPECT_TRUE(PackedImage::Pack(solid)->Opaque());
}

TEST(PackedImage, DamagedBytesAreNotTakenForAPicture) {
    const RgbaImage gradient = Made(64, 48, [](int x, int y) {
        return Rgba8{uint8_t(x * 4), uint8_t(y * 5), 90, 255};
    });
    auto packed = PackedImage::Pack(gradient);
    ASSERT_TRUE(packed.has_value());
    // The same header with its deflated bytes cut short: a picture of that size cannot come
    // out of them.
    PackedImage cut = PackedImage::FromBytes(
        gradient.Width(), gradient.Height(),
        std::vector<uint8_t>(packed->Bytes().begin(),
                             packed->Bytes().begin() + std::ptrdiff_t(packed->PackedBytes() / 2)));
    // Unpack reports failure as an empty picture.
    EXPECT_TRUE(cut.Unpack().Empty());
    // UnpackRows may hand out some good rows before it meets the cut, so a caller has to look at
    // the result and not just at the rows received. Fewer than all 48 may arrive.
    int rows = 0;
    EXPECT_FALSE(cut.UnpackRows(8, [&](int, int count, const uint8_t*) { rows += count; }));
    EXPECT_LT(rows, gradient.Height());
}

TEST(PackedImage, ASmoothPictureTakesAFractionOfItsSize) {
    const RgbaImage gradient = Made(640, 360, [](int x, int y) {
        return Rgba8{uint8_t(x * 255 / 639), uint8_t(y * 255 / 359), 90, 255};
    });
    const auto packed = PackedImage::Pack(gradient);
    ASSERT_TRUE(packed.has_value());
    // The pixels take 640 * 360 * 4 = 921600 bytes, so the packed form must stay below 46080.
    EXPECT_LT(packed->PackedBytes(), gradient.Pixels().size() / 20);
    EXPECT_EQ(packed->Unpack().Pixels(), gradient.Pixels());
}

TEST(PackedImage, AnEmptyPictureIsNotPacked) {
    // Packing nothing gives no value, while a default-made PackedImage behaves as an empty
    // picture: its band call returns false without calling back.
    EXPECT_FALSE(PackedImage::Pack(RgbaImage()).has_value());
    EXPECT_TRUE(PackedImage().Unpack().Empty());
    EXPECT_FALSE(PackedImage().UnpackRows(8, [](int, int, const uint8_t*) {
        ADD_FAILURE() << "no rows in an empty picture";
    }));
}

}  // namespace
