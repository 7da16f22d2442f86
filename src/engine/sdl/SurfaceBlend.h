#pragma once
// Translucent solid rectangles blended straight into a surface's pixels.
//
// SDL's software renderer blends a translucent fill one pixel at a time, dividing every
// channel: a dimmer over a 1280x720 window costs more than a millisecond in every frame it
// fades. Here the same arithmetic runs four pixels at a time and gives the very pixels SDL
// gives, so what is blended here and what SDL blends meet without a seam.
#include <SDL.h>

namespace Engine {

// True for the formats blended here: four bytes a pixel, one byte a channel.
bool CanBlendFill(const SDL_PixelFormat& format);

// Blends `color` (SDL_BLENDMODE_BLEND) over `rect` of `surface`, within the surface's clip
// rectangle. False, with nothing drawn, when the format is not one of CanBlendFill's or the
// surface cannot be locked.
bool BlendFillRect(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color);

}  // namespace Engine
