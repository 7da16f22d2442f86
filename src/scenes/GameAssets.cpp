/*
 * Answers picture requests from the cheapest store that has the id: whole pictures already
 * unpacked, those the library holds, packed copies, and last a new painting. Picture returns whole
 * pixels and feeds KeepPacked after painting; Sprite prefers a packed copy and otherwise falls
 * back to Picture. Both stores of whole pictures share one byte count, while packed copies have
 * their own. Clips are cached separately and are not touched when pictures are released.
 */
#include "scenes/GameAssets.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>

namespace Launch {

// Packed copies stay, so a large picture can come back without painting. The held records must go
// together with the library whose contents they mirror.
void GameAssets::ReleasePictures() {
    if (!sprites_ && unpacked_.empty())
        return;
    sprites_.reset();
    unpacked_.clear();
    held_.clear();
    heldBytes_ = 0;
#if defined(__GLIBC__)
    // The pictures were large blocks in the middle of the heap; hand the pages back.
    malloc_trim(0);
#endif
}

const Engine::RgbaImage* GameAssets::Picture(std::string_view id) {
    if (auto it = unpacked_.find(id); it != unpacked_.end())
        return it->second.get();
    // The check runs before the new size is known, so the limit can be passed by one picture: with
    // 5 MiB held, a 4 MiB picture still makes 9, and the next new id frees them all.
    if (held_.find(id) == held_.end() && heldBytes_ >= MAX_HELD_BYTES)
        ReleasePictures();  // a new picture is coming: make room first
    if (held_.find(id) == held_.end()) {
        if (auto it = packed_.find(id); it != packed_.end()) {
            it->second.lastUsed = ++uses_;
            auto picture = std::make_unique<Engine::RgbaImage>(it->second.image->Unpack());
            if (!picture->Empty()) {
                heldBytes_ += picture->Pixels().size();
                return unpacked_.emplace(std::string(id), std::move(picture)).first->second.get();
            }
            packedBytes_ -= it->second.image->PackedBytes();
            packed_.erase(it);  // damaged: painted again below
        }
    }
    if (!sprites_)
        sprites_ = std::make_unique<Art::SpriteLibrary>();
    const size_t before = sprites_->CachedCount();
    const Engine::RgbaImage* picture = sprites_->Get(id);
    // Adds 1 only if the library's cache grew, so a repeated request adds nothing.
    painted_ += sprites_->CachedCount() - before;
    if (held_.find(id) == held_.end()) {
        // A null picture is recorded with 0 bytes, which also keeps it below PACK_MIN_BYTES and so
        // from being dereferenced.
        const size_t bytes = picture ? picture->Pixels().size() : 0;
        held_.emplace(std::string(id), bytes);
        heldBytes_ += bytes;
        if (bytes >= PACK_MIN_BYTES)
            KeepPacked(id, *picture);
    }
    return picture;
}

Engine::SpritePicture GameAssets::Sprite(std::string_view id) {
    if (auto it = unpacked_.find(id); it != unpacked_.end())
        return it->second.get();
    if (held_.find(id) == held_.end()) {
        if (auto it = packed_.find(id); it != packed_.end()) {
            it->second.lastUsed = ++uses_;
            return it->second.image;
        }
    }
    return Picture(id);
}

Engine::SpritePicture GameAssets::PackedSprite(std::string_view id) {
    auto it = packed_.find(id);
    if (it == packed_.end())
        return {};
    it->second.lastUsed = ++uses_;
    return it->second.image;
}

void GameAssets::KeepPacked(std::string_view id, const Engine::RgbaImage& picture) {
    if (packed_.find(id) != packed_.end())
        return;
    std::optional<Engine::PackedImage> image = Engine::PackedImage::Pack(picture);
    if (!image)
        return;
    packedBytes_ += image->PackedBytes();
    packed_.emplace(std::string(id),
                    Packed{std::make_shared<const Engine::PackedImage>(std::move(*image)), ++uses_});
    // The newcomer has the highest use number, so it is never the one dropped, and it stays even
    // if it alone exceeds the limit.
    while (packedBytes_ > MAX_PACKED_BYTES && packed_.size() > 1) {
        auto oldest = std::min_element(packed_.begin(), packed_.end(), [](auto& a, auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        });
        packedBytes_ -= oldest->second.image->PackedBytes();
        packed_.erase(oldest);
    }
}

std::shared_ptr<const Engine::AudioClip> GameAssets::Clip(std::string_view clipId) {
    if (auto it = clips_.find(clipId); it != clips_.end())
        return it->second;
    if (!bank_)
        bank_.emplace();
    std::shared_ptr<const Engine::AudioClip> clip;
    if (const Engine::PcmBuffer* pcm = bank_->Find(clipId)) {
        auto made = std::make_shared<Engine::AudioClip>();
        made->name = std::string(clipId);
        made->sampleRate = pcm->sampleRate;
        made->channels = pcm->channels;
        made->samples = pcm->samples;
        clip = std::move(made);
    }
    // A null clip is stored too, so an unknown id is searched for only once.
    clips_.emplace(std::string(clipId), clip);
    return clip;
}

void GameAssets::Play(std::string_view clipId, float volume) {
    if (auto clip = Clip(clipId))
        Engine::Audio::PlayOneShot(clip, volume);
}

}  // namespace Launch
