#pragma once
// The pictures and sounds of a run, made on first use and shared by every scene: the sprite
// library draws a picture the first time its id is asked for, and the sound bank's clips are
// handed out as engine audio clips.
//
// The renderer keeps its own (mostly smaller) copies of what it shows, so once it has what it
// needs the library's full-size pictures can go: ReleasePictures drops the library, and the
// next request makes a new one.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "art/SoundBank.h"
#include "art/SpriteLibrary.h"
#include "engine/scene/Audio.h"

namespace Launch {

class GameAssets {
public:
    // The picture of a sprite id, or null (logged) for an unknown id; valid until the next
    // call (which may free the pictures drawn so far to stay within MAX_HELD_BYTES) or
    // ReleasePictures.
    const Engine::RgbaImage* Picture(std::string_view id);
    static constexpr size_t MAX_HELD_BYTES = 6u << 20;
    void ReleasePictures();
    bool HoldsPictures() const { return sprites_ != nullptr; }

    // The clip of a sound bank id ("sfx_click"), or null when there is none.
    std::shared_ptr<const Engine::AudioClip> Clip(std::string_view clipId);
    // Plays a clip of the bank once; unknown ids are ignored.
    void Play(std::string_view clipId, float volume = 1.0f);

private:
    std::unique_ptr<Art::SpriteLibrary> sprites_;
    std::map<std::string, size_t, std::less<>> held_;  // bytes of each picture drawn
    size_t heldBytes_ = 0;
    std::optional<Art::SoundBank> bank_;
    std::map<std::string, std::shared_ptr<const Engine::AudioClip>, std::less<>> clips_;
};

}  // namespace Launch
