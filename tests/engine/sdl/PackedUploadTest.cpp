// Textures made straight from packed pictures: the same pixels and the same opaque part as a
// texture uploaded from the picture itself (halved as the sprite textures halve it).
#include "engine/sdl/PackedUpload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/sdl/Occlusion.h"
#include "engine/sdl/SoftwareTarget.h"
#include "engine/sdl/SpriteTextures.h"
#include "engine/sdl/UnpackWorker.h"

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
    // One source gives a picture as it is, the other packed: every copy of it the same, and
    // the packed source is never asked for a whole picture. A tall opaque one is unpacked in
    // two parts at once (this thread and the worker's), a translucent one in one pass. A large
    // opaque one (a backdrop) is made in the order of the canvas pictures it is drawn into,
    // from packed rows and from a picture given as it is.
    auto opaqueOf = [](int w, int h) {
        RgbaImage opaque(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                opaque.Set(x, y, {uint8_t(x), uint8_t(y), uint8_t((x * y) >> 6), 255});
        return opaque;
    };
    for (const RgbaImage& note : {Sample(200, 120, 11), opaqueOf(300, 200), opaqueOf(400, 330)}) {
        const int nw = note.Width(), nh = note.Height();
        const auto packed = std::make_shared<const PackedImage>(*PackedImage::Pack(note));
        SdlTest::SoftwareTarget target(nw, nh);
        SpriteTextures plain(target.Renderer(),
                             [&](std::string_view id) { return id == "note" ? &note : nullptr; });
        SpriteTextures fromPacked(target.Renderer(), [&](std::string_view id) -> SpritePicture {
            if (id == "note")
                return packed;
            return nullptr;
        });
        // Made side by side on the workers while a frame is prepared: the same again, once
        // the frame's pictures are finished.
        SpriteTextures sideBySide(target.Renderer(), [&](std::string_view) -> SpritePicture {
            return packed;
        });
        for (float scale : {1.0f, 0.45f, 0.2f, 0.1f}) {
            plain.BeginFrame();
            fromPacked.BeginFrame();
            sideBySide.BeginFrame(false, true);
            const float width = float(nw) * scale, height = float(nh) * scale;
            const auto a = plain.Get("note", width, height);
            const auto b = fromPacked.Get("note", width, height);
            const auto c = sideBySide.Get("note", width, height);
            ASSERT_NE(c.texture, nullptr);
            sideBySide.FinishPictures();
            ASSERT_NE(a.texture, nullptr);
            ASSERT_NE(b.texture, nullptr);
            if (scale == 1.0f && nw * nh * 4 >= int(SpriteTextures::LARGE_BYTES)) {
                for (SDL_Texture* t : {a.texture, b.texture}) {
                    Uint32 format = 0;
                    SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
                    EXPECT_EQ(format, Uint32(SDL_PIXELFORMAT_ARGB8888)) << nw << "x" << nh;
                }
            }
            EXPECT_EQ(b.width, nw);
            EXPECT_EQ(b.height, nh);
            int w = 0, h = 0;
            SDL_QueryTexture(a.texture, nullptr, nullptr, &w, &h);
            EXPECT_EQ(Drawn(target.Renderer(), a.texture, w, h).Pixels(),
                      Drawn(target.Renderer(), b.texture, w, h).Pixels())
                << nw << "x" << nh << " drawn at " << scale;
            EXPECT_EQ(Drawn(target.Renderer(), a.texture, w, h).Pixels(),
                      Drawn(target.Renderer(), c.texture, w, h).Pixels())
                << nw << "x" << nh << " drawn at " << scale << ", made side by side";
            const PixelRect* coreC = sideBySide.OpaqueCore(c.texture);
            const PixelRect* coreA = plain.OpaqueCore(a.texture);
            const PixelRect* coreB = fromPacked.OpaqueCore(b.texture);
            // (a tall opaque one is still made at once, in two parts)
            ASSERT_EQ(coreA == nullptr, coreC == nullptr);
            if (coreA != nullptr) {
                EXPECT_EQ(coreA->x0, coreC->x0);
                EXPECT_EQ(coreA->y1, coreC->y1);
            }
            ASSERT_EQ(coreA == nullptr, coreB == nullptr);
            if (coreA != nullptr) {
                EXPECT_EQ(coreA->x0, coreB->x0);
                EXPECT_EQ(coreA->y0, coreB->y0);
                EXPECT_EQ(coreA->x1, coreB->x1);
                EXPECT_EQ(coreA->y1, coreB->y1);
            }
        }
        EXPECT_EQ(fromPacked.NativeSize("missing").width, 0);
    }
}

}  // namespace

namespace {

using namespace Engine;

// A sprite source holding packed pictures, as the game's does for its backdrops.
struct PackedSource {
    std::map<std::string, std::shared_ptr<const PackedImage>> pictures;
    std::map<std::string, int> asked;

    void Add(const std::string& id, const RgbaImage& picture) {
        pictures[id] = std::make_shared<const PackedImage>(*PackedImage::Pack(picture));
    }
    SpritePicture operator()(std::string_view id) {
        ++asked[std::string(id)];
        auto it = pictures.find(std::string(id));
        if (it == pictures.end())
            return nullptr;
        return it->second;
    }
};

TEST(SpriteTexturesWarm, APictureUnpackedAheadShowsAsOneMadeWhenAskedFor) {
    PackedSource source;
    source.Add("wall", Sample(300, 170, 5));
    SdlTest::SoftwareTarget target(300, 170);
    SpriteTextures ahead(target.Renderer(), std::ref(source));
    ahead.SetPeekSource(std::ref(source));
    SpriteTextures now(target.Renderer(), std::ref(source));
    for (float width : {300.0f, 140.0f, 60.0f}) {
        ahead.BeginFrame();
        now.BeginFrame();
        // Never asked for yet: its size comes from the packed picture, nothing is painted.
        ahead.Warm("wall", width, width * 0.56f);
        EXPECT_EQ(ahead.WarmingCount(), 1u) << width;
        ahead.Warm("wall", width, width * 0.56f);  // on its way already
        EXPECT_EQ(ahead.WarmingCount(), 1u) << width;
        const auto a = ahead.Get("wall", width, width * 0.56f);
        const auto b = now.Get("wall", width, width * 0.56f);
        EXPECT_EQ(ahead.WarmingCount(), 0u) << width;
        ASSERT_NE(a.texture, nullptr);
        ASSERT_NE(b.texture, nullptr);
        int w = 0, h = 0, bw = 0, bh = 0;
        SDL_QueryTexture(a.texture, nullptr, nullptr, &w, &h);
        SDL_QueryTexture(b.texture, nullptr, nullptr, &bw, &bh);
        ASSERT_EQ(w, bw);
        ASSERT_EQ(h, bh);
        EXPECT_EQ(Drawn(target.Renderer(), a.texture, w, h).Pixels(),
                  Drawn(target.Renderer(), b.texture, w, h).Pixels())
            << width;
        const PixelRect* ca = ahead.OpaqueCore(a.texture);
        const PixelRect* cb = now.OpaqueCore(b.texture);
        ASSERT_EQ(ca == nullptr, cb == nullptr);
        if (ca != nullptr) {
            EXPECT_EQ(ca->x0, cb->x0);
            EXPECT_EQ(ca->y0, cb->y0);
            EXPECT_EQ(ca->x1, cb->x1);
            EXPECT_EQ(ca->y1, cb->y1);
        }
        // Made ahead, it is there without the frame asking the source again.
        ahead.Warm("wall", width, width * 0.56f);
        EXPECT_EQ(ahead.WarmingCount(), 0u);
    }
}

TEST(SpriteTexturesWarm, NothingIsStartedThatWouldNeedPainting) {
    // A source that paints (its pictures are not packed) is never asked for a picture ahead.
    RgbaImage plain = Sample(64, 64, 9);
    int asked = 0;
    SdlTest::SoftwareTarget target(64, 64);
    SpriteTextures sprites(target.Renderer(), [&](std::string_view) {
        ++asked;
        return &plain;
    });
    sprites.BeginFrame();
    sprites.Warm("never asked", 64, 64);
    EXPECT_EQ(asked, 0);
    ASSERT_NE(sprites.Get("plain", 64, 64).texture, nullptr);
    sprites.Warm("plain", 32, 32);  // held whole by the source: made when asked for
    EXPECT_EQ(sprites.WarmingCount(), 0u);
}

TEST(SpriteTexturesWarm, WhatIsOnItsWayIsNotLostWhenThingsGoMeanwhile) {
    struct Case {
        const char* name;
        std::function<void(SpriteTextures&, PackedSource&)> meanwhile;
    };
    const std::vector<Case> cases = {
        // The source lets its packed picture go while the worker reads it.
        {"the source forgets it", [](SpriteTextures&, PackedSource& s) { s.pictures.clear(); }},
        // Every texture dropped (the renderer lost them) while one is being written.
        {"every texture dropped", [](SpriteTextures& t, PackedSource&) { t.Clear(); }},
        // Frames go by: it is taken in when done and kept for the frame about to draw it.
        {"frames go by",
         [](SpriteTextures& t, PackedSource&) {
             std::vector<SDL_Texture*> retired;
             for (int i = 0; i < 3; ++i) {
                 t.BeginFrame();
                 t.EvictUnused(100, 100, 100, retired);
             }
             EXPECT_TRUE(retired.empty());
         }},
    };
    for (const Case& c : cases) {
        PackedSource source;
        for (int i = 0; i < 6; ++i) source.Add("wall" + std::to_string(i), Sample(400, 300, 7));
        SdlTest::SoftwareTarget target(400, 300);
        {
            SpriteTextures sprites(target.Renderer(), std::ref(source));
            sprites.SetPeekSource(std::ref(source));
            sprites.BeginFrame();
            for (int i = 0; i < 6; ++i) sprites.Warm("wall" + std::to_string(i), 400, 300);
            c.meanwhile(sprites, source);
            sprites.BeginFrame();
            const auto found = sprites.Get("wall5", 400, 300);
            // Taken from the job still on its way, or made afresh after a Clear.
            EXPECT_NE(found.texture, nullptr) << c.name;
            // wall5 was waited for; the others are taken in when done, or were dropped.
            EXPECT_LE(sprites.WarmingCount(), 5u) << c.name;
            // Destroyed with jobs still queued: they are dropped, nothing is written after.
            sprites.Warm("wall0", 200, 150);
        }
    }
}

TEST(SpriteTexturesWarm, ADamagedPictureIsNotTakenIn) {
    PackedSource source;
    const RgbaImage picture = Sample(120, 90, 4);
    const auto packed = PackedImage::Pack(picture);
    source.pictures["wall"] = std::make_shared<const PackedImage>(PackedImage::FromBytes(
        120, 90, {packed->Bytes().begin(), packed->Bytes().begin() + 30}));
    SdlTest::SoftwareTarget target(120, 90);
    SpriteTextures sprites(target.Renderer(), std::ref(source));
    sprites.SetPeekSource(std::ref(source));
    sprites.BeginFrame();
    sprites.Warm("wall", 120, 90);
    EXPECT_EQ(sprites.WarmingCount(), 1u);
    EXPECT_EQ(sprites.Get("wall", 120, 90).texture, nullptr);
    EXPECT_EQ(sprites.WarmingCount(), 0u);
}

TEST(SpriteTexturesSideBySide, ADamagedPictureShowsNothingAndNothingIsLeftWriting) {
    PackedSource source;
    const auto packed = PackedImage::Pack(Sample(120, 90, 4));
    source.pictures["wall"] = std::make_shared<const PackedImage>(PackedImage::FromBytes(
        120, 90, {packed->Bytes().begin(), packed->Bytes().begin() + 30}));
    for (int i = 0; i < 8; ++i) source.Add("note" + std::to_string(i), Sample(90, 60, 3));
    SdlTest::SoftwareTarget target(120, 90);
    {
        SpriteTextures sprites(target.Renderer(), std::ref(source));
        sprites.BeginFrame(false, true);
        // Handed out at once (commands may name it), see-through once it turns out damaged.
        SDL_Texture* wall = sprites.Get("wall", 120, 90).texture;
        ASSERT_NE(wall, nullptr);
        sprites.FinishPictures();
        const RgbaImage drawn = Drawn(target.Renderer(), wall, 120, 90);
        EXPECT_TRUE(std::all_of(drawn.Pixels().begin(), drawn.Pixels().end(),
                                [](uint8_t b) { return b == 0; }));
        EXPECT_EQ(sprites.Get("wall", 120, 90).texture, wall) << "not made again every frame";
        // Dropped, or the textures destroyed, while pictures are still being made.
        sprites.BeginFrame(false, true);
        for (int i = 0; i < 4; ++i) sprites.Get("note" + std::to_string(i), 45, 30);
        sprites.Clear();
        sprites.BeginFrame(false, true);
        for (int i = 4; i < 8; ++i) sprites.Get("note" + std::to_string(i), 45, 30);
    }
}

TEST(UnpackWorker, AJobNotStartedYetIsTakenBackAndNeverRun) {
    // One thread, busy with a large picture: the job queued behind it is taken back, left
    // alone by the worker and done.
    RgbaImage large(1280, 720);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) large.Set(x, y, {uint8_t(x), uint8_t(y), 9, 255});
    const auto big = std::make_shared<const PackedImage>(*PackedImage::Pack(large));
    const auto small = std::make_shared<const PackedImage>(*PackedImage::Pack(Sample(16, 16, 2)));
    std::vector<uint8_t> bigPixels(1280u * 720u * 4u), smallPixels(16u * 16u * 4u, 7);
    UnpackWorker worker(1);
    auto first = worker.Start(big, 0, bigPixels.data(), 1280 * 4);
    auto second = worker.Start(small, 0, smallPixels.data(), 16 * 4);
    ASSERT_TRUE(worker.TakeBack(*second));
    EXPECT_TRUE(UnpackWorker::Done(*second));
    UnpackWorker::Wait(*first);
    EXPECT_TRUE(first->ok);
    EXPECT_FALSE(worker.TakeBack(*first)) << "a job done is not taken back";
    EXPECT_TRUE(std::all_of(smallPixels.begin(), smallPixels.end(), [](uint8_t b) { return b == 7; }));
}

}  // namespace
