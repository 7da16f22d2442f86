// The region drawn again: merged where rectangles meet, kept apart where they do not, held to
// a few rectangles, and never outside the picture.
#include "engine/sdl/DirtyRegion.h"

#include <gtest/gtest.h>

namespace {

using Engine::DirtyRegion;
using Engine::PixelRect;

TEST(DirtyRegion, MergesWhatMeetsAndKeepsApartWhatDoesNot) {
    DirtyRegion region;
    region.Reset(100, 100);
    region.Add({10, 10, 20, 20});
    region.Add({20, 10, 30, 20});  // shares an edge: one rectangle
    ASSERT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(region.Rects()[0], (PixelRect{10, 10, 30, 20}));
    region.Add({60, 60, 70, 70});  // far away: a second one
    EXPECT_EQ(region.Rects().size(), 2u);
    EXPECT_EQ(region.Area(), 200 + 100);
    // A rectangle reaching both joins them, and what the union then reaches as well.
    region.Add({25, 15, 65, 65});
    ASSERT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(region.Rects()[0], (PixelRect{10, 10, 70, 70}));
}

TEST(DirtyRegion, StaysInsideThePictureAndIgnoresEmptyRectangles) {
    DirtyRegion region;
    region.Reset(50, 40);
    region.Add({-10, -10, 5, 5});
    region.Add({45, 35, 90, 90});
    region.Add({10, 10, 10, 30});  // no width
    region.Add({60, 60, 70, 70});  // wholly outside
    ASSERT_EQ(region.Rects().size(), 2u);
    EXPECT_EQ(region.Rects()[0], (PixelRect{0, 0, 5, 5}));
    EXPECT_EQ(region.Rects()[1], (PixelRect{45, 35, 50, 40}));
    region.Reset(50, 40);
    EXPECT_TRUE(region.Empty());
}

TEST(DirtyRegion, ManySmallChangesBecomeAFewRectanglesWithoutOverlap) {
    DirtyRegion region;
    region.Reset(1000, 1000);
    for (int i = 0; i < 40; ++i) {
        const int x = (i * 137) % 900, y = (i * 241) % 900;
        region.Add({x, y, x + 8, y + 8});
    }
    const auto& rects = region.Rects();
    EXPECT_LE(rects.size(), size_t(DirtyRegion::MAX_RECTS));
    for (size_t a = 0; a < rects.size(); ++a)
        for (size_t b = a + 1; b < rects.size(); ++b) EXPECT_FALSE(rects[a].Touches(rects[b]));
    // Every change is still covered.
    for (int i = 0; i < 40; ++i) {
        const int x = (i * 137) % 900, y = (i * 241) % 900;
        bool covered = false;
        for (const PixelRect& r : rects)
            covered = covered || (r.x0 <= x && r.y0 <= y && x + 8 <= r.x1 && y + 8 <= r.y1);
        EXPECT_TRUE(covered) << i;
    }
}

}  // namespace
