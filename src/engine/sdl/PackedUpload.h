#pragma once
// Textures made straight from packed pictures. A backdrop's 3.7 MB never exist as a picture
// beside its texture: its rows come out of the packed bytes a band at a time, are halved on
// the way for a smaller copy, and go into the texture band by band, so making it holds a
// band's worth of rows more than the texture itself.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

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

// The rows of that picture, top to bottom, to `sink` (each valid during the call), and its
// LargestOpaqueRect; false when the packed bytes are damaged. Touches nothing but the
// picture and what `sink` does: safe on any thread.
// From source row `firstRow` (a multiple of the picture's ChunkRows) to `endRow` (-1: the
// last) only, the rows of the halved picture they make; the opaque part is then known only
// of an opaque picture.
// `scratch`: see PackedImage::UnpackRows.
bool UnpackLevel(const PackedImage& packed, int level,
                 const std::function<void(int y, const uint8_t* row)>& sink,
                 PixelRect& opaqueCore, int firstRow = 0, int endRow = -1,
                 std::vector<uint8_t>* scratch = nullptr);
// The same rows written into `pixels`, `pitch` bytes apart (a texture's locked pixels), which
// begin with row `pixelsRow` of the halved picture; with `argb`, in SDL's ARGB8888 order
// (the order of a canvas picture, which a picture drawn into it is then copied as it is).
bool UnpackInto(const PackedImage& packed, int level, uint8_t* pixels, int pitch,
                PixelRect& opaqueCore, int firstRow = 0, int endRow = -1, int pixelsRow = 0,
                bool argb = false);
// A row of pixels as bytes R, G, B, A into SDL's ARGB8888 (a 32-bit value per pixel); the
// two may be the same row.
void RgbaToArgbRow(const uint8_t* rgba, int pixels, uint8_t* argb);
// Where the picture halved `level` times may be cut into two parts unpacked at the same time
// (a source row); -1 when it may not (small, or not wholly opaque: its opaque part is found
// in one pass over every row).
int SplitRow(const PackedImage& packed, int level);

}  // namespace Engine
