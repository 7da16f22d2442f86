/*
 * Draws the current scenes into memory through a temporary SDL surface and software renderer, then
 * both returns the pixels and writes them out as a PNG.
 */
#include "ScreenShot.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/scene/Device.h"
#include "engine/sdl/UiRenderer.h"

namespace GameTest {

Engine::RgbaImage ShootScreen(Engine::HeadlessDriver& driver, Launch::GameAssets& assets,
                              const std::filesystem::path& fallbackFolder,
                              const std::string& name) {
    return ShootScreenAt(Engine::Screen::Width(), Engine::Screen::Height(), driver, assets,
                         fallbackFolder, name);
}

// Width and height size only the surface; Engine::Screen stays as the caller set it.
Engine::RgbaImage ShootScreenAt(int width, int height, Engine::HeadlessDriver& driver,
                                Launch::GameAssets& assets,
                                const std::filesystem::path& fallbackFolder,
                                const std::string& name) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Engine::RgbaImage image;
    {
        // The inner scope ends this object's life before the SDL renderer it was given is
        // destroyed.
        Engine::UiRenderer ui(renderer,
                              [&assets](std::string_view id) { return assets.Sprite(id); });
        ui.InstallTextMeasure();
        // The frame runs after the text measure is installed, so any label measuring in it already
        // uses that measure.
        driver.AdvanceFrame();
        ui.Prepare();
        ui.Draw();
        image = Engine::FromSurface(surface);
    }
    // The renderer goes before the surface it draws into.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    const char* keep = std::getenv("EB_KEEP_SCREENSHOTS");
    const std::filesystem::path folder = keep != nullptr ? keep : fallbackFolder;
    // Creates missing parent folders too, and an existing folder is no error.
    std::filesystem::create_directories(folder);
    Engine::SavePng(image, folder / (name + ".png"));
    return image;
}

}  // namespace GameTest
