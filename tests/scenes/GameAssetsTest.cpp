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

TEST(GameAssetsPictures, TheRendererIsGivenALargePictureLetGoPackedAndASmallOneWhole) {
    GameAssets assets;
    // Painted just now, the library holds it whole: no need to unpack anything.
    const Engine::SpritePicture painted = assets.Sprite("money_500");
    ASSERT_NE(painted.image, nullptr);
    const std::vector<uint8_t> pixels = painted.image->Pixels();
    assets.ReleasePictures();
    const Engine::SpritePicture packed = assets.Sprite("money_500");
    EXPECT_EQ(packed.image, nullptr);
    ASSERT_NE(packed.packed, nullptr);
    EXPECT_EQ(packed.packed->Unpack().Pixels(), pixels);
    EXPECT_FALSE(assets.HoldsPictures());  // nothing unpacked on the way
    EXPECT_EQ(assets.PaintedCount(), 1u);

    const Engine::SpritePicture coin = assets.Sprite("money_1");
    EXPECT_NE(coin.image, nullptr);
    EXPECT_EQ(coin.packed, nullptr);
    EXPECT_TRUE(assets.Sprite("no_such_picture").Empty());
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
