#pragma once
// The game's sound effects. Callers name a sound by its tag; the manager plays the clip the
// audio library gives that tag, once, at the main camera, at full volume. Sounds overlap.
//
// One manager for the whole run: the first one created loads its library and survives scene
// changes; a later one (a scene that carries its own) removes its object at once, so sounds
// keep coming from the first one's library.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "app/Transient.h"
#include "engine/core/Json.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Component.h"

namespace Art {
class SoundBank;
}

namespace Valdrin::Audio {

enum class AudioTag : std::int32_t {
    CLICK = 0,
    PICK = 1,
    CORRECT = 2,
    PERFECT = 3,
    FAILED = 4,
};

// Which clip each tag plays; game content, read from the text asset "data/audio_library"
// ({"Objects": [{"Tag": n, "AudioClip": "<clip id of the sound bank>"}, ...]}).
class AudioLibrary {
public:
    static constexpr std::string_view RESOURCE_PATH = "data/audio_library";

    struct AudioObject {
        AudioTag Tag = AudioTag::CLICK;
        std::shared_ptr<const Engine::AudioClip> AudioClip;
    };
    std::vector<AudioObject> Objects;

    // Clips are taken from the bank by id. An entry whose clip the bank lacks is left out
    // with an error naming `source`, the file it came from; a malformed text raises
    // Engine::Json::ReadError.
    static AudioLibrary FromJson(const Engine::Json::Value& value, const Art::SoundBank& bank,
                                 std::string_view source = RESOURCE_PATH);
    // A missing or malformed asset is logged as an error and gives an empty library.
    static AudioLibrary LoadFromResources(const Art::SoundBank& bank,
                                          std::string_view path = RESOURCE_PATH);
};

class AudioManager : public Engine::Cloneable<AudioManager> {
public:
    // --- Set in the scene ---
    std::shared_ptr<const AudioLibrary> library;

    // The registered manager; when none is (or it was destroyed), the first one found in the
    // loaded scenes, which is then registered. Null when there is none.
    static AudioManager* Instance();

    // Plays the tag's clip once. A tag the library lacks (or no manager at all) plays nothing
    // and logs an error: a missing sound never stops the caller's own work.
    static void PlayAudio(AudioTag audioTag);
    // The tag's clip, or null (with the same error) when there is none.
    static std::shared_ptr<const Engine::AudioClip> GetClip(AudioTag audioTag);

    const std::map<AudioTag, std::shared_ptr<const Engine::AudioClip>>& AudioClips() const {
        return *audioClips;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Fills the table from the library; a second entry of one tag stops the loading there.
    void Initialize();

    static inline Engine::Ref<AudioManager> instance;
    Corvex::Utils::Transient<std::map<AudioTag, std::shared_ptr<const Engine::AudioClip>>>
        audioClips;
};

}  // namespace Valdrin::Audio
