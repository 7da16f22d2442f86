#include "scenes/GameAssets.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Launch {

void GameAssets::ReleasePictures() {
    if (!sprites_)
        return;
    sprites_.reset();
    held_.clear();
    heldBytes_ = 0;
#if defined(__GLIBC__)
    // The pictures were large blocks in the middle of the heap; hand the pages back.
    malloc_trim(0);
#endif
}

const Engine::RgbaImage* GameAssets::Picture(std::string_view id) {
    if (held_.find(id) == held_.end() && heldBytes_ >= MAX_HELD_BYTES)
        ReleasePictures();  // a new picture is coming: make room first
    if (!sprites_)
        sprites_ = std::make_unique<Art::SpriteLibrary>();
    const Engine::RgbaImage* picture = sprites_->Get(id);
    if (held_.find(id) == held_.end()) {
        const size_t bytes = picture ? picture->Pixels().size() : 0;
        held_.emplace(std::string(id), bytes);
        heldBytes_ += bytes;
    }
    return picture;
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
    clips_.emplace(std::string(clipId), clip);
    return clip;
}

void GameAssets::Play(std::string_view clipId, float volume) {
    if (auto clip = Clip(clipId))
        Engine::Audio::PlayOneShot(clip, volume);
}

}  // namespace Launch
