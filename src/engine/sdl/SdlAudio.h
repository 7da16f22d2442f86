#pragma once
// Sound on SDL's audio device, mixed here: every one-shot is a voice of its own, so clicks,
// picks and chimes overlap instead of cutting each other off. Clips are converted to the
// device's format once, on their first playback, and kept for the run.
//
// The game only plays its own short PCM clips, so summing voices is all the mixing it needs.
// A mixing library would bring some forty codec libraries (and GLib) into the process for
// formats it never plays: several megabytes of resident memory for nothing.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Audio.h"

namespace Engine {

class SdlAudioBackend final : public AudioBackend {
public:
    // Voices sounding at once; a one-shot beyond them is dropped (the others keep playing).
    static constexpr int MAX_VOICES = 64;

    // Opens the default audio device. Without one (no sound card, no sound server) a single
    // warning is logged and null returned: the caller keeps the silent back end.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) override;
    void StopAll() override;

    // Clips converted so far, and one-shots sounding now (for diagnostics and tests).
    size_t ConvertedCount() const { return converted_.size(); }
    int PlayingCount() const;

private:
    struct Converted {
        std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
        std::vector<std::int16_t> samples;      // device format: interleaved, device channels
    };
    struct Voice {
        const Converted* sound = nullptr;
        size_t next = 0;  // index of the next sample
        int volume = 0;   // 0..VOLUME_ONE
    };
    static constexpr int VOLUME_ONE = 256;

    SdlAudioBackend() = default;
    const Converted* ConvertedFor(const std::shared_ptr<const AudioClip>& clip);
    static void Mix(void* self, Uint8* stream, int length);  // on SDL's audio thread

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::map<const AudioClip*, Converted> converted_;
    std::vector<Voice> voices_;      // guarded by the device lock
    std::vector<std::int32_t> sum_;  // the audio thread's mixing buffer
};

}  // namespace Engine
