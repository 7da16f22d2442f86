#pragma once
// The pictures and sounds of a run, made on first use and shared by every scene: the sprite
// library draws a picture the first time its id is asked for, and the sound bank's clips are
// handed out as engine audio clips.
//
// The renderer keeps its own (mostly smaller) copies of what it shows, so once it has what it
// needs the library's full-size pictures can go: ReleasePictures drops the library, and the
// next request makes a new one.
//
// Painting a backdrop takes a tenth of a second or more, so the large pictures are also kept
// packed (PackedImage, a fifth of their size or less): a renderer that let a backdrop go gets
// it back in about 10 ms instead of waiting for it to be painted again.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "art/SoundBank.h"
#include "art/SpriteLibrary.h"
#include "engine/paint/PackedImage.h"
#include "engine/paint/SpritePicture.h"
#include "engine/scene/Audio.h"

namespace Launch {

class GameAssets {
public:
    // The picture of a sprite id, or null (logged) for an unknown id; valid until the next
    // call (which may free the pictures drawn so far to stay within MAX_HELD_BYTES) or
    // ReleasePictures.
    const Engine::RgbaImage* Picture(std::string_view id);
    static constexpr size_t MAX_HELD_BYTES = 6u << 20;
    // The same as the renderer's sprite source: a picture kept packed is given packed (the
    // renderer makes its textures from the packed bytes, a band at a time), unless the
    // library holds it whole anyway; valid as long as Picture's.
    Engine::SpritePicture Sprite(std::string_view id);
    // The packed picture of that id when it is kept packed, else none (nothing is painted).
    Engine::SpritePicture PackedSprite(std::string_view id);
    // Pictures of at least PACK_MIN_BYTES are kept packed, up to MAX_PACKED_BYTES in all (the
    // longest unused go first).
    static constexpr size_t PACK_MIN_BYTES = 256u << 10;
    static constexpr size_t MAX_PACKED_BYTES = 4u << 20;
    void ReleasePictures();
    bool HoldsPictures() const { return sprites_ != nullptr || !unpacked_.empty(); }
    size_t PackedBytes() const { return packedBytes_; }
    // Pictures painted so far (not those unpacked), for tests.
    size_t PaintedCount() const { return painted_; }

    // The clip of a sound bank id ("sfx_click"), or null when there is none.
    std::shared_ptr<const Engine::AudioClip> Clip(std::string_view clipId);
    // Plays a clip of the bank once; unknown ids are ignored.
    void Play(std::string_view clipId, float volume = 1.0f);

private:
    struct Packed {
        std::shared_ptr<const Engine::PackedImage> image;
        std::uint64_t lastUsed = 0;
    };
    void KeepPacked(std::string_view id, const Engine::RgbaImage& picture);

    std::unique_ptr<Art::SpriteLibrary> sprites_;
    std::map<std::string, std::unique_ptr<Engine::RgbaImage>, std::less<>> unpacked_;
    std::map<std::string, Packed, std::less<>> packed_;
    size_t packedBytes_ = 0;
    std::uint64_t uses_ = 0;
    size_t painted_ = 0;
    std::map<std::string, size_t, std::less<>> held_;  // bytes of each picture drawn
    size_t heldBytes_ = 0;
    std::optional<Art::SoundBank> bank_;
    std::map<std::string, std::shared_ptr<const Engine::AudioClip>, std::less<>> clips_;
};

}  // namespace Launch
