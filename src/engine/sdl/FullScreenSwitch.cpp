/*
 * Toggle asks SDL for the window's present mode instead of keeping a flag, and windowed_ carries
 * place and size from the way in to the way out.
 */
#include "engine/sdl/FullScreenSwitch.h"

namespace Engine {

FullScreenSwitch::FullScreenSwitch(SDL_Window* window, int windowedWidth, int windowedHeight)
    : window_(window),
      windowed_{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                windowedWidth, windowedHeight} {}

void FullScreenSwitch::Toggle() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) {
        // Saved before the resize below, which would otherwise overwrite them with the display's.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect display{};
        // When the bounds cannot be read, full screen is still requested, from the windowed size.
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

}  // namespace Engine
