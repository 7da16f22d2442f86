#pragma once
// The renderer a window draws with: SDL's accelerated renderer (the GPU) wherever there is
// one, paced by the display's vertical sync if it offers that and else without it, and only
// when neither can be had SDL's software renderer.
#include <SDL.h>

#include <array>
#include <functional>

namespace Engine {

// What is asked for, in turn.
inline constexpr std::array<Uint32, 3> WINDOW_RENDERER_REQUESTS{
    SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
    SDL_RENDERER_SOFTWARE};

// Makes a renderer for the window with the given flags (SDL_CreateRenderer when empty).
using RendererFactory = std::function<SDL_Renderer*(SDL_Window*, Uint32 flags)>;

// The first renderer `create` gives for WINDOW_RENDERER_REQUESTS; null when none.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, const RendererFactory& create = {});

}  // namespace Engine
