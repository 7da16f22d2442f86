// A window asks for SDL's accelerated renderer first (with vsync, then without) and takes the
// software renderer only when no accelerated one can be had; on a display without a GPU the
// fallback gives a renderer that draws.
#include "engine/sdl/WindowRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::CreateWindowRenderer;

TEST(WindowRenderer, AsksForTheAcceleratedRendererFirstAndFallsBackToSoftware) {
    struct Case {
        const char* what;
        int firstThatWorks;  // index into the requests, or -1: none works
        std::vector<Uint32> asked;
    };
    const Uint32 gpuSync = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    const Case cases[] = {
        {"a GPU with vsync", 0, {gpuSync}},
        {"a GPU without vsync", 1, {gpuSync, SDL_RENDERER_ACCELERATED}},
        {"no GPU", 2, {gpuSync, SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE}},
        {"nothing at all", -1, {gpuSync, SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE}},
    };
    // Stands for a renderer; never used as one.
    static int token = 0;
    SDL_Renderer* const made = reinterpret_cast<SDL_Renderer*>(&token);
    for (const Case& c : cases) {
        std::vector<Uint32> asked;
        SDL_Renderer* got = CreateWindowRenderer(nullptr, [&](SDL_Window*, Uint32 flags) {
            asked.push_back(flags);
            return int(asked.size()) - 1 == c.firstThatWorks ? made : nullptr;
        });
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(got, c.firstThatWorks >= 0 ? made : nullptr) << c.what;
    }
}

TEST(WindowRenderer, AWindowWithoutAGpuGetsTheSoftwareRenderer) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = CreateWindowRenderer(window);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
    EXPECT_NE(info.flags & SDL_RENDERER_SOFTWARE, 0u) << info.name;
    SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
    EXPECT_EQ(SDL_RenderClear(renderer), 0);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
