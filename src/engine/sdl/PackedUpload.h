#pragma once
// Textures made straight from packed pictures. A backdrop's 3.7 MB never exist as a picture
// beside its texture: its rows come out of the packed bytes a band at a time, are halved on
// the way for a smaller copy, and go into the texture band by band, so making it holds a
// band's worth of rows more than the texture itself.
#include <SDL.h>

#include "engine/paint/PackedImage.h"
#include "engine/sdl/DirtyRegion.h"

namespace Engine {

// The picture's size halved `level` times, as HalveImage rounds it.
int HalvedSide(int side, int level);

// A texture of the picture halved `level` times (0: as it is), with the pixels HalveImage and
// UploadTexture would give it; `opaqueCore` gets its LargestOpaqueRect. Null when the packed
// bytes are damaged or the texture cannot be made.
SDL_Texture* UploadPacked(SDL_Renderer* renderer, const PackedImage& packed, int level,
                          PixelRect& opaqueCore);

}  // namespace Engine
