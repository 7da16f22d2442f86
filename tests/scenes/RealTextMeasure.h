#pragma once
// Labels measured with the font the renderer draws them in, for as long as this lives: what
// tests of text fit and layout need instead of the estimate.
#include <SDL.h>

#include <memory>

#include "engine/sdl/UiRenderer.h"
#include "scenes/GameAssets.h"

namespace GameTest {

class RealTextMeasure {
public:
    explicit RealTextMeasure(Launch::GameAssets& assets)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)),
          ui_(std::make_unique<Engine::UiRenderer>(
              renderer_, [&assets](std::string_view id) { return assets.Sprite(id); })) {
        ui_->InstallTextMeasure();
    }
    ~RealTextMeasure() {
        ui_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    RealTextMeasure(const RealTextMeasure&) = delete;
    RealTextMeasure& operator=(const RealTextMeasure&) = delete;

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<Engine::UiRenderer> ui_;
};

}  // namespace GameTest
