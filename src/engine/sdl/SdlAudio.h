#pragma once
// Sound through SDL_mixer: every one-shot gets a mixer channel of its own, so clicks, picks and
// chimes overlap instead of cutting each other off. Clips are converted to the device's format
// once, on their first playback, and kept for the run.
//
// SDL_mixer is loaded when the device is opened (and then kept), not linked: the library brings some forty
// codec libraries with it (the game only plays its own PCM), which would cost every start
// about ten milliseconds and several megabytes before the first frame, and all of it on a
// machine without sound.
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Audio.h"

struct Mix_Chunk;

namespace Engine {

class SdlAudioBackend final : public AudioBackend {
public:
    // Channels mixed at once; more are added when a burst of sounds needs them.
    static constexpr int INITIAL_CHANNELS = 16;
    static constexpr int MAX_CHANNELS = 64;

    // Opens the default audio device. Without one (no sound card, no sound server) a single
    // warning is logged and null returned: the caller keeps the silent back end.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) override;
    void StopAll() override;

    // Clips converted so far, and one-shots sounding now (for diagnostics and tests).
    size_t ConvertedCount() const { return chunks_.size(); }
    int PlayingCount() const;

    struct Mixer;  // the SDL_mixer functions, looked up when the library is loaded

private:
    struct Converted {
        std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
        std::vector<unsigned char> bytes;       // device-format samples the chunk points into
        Mix_Chunk* chunk = nullptr;
    };
    SdlAudioBackend(std::unique_ptr<Mixer> mixer, int frequency, unsigned short format,
                    int channels);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);

    std::unique_ptr<Mixer> mix_;
    int frequency_;
    unsigned short format_;
    int channels_;
    int mixChannels_ = INITIAL_CHANNELS;
    std::map<const AudioClip*, Converted> chunks_;
};

}  // namespace Engine
