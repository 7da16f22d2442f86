#pragma once
#include <cstddef>
#include <memory>

#include "engine/paint/PackedImage.h"
#include "engine/paint/RgbaImage.h"

namespace Engine {

// A sprite's picture as a source holds it: as it is, or packed (a large picture kept small
// between uses; its texture is then made straight from the packed bytes). Neither: no such
// sprite.
struct SpritePicture {
    const RgbaImage* image = nullptr;
    // Shared: a texture may be made from it on another thread while the source lets it go.
    std::shared_ptr<const PackedImage> packed;

    SpritePicture() = default;
    SpritePicture(std::nullptr_t) {}
    SpritePicture(const RgbaImage* picture) : image(picture) {}
    SpritePicture(std::shared_ptr<const PackedImage> picture) : packed(std::move(picture)) {}
    int Width() const { return image ? image->Width() : packed ? packed->Width() : 0; }
    int Height() const { return image ? image->Height() : packed ? packed->Height() : 0; }
    bool Empty() const { return Width() == 0 || Height() == 0; }
};

}  // namespace Engine
