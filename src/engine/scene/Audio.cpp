/*
 * Converts clips between 16-bit PCM and floats, and passes one-shot playback to a single
 * process-wide back end. Installed() creates that back end as a silent one on first use, and
 * SetBackend and Reset replace it without ever leaving it null. Replacing it destroys the old one,
 * so a reference from Backend() or a pointer from Silent() must not be kept across either call.
 */
#include "engine/scene/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Time.h"

namespace Engine {

AudioClip AudioClip::FromPcm16(std::string name, int sampleRate, int channels,
                               const std::vector<std::int16_t>& pcm) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    clip.samples.reserve(pcm.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    for (std::int16_t s : pcm) clip.samples.push_back(static_cast<float>(s) / 32768.0f);
    return clip;
}

std::vector<std::int16_t> AudioClip::ToPcm16() const {
    std::vector<std::int16_t> out;
    out.reserve(samples.size());
    for (float s : samples) {
        // Scaling by 32767 keeps +1.0 within 16 bits, since 32768 would not fit. Samples beyond
        // the range are clamped first: 1.5 gives 32767 and -1.5 gives -32767.
        float v = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
        out.push_back(static_cast<std::int16_t>(std::lround(v)));
    }
    return out;
}

void SilentAudioBackend::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    // A null clip is recorded under an empty name. That happens only when the back end is called
    // directly, because Audio::PlayOneShot turns null clips away.
    played_.push_back({clip ? clip->name : std::string(), volume, Time::FrameCount()});
}

namespace {
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    return backend;
}
}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Installed() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

AudioBackend& Audio::Backend() {
    return *Installed();
}

SilentAudioBackend* Audio::Silent() {
    return dynamic_cast<SilentAudioBackend*>(Installed().get());
}

void Audio::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip) {
        LogWarning("PlayOneShot: no clip.");
        return;
    }
    Installed()->PlayOneShot(std::move(clip), std::clamp(volume, 0.0f, 1.0f));
}

void Audio::PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 /*position*/,
                            float volume) {
    PlayOneShot(std::move(clip), volume);
}

void Audio::Reset() {
    // Sound is stopped before the next assignment destroys the back end.
    if (Installed())
        Installed()->StopAll();
    Installed() = std::make_unique<SilentAudioBackend>();
}

}  // namespace Engine
