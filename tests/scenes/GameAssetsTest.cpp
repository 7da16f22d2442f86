// The run's pictures: large ones come back from their packed copy after being let go, small
// ones are painted again.
#include "scenes/GameAssets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Launch::GameAssets;

TEST(GameAssetsPictures, ALargePictureLetGoComesBackUnpackedNotPainted) {
    GameAssets assets;
    const Engine::RgbaImage* first = assets.Picture("money_500");  // 512x256: packed
    ASSERT_NE(first, nullptr);
    const std::vector<uint8_t> painted = first->Pixels();
    EXPECT_EQ(assets.PaintedCount(), 1u);
    EXPECT_GT(assets.PackedBytes(), 0u);
    EXPECT_LT(assets.PackedBytes(), painted.size() / 2);

    assets.ReleasePictures();
    EXPECT_FALSE(assets.HoldsPictures());
    const Engine::RgbaImage* again = assets.Picture("money_500");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Pixels(), painted);
    EXPECT_EQ(assets.PaintedCount(), 1u);
    EXPECT_TRUE(assets.HoldsPictures());
}

TEST(GameAssetsPictures, ASmallPictureIsPaintedAgainAndNotKept) {
    GameAssets assets;
    ASSERT_NE(assets.Picture("money_1"), nullptr);  // the one cent coin: small
    EXPECT_EQ(assets.PackedBytes(), 0u);
    assets.ReleasePictures();
    ASSERT_NE(assets.Picture("money_1"), nullptr);
    EXPECT_EQ(assets.PaintedCount(), 2u);
}

}  // namespace
