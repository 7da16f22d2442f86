/*
 * Tries the listed flag sets in order and returns the first renderer made; a failure just leads to
 * the next.
 */
#include "engine/sdl/WindowRenderer.h"

namespace Engine {

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, const RendererFactory& create) {
    for (Uint32 flags : WINDOW_RENDERER_REQUESTS) {
        SDL_Renderer* renderer =
            create ? create(window, flags) : SDL_CreateRenderer(window, -1, flags);
        if (renderer != nullptr)
            return renderer;
    }
    return nullptr;
}

}  // namespace Engine
