// Translucent fills blended straight into a surface give SDL's own pixels, byte for byte, in
// every format blended that way, inside the surface's clip and at every row length (the
// four-at-a-time part and the rest).
#include "engine/sdl/SurfaceBlend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace Engine;

// Compares BlendFillRect with SDL's software renderer by running both over identical pixels and
// matching the raw bytes of the two surfaces. Surface owns the SDL surface and frees it, so
// copying is deleted to avoid a double free. Scribble fills the pixels from a fixed seed, and
// ExpectSameAsSdl makes one comparison, which the tests repeat over formats, colours, rectangles
// and clips.
struct Surface {
    SDL_Surface* s = nullptr;
    explicit Surface(Uint32 format, int w = 23, int h = 7)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    // Takes whole rows by pitch, so the unused byte of formats without alpha, such as RGB888, has
    // to match too.
    std::vector<std::uint8_t> Bytes() const {
        const auto* p = static_cast<const std::uint8_t*>(s->pixels);
        return {p, p + std::size_t(s->pitch) * std::size_t(s->h)};
    }
};

void Scribble(Surface& surface, unsigned seed) {
    std::mt19937 random(seed);
    auto* p = static_cast<std::uint8_t*>(surface.s->pixels);
    for (int i = 0; i < surface.s->pitch * surface.s->h; ++i) p[i] = std::uint8_t(random());
}

// The same fill drawn by SDL's software renderer and blended here, over the same pixels.
void ExpectSameAsSdl(Uint32 format, SDL_Rect rect, SDL_Color color, const SDL_Rect* clip) {
    // Both surfaces have the same format and size, hence the same pitch, so one memcpy gives them
    // the same starting pixels.
    Surface bySdl(format), here(format);
    Scribble(bySdl, 7);
    std::memcpy(here.s->pixels, bySdl.s->pixels, std::size_t(here.s->pitch) * here.s->h);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl.s);
    ASSERT_NE(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, clip);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer, &rect);
    // The renderer may queue its commands; the flush makes the fill reach bySdl's pixels before
    // the renderer is destroyed and the bytes are read.
    SDL_RenderFlush(renderer);
    SDL_DestroyRenderer(renderer);

    // A null clip means the whole surface here, as it means no clipping for the renderer above.
    SDL_SetClipRect(here.s, clip);
    ASSERT_TRUE(BlendFillRect(here.s, rect, color));
    EXPECT_EQ(here.Bytes(), bySdl.Bytes())
        << SDL_GetPixelFormatName(format) << " rect " << rect.x << "," << rect.y << " " << rect.w
        << "x" << rect.h << " colour " << int(color.r) << "," << int(color.g) << ","
        << int(color.b) << "," << int(color.a);
}

TEST(SurfaceBlendTest, GivesSdlsPixelsInEveryFormat) {
    const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888,
                              SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGR888,
                              SDL_PIXELFORMAT_RGBA8888};
    // Alpha covers both ends and their neighbours: 0, 1, 254 and 255.
    const SDL_Color colours[] = {{0, 0, 0, 0},       {0, 0, 0, 1},     {0, 0, 0, 140},
                                 {255, 255, 255, 77}, {12, 200, 99, 128}, {255, 0, 128, 254},
                                 {31, 62, 93, 255}};
    for (Uint32 format : formats) {
        for (SDL_Color colour : colours) {
            ExpectSameAsSdl(format, {0, 0, 23, 7}, colour, nullptr);
            // Rows of 1, 4 + 3 and 13 pixels, and one reaching off the surface.
            ExpectSameAsSdl(format, {5, 1, 1, 3}, colour, nullptr);
            ExpectSameAsSdl(format, {2, 2, 7, 4}, colour, nullptr);
            // Columns -4 to 12 leave 0 to 12 on the surface: 13 pixels, three groups of four and
            // one over.
            ExpectSameAsSdl(format, {-4, -2, 17, 20}, colour, nullptr);
        }
    }
}

TEST(SurfaceBlendTest, KeepsWithinTheClip) {
    const SDL_Rect clip{3, 2, 11, 3};
    ExpectSameAsSdl(SDL_PIXELFORMAT_RGB888, {0, 0, 23, 7}, {40, 80, 120, 100}, &clip);
    // Columns 10 to 18 meet the clip's 3 to 13 in exactly four pixels, on rows 2 to 4.
    ExpectSameAsSdl(SDL_PIXELFORMAT_ARGB8888, {10, 0, 9, 6}, {40, 80, 120, 100}, &clip);
    // Wholly outside: nothing changes, and that is no failure.
    Surface surface(SDL_PIXELFORMAT_RGB888);
    Scribble(surface, 3);
    const std::vector<std::uint8_t> before = surface.Bytes();
    SDL_SetClipRect(surface.s, &clip);
    // The rows overlap the clip, but column 15 lies past its last column, 13.
    EXPECT_TRUE(BlendFillRect(surface.s, {15, 0, 5, 5}, {255, 255, 255, 128}));
    EXPECT_EQ(surface.Bytes(), before);
}

TEST(SurfaceBlendTest, LeavesOtherFormatsToSdl) {
    Surface packed(SDL_PIXELFORMAT_RGB565);
    ASSERT_NE(packed.s, nullptr);
    EXPECT_FALSE(CanBlendFill(*packed.s->format));
    EXPECT_FALSE(BlendFillRect(packed.s, {0, 0, 4, 4}, {0, 0, 0, 128}));
    // A null surface is refused with false, like an unsupported format.
    EXPECT_FALSE(BlendFillRect(nullptr, {0, 0, 4, 4}, {0, 0, 0, 128}));
}

}  // namespace
