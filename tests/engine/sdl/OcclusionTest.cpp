// What later opaque pictures hide: the opaque core of a picture, and the grid that says which
// part of a rectangle is still to be drawn. Leaving out a pixel that shows would spoil the
// picture, and drawing a pixel twice would blend it twice, so both are checked against a
// pixel-by-pixel count.
#include "engine/sdl/Occlusion.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

using Engine::LargestOpaqueRect;
using Engine::OcclusionGrid;
using Engine::PixelRect;
using Engine::RgbaImage;

RgbaImage Picture(int w, int h, const std::function<bool(int, int)>& opaque) {
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Set(x, y, {200, 100, 50, uint8_t(opaque(x, y) ? 255 : 254)});
    return image;
}

TEST(Occlusion, TheLargestOpaqueRectangleOfAPicture) {
    struct Case {
        const char* what;
        RgbaImage image;
        PixelRect expected;
    };
    const Case cases[] = {
        {"all opaque", Picture(6, 4, [](int, int) { return true; }), {0, 0, 6, 4}},
        {"nothing opaque (alpha 254 is not)", Picture(5, 5, [](int, int) { return false; }), {}},
        {"no pixels", RgbaImage(), {}},
        {"cut corners: the columns between them run the whole height",
         Picture(10, 6, [](int x, int y) { return !((x == 0 || x == 9) && (y == 0 || y == 5)); }),
         {1, 0, 9, 6}},
        {"an L: the tall leg beats the short foot",
         Picture(8, 8, [](int x, int y) { return x < 3 || y >= 6; }),
         {0, 0, 3, 8}},
        {"a hole splits the picture: the larger side",
         Picture(9, 3, [](int x, int) { return x != 3; }),
         {4, 0, 9, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(LargestOpaqueRect(c.image), c.expected) << c.what;

    // A disc: the rectangle found lies inside it and holds about half its area (a square in
    // a circle holds 2/pi of it).
    const int d = 40;
    const RgbaImage disc = Picture(d, d, [d](int x, int y) {
        const float cx = float(x) + 0.5f - float(d) / 2, cy = float(y) + 0.5f - float(d) / 2;
        return cx * cx + cy * cy <= float(d * d) / 4;
    });
    const PixelRect r = LargestOpaqueRect(disc);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) ASSERT_EQ(disc.At(x, y).a, 255) << x << "," << y;
    EXPECT_GT(r.Area(), d * d / 2);
}

TEST(Occlusion, AWhollyCoveredRectangleIsLeftOutAndAPartlyCoveredOneKeepsWhatShows) {
    OcclusionGrid grid;
    grid.Reset({0, 0, 64, 64});
    grid.Cover({0, 0, 64, 32});  // the upper half
    std::vector<PixelRect> parts;
    grid.Uncovered({4, 4, 40, 30}, parts);
    EXPECT_TRUE(parts.empty());
    grid.Uncovered({4, 20, 40, 50}, parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], (PixelRect{4, 32, 40, 50}));
    // Opaque over part of a tile covers nothing of it: the tile is drawn.
    grid.Cover({0, 32, 63, 40});
    grid.Uncovered({0, 32, 64, 40}, parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], (PixelRect{56, 32, 64, 40}));
    // Outside the area there is nothing to draw.
    grid.Uncovered({70, 0, 90, 10}, parts);
    EXPECT_TRUE(parts.empty());
}

// Random opaque rectangles over a grid whose area does not start or end on a tile; every
// queried pixel outside them must be in exactly one part, and no part may reach outside the
// query or the area.
TEST(Occlusion, PartsHoldEveryPixelThatShowsOnceAndNothingOutside) {
    std::mt19937 random(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const PixelRect area{3, 5, 203, 150};
    for (int round = 0; round < 200; ++round) {
        OcclusionGrid grid;
        grid.Reset(area);
        std::vector<PixelRect> opaque;
        for (int n = pick(0, 6); n > 0; --n) {
            const int x = pick(-20, 200), y = pick(-20, 150);
            opaque.push_back({x, y, x + pick(1, 120), y + pick(1, 90)});
            grid.Cover(opaque.back());
        }
        const int x = pick(-10, 190), y = pick(-10, 140);
        const PixelRect query{x, y, x + pick(1, 100), y + pick(1, 80)};
        std::vector<PixelRect> parts;
        grid.Uncovered(query, parts);
        ASSERT_LE(parts.size(), size_t(OcclusionGrid::MAX_PARTS));
        const PixelRect inside = query.Intersection(area);
        for (int py = query.y0; py < query.y1; ++py) {
            for (int px = query.x0; px < query.x1; ++px) {
                const PixelRect pixel{px, py, px + 1, py + 1};
                int drawn = 0;
                for (const PixelRect& part : parts) drawn += part.Intersects(pixel) ? 1 : 0;
                bool hidden = false;
                for (const PixelRect& o : opaque) hidden = hidden || o.Intersects(pixel);
                const bool shows = inside.Intersects(pixel) && !hidden;
                ASSERT_LE(drawn, 1) << "round " << round << " pixel " << px << "," << py;
                if (shows) {
                    ASSERT_EQ(drawn, 1) << "round " << round << " pixel " << px << "," << py;
                }
                if (!inside.Intersects(pixel)) {
                    ASSERT_EQ(drawn, 0) << "round " << round << " pixel " << px << "," << py;
                }
            }
        }
    }
}

}  // namespace
