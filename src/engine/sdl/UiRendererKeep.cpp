// What the renderer keeps between frames and when it lets it go: label pictures, sprite
// pictures, scaled copies and world-canvas pictures, and what must be drawn again when a
// texture something was made from goes away.
#include "engine/sdl/CameraPictures.h"
#include "engine/sdl/UiRenderer.h"

namespace Engine {

namespace {

// Three seconds: long enough for a label or picture about to come back, short enough that a
// screen left behind does not hold its pictures (a payment screen has hundreds of labels).
constexpr std::int64_t TEXT_KEEP_FRAMES = 180;
constexpr std::int64_t SPRITE_KEEP_FRAMES = 180;
constexpr std::int64_t WORLD_TARGET_KEEP_FRAMES = 2;
// The kept mapped corners of images and canvases not drawn for this long.
constexpr std::int64_t MEMO_KEEP_FRAMES = 64;
// A large picture (a backdrop, or one of its halved copies) goes a third of a second after
// it was last drawn, and one coming back is unpacked from the picture source in about 10 ms;
// one only painted into a place's canvas picture lately (a camera travel) goes with the
// canvas picture. A backdrop itself (SpriteTextures::RESTING_BYTES) goes two frames after it
// last painted a canvas picture, which names it by a stand-in from then on; one not held is
// painted in a band at a time: a travel holds the canvas pictures and no backdrop.
constexpr std::int64_t LARGE_SPRITE_KEEP_FRAMES = 20;

}  // namespace

void UiRenderer::RetireAll(const std::vector<SDL_Texture*>& textures) {
    for (SDL_Texture* t : textures) {
        Retire(t);
        scaled_.DropOf(t);
    }
    if (pictures_ && !textures.empty())
        pictures_->Retire(textures);
}

void UiRenderer::Retire(SDL_Texture* texture) {
    for (auto& [id, target] : worldTargets_) {
        if (!target.paintedValid)
            continue;
        for (const Command& c : target.painted.commands) {
            if (c.texture == texture) {
                target.paintedValid = false;
                break;
            }
        }
    }
    if (!drawnOnce_)
        return;
    for (const Command& c : drawn_.commands) {
        if (c.texture == texture) {
            drawnOnce_ = false;
            return;
        }
    }
}

void UiRenderer::ReleaseUnused() {
    EvictUnused(true);
}

void UiRenderer::EvictUnused(bool allUnused) {
    // What images and canvases are no longer drawn need not be remembered; looked over now
    // and then, as it is a pass over every image.
    if (allUnused || frame_ % MEMO_KEEP_FRAMES == 0) {
        const std::int64_t keep = allUnused ? 0 : MEMO_KEEP_FRAMES;
        std::erase_if(imageMemos_,
                      [&](const auto& e) { return frame_ - e.second.lastUsed > keep; });
        imageOrder_.clear();  // the last frame's order may name memos just let go
        std::erase_if(textMemos_, [&](const auto& e) { return frame_ - e.second.lastUsed > keep; });
        std::erase_if(projections_,
                      [&](const auto& e) { return frame_ - e.second.lastUsed > keep; });
        std::erase_if(worldSeen_, [&](const auto& e) { return frame_ - e.second.frame > keep; });
        std::erase_if(grids_, [&](const auto& e) { return frame_ - e.second.lastUsed > keep; });
    }
    const std::int64_t textKeep = allUnused ? 0 : TEXT_KEEP_FRAMES;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > textKeep) {
            if (it->second.texture) {
                Retire(it->second.texture);
                scaled_.DropOf(it->second.texture);
                SDL_DestroyTexture(it->second.texture);
            }
            it = texts_.erase(it);
            ++textsErased_;
        } else {
            ++it;
        }
    }
    // A sprite picture not drawn for a while goes too (a screen left behind, a place out of
    // view); it is made again from the picture source when it comes back.
    std::vector<SDL_Texture*> retired;
    sprites_.EvictUnused(allUnused ? 0 : SPRITE_KEEP_FRAMES,
                         allUnused ? 0 : LARGE_SPRITE_KEEP_FRAMES,
                         allUnused ? 0 : WORLD_TARGET_KEEP_FRAMES, retired);
    RetireAll(retired);
    scaled_.EvictUnused(frame_, allUnused);
    // A canvas picture costs a whole screen of pixels and is painted again in a few
    // milliseconds: it goes a couple of frames after its canvas left the view.
    for (auto it = worldTargets_.begin(); it != worldTargets_.end();) {
        if (frame_ - it->second.lastUsed > (allUnused ? 0 : WORLD_TARGET_KEEP_FRAMES)) {
            if (it->second.texture) {
                Retire(it->second.texture);
                SDL_DestroyTexture(it->second.texture);
            }
            it = worldTargets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
