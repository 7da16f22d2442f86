#pragma once
// A software renderer on a plain surface, as headless screenshots use: no display needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/paint/RgbaImage.h"

namespace SdlTest {

class SoftwareTarget {
public:
    SoftwareTarget(int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    }
    ~SoftwareTarget() {
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (surface_)
            SDL_FreeSurface(surface_);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    Engine::RgbaImage Picture() const { return Engine::FromSurface(surface_); }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// A picture of one colour.
inline Engine::RgbaImage Solid(int w, int h, Engine::Rgba8 c) {
    Engine::RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.Set(x, y, c);
    return image;
}

}  // namespace SdlTest
