// Sprite pictures as textures: the halved copies, which copy is drawn, and the frame budget.
#include "engine/sdl/SpriteTextures.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/SoftwareTarget.h"

namespace {

using namespace Engine;
using SdlTest::Solid;

TEST(HalveImage, AveragesBlocksAndRoundsOddSizesUp) {
    RgbaImage image(3, 2);
    image.Set(0, 0, {200, 0, 0, 255});
    image.Set(1, 0, {0, 200, 0, 255});
    image.Set(0, 1, {0, 0, 200, 255});
    image.Set(1, 1, {200, 200, 200, 255});
    image.Set(2, 0, {10, 20, 30, 255});
    image.Set(2, 1, {10, 20, 30, 255});
    const RgbaImage half = HalveImage(image);
    ASSERT_EQ(half.Width(), 2);
    ASSERT_EQ(half.Height(), 1);
    EXPECT_EQ(half.At(0, 0), (Rgba8{100, 100, 100, 255}));
    EXPECT_EQ(half.At(1, 0), (Rgba8{10, 20, 30, 255}));
}

TEST(HalveImage, TransparentNeighboursDoNotDarkenTheColour) {
    // Straight alpha: averaging the colour of a transparent black pixel in would make a
    // dark fringe around every picture.
    RgbaImage image(2, 2);
    image.Set(0, 0, {255, 255, 255, 255});
    const RgbaImage half = HalveImage(image);
    EXPECT_EQ(half.At(0, 0), (Rgba8{255, 255, 255, 64}));
}

class SpriteTexturesTest : public ::testing::Test {
protected:
    SpriteTexturesTest()
        : target(64, 64), textures(target.Renderer(), [this](std::string_view id) {
              ++asked[std::string(id)];
              auto it = pictures.find(std::string(id));
              return it == pictures.end() ? nullptr : it->second.get();
          }) {
        pictures["note"] = std::make_unique<RgbaImage>(Solid(512, 256, {10, 80, 200, 255}));
    }
    static SDL_Point SizeOf(SDL_Texture* t) {
        SDL_Point p{0, 0};
        SDL_QueryTexture(t, nullptr, nullptr, &p.x, &p.y);
        return p;
    }

    SdlTest::SoftwareTarget target;
    std::map<std::string, std::unique_ptr<RgbaImage>> pictures;
    std::map<std::string, int> asked;
    SpriteTextures textures;
};

TEST_F(SpriteTexturesTest, DrawsFromTheSmallestCopyAtLeastAsLargeAsTheDrawnSize) {
    struct Case {
        float w, h;
        int expectedWidth;
    };
    for (const Case c :
         {Case{512, 256, 512}, Case{300, 150, 512}, Case{256, 128, 256}, Case{200, 100, 256},
          Case{120, 60, 128}, Case{1000, 500, 512}, Case{30, 200, 512}}) {
        textures.BeginFrame();
        const auto found = textures.Get("note", c.w, c.h);
        ASSERT_NE(found.texture, nullptr);
        EXPECT_EQ(found.width, 512);
        EXPECT_EQ(found.height, 256);
        EXPECT_EQ(SizeOf(found.texture).x, c.expectedWidth) << c.w << "x" << c.h;
    }
}

TEST_F(SpriteTexturesTest, APictureFoundBeforeIsGivenAgainWhileItStandsAndKeptByThat) {
    textures.BeginFrame();
    const auto found = textures.Get("note", 120, 60);
    ASSERT_NE(found.texture, nullptr);
    std::vector<SDL_Texture*> retired;
    for (int frame = 0; frame < 5; ++frame) {
        textures.BeginFrame();
        EXPECT_EQ(textures.Again(found), found.texture) << "frame " << frame;
        // Asked again in this frame: not let go with what was not drawn.
        textures.EvictUnused(0, 0, 0, retired);
    }
    EXPECT_TRUE(retired.empty());
    EXPECT_EQ(textures.Again(SpriteTextures::Found{}), nullptr);

    // Let go: not given again, until Get has made it anew.
    textures.BeginFrame();
    textures.EvictUnused(0, 0, 0, retired);
    ASSERT_EQ(retired.size(), 1u);
    EXPECT_EQ(textures.Again(found), nullptr);
    const auto anew = textures.Get("note", 120, 60);
    ASSERT_NE(anew.texture, nullptr);
    EXPECT_EQ(SizeOf(anew.texture).x, 128);
    EXPECT_EQ(textures.Again(anew), anew.texture);
}

TEST_F(SpriteTexturesTest, AnUnknownIdIsAskedForOnce) {
    for (int i = 0; i < 3; ++i) {
        textures.BeginFrame();
        EXPECT_EQ(textures.Get("nothing", 10, 10).texture, nullptr);
    }
    EXPECT_EQ(asked["nothing"], 1);
}

TEST_F(SpriteTexturesTest, ABudgetedFirstFrameShowsWithoutNewPictures) {
    textures.SetBudgeted(true);
    textures.BeginFrame(/*zeroBudget=*/true);
    EXPECT_EQ(textures.Get("note", 100, 50).texture, nullptr);
    EXPECT_TRUE(textures.LeftSomethingOut());
    textures.BeginFrame();
    EXPECT_NE(textures.Get("note", 100, 50).texture, nullptr);
    EXPECT_FALSE(textures.LeftSomethingOut());
}

TEST_F(SpriteTexturesTest, AnUnbudgetedFrameAlwaysPreparesEverything) {
    // Screenshots are unbudgeted: their one frame must show every picture.
    textures.SetBudgeted(false);
    textures.BeginFrame(/*zeroBudget=*/true);
    EXPECT_NE(textures.Get("note", 100, 50).texture, nullptr);
    EXPECT_FALSE(textures.LeftSomethingOut());
}

TEST_F(SpriteTexturesTest, TheSourceMayDropItsPicturesBetweenFrames) {
    textures.BeginFrame();
    ASSERT_NE(textures.Get("note", 512, 256).texture, nullptr);
    EXPECT_TRUE(textures.AskedSource());
    textures.ClearAskedFlag();
    // The source frees the picture; what is already uploaded needs nothing from it.
    pictures["note"].reset(new RgbaImage(Solid(512, 256, {10, 80, 200, 255})));
    const int before = asked["note"];
    textures.BeginFrame();
    ASSERT_NE(textures.Get("note", 512, 256).texture, nullptr);
    EXPECT_EQ(asked["note"], before);
    EXPECT_FALSE(textures.AskedSource());
    // A new size needs a new copy, made from the picture asked for again.
    ASSERT_NE(textures.Get("note", 60, 30).texture, nullptr);
    EXPECT_EQ(asked["note"], before + 1);
    EXPECT_TRUE(textures.AskedSource());
}

TEST_F(SpriteTexturesTest, TheSourceIsToldToLetGoAtTheStartOfTheFrameAfterItWasAsked) {
    int released = 0;
    textures.SetReleaseSource([&] {
        ++released;
        pictures["note"].reset(new RgbaImage(Solid(512, 256, {10, 80, 200, 255})));
    });
    textures.BeginFrame();
    EXPECT_EQ(released, 0);  // nothing was asked yet
    ASSERT_NE(textures.Get("note", 512, 256).texture, nullptr);
    ASSERT_NE(textures.Get("note", 120, 60).texture, nullptr);  // the same picture, one frame
    EXPECT_EQ(asked["note"], 3);
    EXPECT_EQ(released, 0);  // held while the frame still uses it
    textures.BeginFrame();
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(textures.AskedSource());
    // Drawing what is uploaded asks nothing, so the next frame releases nothing.
    ASSERT_NE(textures.Get("note", 512, 256).texture, nullptr);
    ASSERT_NE(textures.Get("note", 120, 60).texture, nullptr);
    textures.BeginFrame();
    EXPECT_EQ(released, 1);
    // A size not made yet asks the source again, which draws the picture again.
    ASSERT_NE(textures.Get("note", 250, 125).texture, nullptr);
    EXPECT_EQ(asked["note"], 4);
    textures.BeginFrame();
    EXPECT_EQ(released, 2);
}

TEST_F(SpriteTexturesTest, ALargePictureOnlyPaintedIntoCanvasPicturesGoesWithThem) {
    // The note is 512 KB: large. Kept 20 frames after it was last drawn, 2 after it was last
    // painted into a canvas picture (the canvas's picture goes then too); drawn directly
    // within the 20 frames, it is kept as long as a picture drawn directly.
    constexpr std::int64_t KEEP = 3, KEEP_LARGE = 20, KEEP_CANVAS = 2;
    struct Case {
        const char* name;
        bool intoCanvas;       // the last uses painted a canvas picture
        int directBefore;      // frames before the last use that it was drawn directly (0: never)
        int expectedKeptFor;   // frames after the last use that it is still held
    };
    for (const Case c : {Case{"drawn directly", false, 0, KEEP_LARGE},
                         Case{"only into a canvas picture", true, 0, KEEP_CANVAS},
                         Case{"drawn directly a moment before", true, 5, KEEP_LARGE - 5},
                         Case{"drawn directly long before", true, 40, KEEP_CANVAS}}) {
        SpriteTextures sprites(target.Renderer(), [this](std::string_view id) {
            auto it = pictures.find(std::string(id));
            return it == pictures.end() ? nullptr : it->second.get();
        });
        std::vector<SDL_Texture*> retired;
        if (c.directBefore > 0) {
            sprites.BeginFrame();
            ASSERT_NE(sprites.Get("note", 512, 256, false).texture, nullptr);
            for (int i = 1; i < c.directBefore; ++i) {
                sprites.BeginFrame();
                ASSERT_NE(sprites.Get("note", 512, 256, true).texture, nullptr);
            }
        }
        sprites.BeginFrame();
        ASSERT_NE(sprites.Get("note", 512, 256, c.intoCanvas).texture, nullptr) << c.name;
        int keptFor = 0;
        for (; keptFor < 100; ++keptFor) {
            sprites.EvictUnused(KEEP, KEEP_LARGE, KEEP_CANVAS, retired);
            if (!retired.empty())
                break;
            sprites.BeginFrame();
        }
        EXPECT_EQ(keptFor, c.expectedKeptFor + 1) << c.name;
        EXPECT_EQ(retired.size(), 1u) << c.name;
    }
}

}  // namespace
