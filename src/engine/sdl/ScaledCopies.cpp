#include "engine/sdl/ScaledCopies.h"

#include <algorithm>

namespace Engine {

namespace {

constexpr std::int64_t KEEP_FRAMES = 60;
// A copy of a quarter of a megabyte or more (a backdrop drawn smaller, a side of the room)
// holds as much as a picture: it goes a few frames after it was last drawn (a camera travel
// moves everything, and what is left behind is not drawn again soon); making it again costs
// one scaled copy.
constexpr std::int64_t LARGE_KEEP_FRAMES = 6;
constexpr std::int64_t LARGE_BYTES = 256 << 10;
constexpr int MAX_SIDE = 4096;

}  // namespace

ScaledCopies::ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    capable_ = SDL_GetRendererInfo(renderer_, &info) == 0 &&
               (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
               (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    enabled_ = capable_;
}

void ScaledCopies::SetEnabled(bool on) {
    enabled_ = on && capable_;
    if (!enabled_)
        DropAll();
}

ScaledCopies::~ScaledCopies() {
    DropAll();
}

size_t ScaledCopies::Count() const {
    return size_t(std::count_if(copies_.begin(), copies_.end(),
                                [](const auto& entry) { return entry.second.texture != nullptr; }));
}

void ScaledCopies::DropAll() {
    for (auto& [key, copy] : copies_) {
        if (copy.texture)
            SDL_DestroyTexture(copy.texture);
    }
    copies_.clear();
}

void ScaledCopies::DropOf(SDL_Texture* texture) {
    for (auto it = copies_.lower_bound(Key{texture});
         it != copies_.end() && it->first.texture == texture;) {
        if (it->second.texture)
            SDL_DestroyTexture(it->second.texture);
        it = copies_.erase(it);
    }
}

void ScaledCopies::EvictUnused(std::int64_t frame, bool allUnused) {
    for (auto it = copies_.begin(); it != copies_.end();) {
        const Copy& copy = it->second;
        const bool large = std::int64_t(it->first.width) * it->first.height * 4 >= LARGE_BYTES;
        const std::int64_t keep = allUnused                            ? 0
                                  : !copy.texture || copy.transient ? 1
                                  : large                           ? LARGE_KEEP_FRAMES
                                                                    : KEEP_FRAMES;
        if (frame - copy.lastUsed > keep) {
            if (copy.texture)
                SDL_DestroyTexture(copy.texture);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* ScaledCopies::For(SDL_Texture* texture, const SDL_Rect& src, int width, int height,
                               std::int64_t frame, bool now) {
    if (!enabled_ || (src.w == width && src.h == height) || width <= 0 || height <= 0 ||
        width > MAX_SIDE || height > MAX_SIDE)
        return nullptr;
    // A part one texel thin stretched over an area (a border, a flat fill of a panel) gives
    // the same colour along the stretch wherever it is clipped, so it needs no copy; a copy
    // would hold a whole area of pixels for it (the game room had six of these, 4 MB).
    if ((src.w <= 1 && width > 1) || (src.h <= 1 && height > 1))
        return nullptr;
    const Key key{texture, src.x, src.y, src.w, src.h, width, height};
    auto [it, inserted] = copies_.try_emplace(key);
    Copy& copy = it->second;
    if (copy.texture == nullptr) {
        // Only a size drawn in two frames running is kept: a picture growing or shrinking
        // in an animation would otherwise make a copy per frame that is never used again.
        const bool seenJustBefore = !inserted && copy.lastUsed >= frame - 1;
        copy.lastUsed = frame;
        if (!seenJustBefore && !now)
            return nullptr;
        // One made at once is let go soon unless its size is drawn again next frame.
        copy.transient = !seenJustBefore;
        copy.texture = Make(texture, src, width, height);
        if (copy.texture == nullptr)
            return nullptr;
    }
    if (copy.transient && copy.lastUsed == frame - 1)
        copy.transient = false;
    copy.lastUsed = frame;
    return copy.texture;
}

SDL_Texture* ScaledCopies::Make(SDL_Texture* texture, const SDL_Rect& src, int width, int height) {
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (made == nullptr)
        return nullptr;
    // The same filtering the renderer applies when it draws the picture scaled, done once:
    // drawing the copy unscaled then gives the same pixels.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureScaleMode(texture, &scale);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, made);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopy(renderer_, texture, &src, nullptr);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(made, blend);
    SDL_SetTextureScaleMode(made, scale);
    return made;
}

}  // namespace Engine
