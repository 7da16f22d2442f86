#pragma once
// A picture of the loaded scenes as the renderer draws them on a software surface of the
// reference size, after one more frame. Kept in EB_KEEP_SCREENSHOTS when that names a folder
// (for a look), else in `fallbackFolder`.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/paint/RgbaImage.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/ui/UiDriver.h"
#include "scenes/GameAssets.h"

namespace GameTest {

inline constexpr int SHOT_WIDTH = 1920;
inline constexpr int SHOT_HEIGHT = 1080;

inline Engine::RgbaImage ShootScene(Launch::GameAssets& assets, Engine::HeadlessDriver& driver,
                                    const std::filesystem::path& fallbackFolder,
                                    const std::string& name) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, SHOT_WIDTH, SHOT_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Engine::RgbaImage image;
    {
        Engine::UiRenderer ui(renderer,
                              [&assets](std::string_view id) { return assets.Picture(id); });
        ui.InstallTextMeasure();
        driver.AdvanceFrame();
        ui.Prepare();
        ui.Draw();
        image = Engine::FromSurface(surface);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    const char* keep = std::getenv("EB_KEEP_SCREENSHOTS");
    const std::filesystem::path folder = keep != nullptr ? keep : fallbackFolder;
    std::filesystem::create_directories(folder);
    Engine::SavePng(image, folder / (name + ".png"));
    return image;
}

// The picture's colour at a point of a named element; fx and fy are fractions of the element
// from its lower left corner.
inline Engine::Rgba8 ColourAt(const Engine::RgbaImage& image, const std::string& element,
                              float fx = 0.5f, float fy = 0.5f) {
    const auto rect = *Engine::UI::UiDriver::ScreenRect(*Engine::UI::UiDriver::Find(element));
    return image.At(static_cast<int>(rect.x + rect.width * fx),
                    static_cast<int>(SHOT_HEIGHT - (rect.y + rect.height * fy)));
}

}  // namespace GameTest
