#pragma once
// Sound clips and one-shot playback. The game talks to Audio; a platform installs the back
// end that makes the sound. The default back end is silent and records what was asked for,
// which is what tests look at.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace Engine {

// PCM samples, interleaved when stereo, as floats in [-1, 1].
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    int FrameCount() const {
        return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
    }
    float LengthSeconds() const {
        return sampleRate > 0 ? static_cast<float>(FrameCount()) / sampleRate : 0.0f;
    }
    static AudioClip FromPcm16(std::string name, int sampleRate, int channels,
                               const std::vector<std::int16_t>& pcm);
    std::vector<std::int16_t> ToPcm16() const;  // clamped and rounded
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Plays the clip once at the volume (0..1) on top of whatever plays already.
    virtual void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) = 0;
    virtual void StopAll() = 0;
};

class SilentAudioBackend final : public AudioBackend {
public:
    struct Played {
        std::string clipName;
        float volume;
        std::int64_t frame;  // Time::FrameCount() when asked
    };
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) override;
    void StopAll() override {}
    const std::vector<Played>& PlayedClips() const { return played_; }
    void Clear() { played_.clear(); }

private:
    std::vector<Played> played_;
};

class Audio {
public:
    // Installs a back end (null: back to a fresh silent one).
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    // The installed back end if it is the silent one, else null.
    static SilentAudioBackend* Silent();

    // Null clips are ignored with a warning ("PlayOneShot: no clip.").
    static void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1.0f);
    // Positional sound: there is one listener and no attenuation model, so the position only
    // documents intent; it plays like a one-shot.
    static void PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 position,
                                float volume = 1.0f);
    static void Reset();  // silent back end again
};

}  // namespace Engine
