// Textures made straight from packed pictures: the same pixels and the same opaque part as a
// texture uploaded from the picture itself (halved as the sprite textures halve it).
#include "engine/sdl/PackedUpload.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/sdl/Occlusion.h"
#include "engine/sdl/SoftwareTarget.h"
#include "engine/sdl/SpriteTextures.h"

namespace {

using namespace Engine;

// A picture with every kind of alpha: an opaque block off centre, soft edges, holes.
RgbaImage Sample(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool core = x >= w / 5 && x < w * 3 / 4 && y >= h / 4 && y < h * 4 / 5;
            const uint8_t alpha = core ? 255 : uint8_t(random() % 3 == 0 ? 0 : random());
            image.Set(x, y, {uint8_t(x * 7), uint8_t(y * 5), uint8_t(random()), alpha});
        }
    }
    return image;
}

// What a renderer holds of a texture: drawn unblended onto a cleared target of its size.
RgbaImage Drawn(SDL_Renderer* renderer, SDL_Texture* texture, int w, int h) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_Rect where{0, 0, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &where);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    RgbaImage out(w, h);
    SDL_RenderReadPixels(renderer, &where, SDL_PIXELFORMAT_RGBA32, out.Pixels().data(), w * 4);
    return out;
}

TEST(UploadPacked, GivesTheTexelsAndOpaquePartOfTheHalvedPicture) {
    struct Case {
        const char* name;
        int w, h;
    };
    // Even and odd sides, more rows than a band and fewer, a picture halved to one pixel.
    for (const Case c : {Case{"even", 64, 40}, Case{"odd", 37, 23}, Case{"tall", 9, 131},
                         Case{"wide", 300, 3}, Case{"one pixel", 1, 1}}) {
        const RgbaImage picture = Sample(c.w, c.h, unsigned(c.w * 31 + c.h));
        const auto packed = PackedImage::Pack(picture);
        ASSERT_TRUE(packed.has_value()) << c.name;
        SdlTest::SoftwareTarget target(c.w, c.h);
        RgbaImage halved = picture;
        for (int level = 0; level < 5; ++level) {
            if (level > 0)
                halved = HalveImage(halved);
            PixelRect core{-1, -1, -1, -1};
            SDL_Texture* made = UploadPacked(target.Renderer(), *packed, level, core);
            ASSERT_NE(made, nullptr) << c.name << " level " << level;
            int w = 0, h = 0;
            SDL_QueryTexture(made, nullptr, nullptr, &w, &h);
            ASSERT_EQ(w, halved.Width()) << c.name << " level " << level;
            ASSERT_EQ(h, halved.Height()) << c.name << " level " << level;
            EXPECT_EQ(w, HalvedSide(c.w, level));
            SDL_Texture* uploaded = UploadTexture(target.Renderer(), halved);
            EXPECT_EQ(Drawn(target.Renderer(), made, w, h).Pixels(),
                      Drawn(target.Renderer(), uploaded, w, h).Pixels())
                << c.name << " level " << level;
            const PixelRect expected = LargestOpaqueRect(halved);
            EXPECT_EQ(core.x0, expected.x0) << c.name << " level " << level;
            EXPECT_EQ(core.y0, expected.y0) << c.name << " level " << level;
            EXPECT_EQ(core.x1, expected.x1) << c.name << " level " << level;
            EXPECT_EQ(core.y1, expected.y1) << c.name << " level " << level;
            SDL_DestroyTexture(made);
            SDL_DestroyTexture(uploaded);
        }
    }
}

TEST(UploadPacked, DamagedBytesGiveNoTexture) {
    const RgbaImage picture = Sample(40, 70, 3);
    const auto packed = PackedImage::Pack(picture);
    ASSERT_TRUE(packed.has_value());
    const PackedImage cut = PackedImage::FromBytes(
        40, 70, {packed->Bytes().begin(), packed->Bytes().begin() + 40});
    SdlTest::SoftwareTarget target(40, 70);
    PixelRect core;
    EXPECT_EQ(UploadPacked(target.Renderer(), cut, 0, core), nullptr);
    EXPECT_EQ(UploadPacked(target.Renderer(), cut, 1, core), nullptr);
    EXPECT_TRUE(core.Empty());
}

TEST(SpriteTextures, APackedPictureDrawsAsThePictureItself) {
    // One source gives the note as it is, the other packed: every copy of it the same, and
    // the packed source is never asked for a whole picture.
    const RgbaImage note = Sample(200, 120, 11);
    const auto packed = PackedImage::Pack(note);
    ASSERT_TRUE(packed.has_value());
    SdlTest::SoftwareTarget target(200, 120);
    SpriteTextures plain(target.Renderer(),
                         [&](std::string_view id) { return id == "note" ? &note : nullptr; });
    SpriteTextures fromPacked(target.Renderer(), [&](std::string_view id) -> SpritePicture {
        if (id == "note")
            return &*packed;
        return nullptr;
    });
    for (float width : {200.0f, 90.0f, 40.0f, 20.0f}) {
        plain.BeginFrame();
        fromPacked.BeginFrame();
        const auto a = plain.Get("note", width, width * 0.6f);
        const auto b = fromPacked.Get("note", width, width * 0.6f);
        ASSERT_NE(a.texture, nullptr);
        ASSERT_NE(b.texture, nullptr);
        EXPECT_EQ(b.width, 200);
        EXPECT_EQ(b.height, 120);
        int w = 0, h = 0;
        SDL_QueryTexture(a.texture, nullptr, nullptr, &w, &h);
        EXPECT_EQ(Drawn(target.Renderer(), a.texture, w, h).Pixels(),
                  Drawn(target.Renderer(), b.texture, w, h).Pixels())
            << "drawn " << width << " wide";
        const PixelRect* coreA = plain.OpaqueCore(a.texture);
        const PixelRect* coreB = fromPacked.OpaqueCore(b.texture);
        ASSERT_EQ(coreA == nullptr, coreB == nullptr);
        if (coreA != nullptr) {
            EXPECT_EQ(coreA->x0, coreB->x0);
            EXPECT_EQ(coreA->y1, coreB->y1);
        }
    }
    EXPECT_EQ(fromPacked.NativeSize("missing").width, 0);
}

}  // namespace
