#include "engine/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace Engine {

namespace {

void NoSound(const char* why) {
    LogWarning(fmt::format("No audio device ({0}); the game runs without sound.", why));
}

extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library writes lines of its own to stderr when it finds no sound card, before SDL
// can report anything; the game's one warning says it all. The handler is set on the
// library SDL is about to load, and the library is kept loaded so the handler stays.
void SilenceAlsa() {
    void* alsa = SDL_LoadObject("libasound.so.2");
    if (alsa == nullptr) {
        SDL_ClearError();
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set =
            reinterpret_cast<SetHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaMessage);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        NoSound(SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;  // a small buffer keeps the click of a button close to the press
    want.callback = &SdlAudioBackend::Mix;
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // Opened paused: the callback runs only once the back end is complete.
    backend->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (backend->device_ == 0) {
        NoSound(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->spec_ = have;
    backend->voices_.reserve(MAX_VOICES);
    backend->sum_.resize(size_t(have.samples) * have.channels);
    SDL_PauseAudioDevice(backend->device_, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a callback in progress
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Mix(void* self, Uint8* stream, int length) {
    auto& backend = *static_cast<SdlAudioBackend*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const size_t count = size_t(length) / sizeof(std::int16_t);
    if (backend.sum_.size() < count)
        backend.sum_.resize(count);  // only if the driver asks for more than it said
    std::int32_t* sum = backend.sum_.data();
    std::fill(sum, sum + count, 0);
    auto& voices = backend.voices_;
    for (Voice& voice : voices) {
        const std::vector<std::int16_t>& samples = voice.sound->samples;
        const size_t n = std::min(count, samples.size() - voice.next);
        const std::int16_t* from = samples.data() + voice.next;
        for (size_t i = 0; i < n; ++i) sum[i] += from[i] * voice.volume;
        voice.next += n;
    }
    std::erase_if(voices, [](const Voice& v) { return v.next >= v.sound->samples.size(); });
    for (size_t i = 0; i < count; ++i)
        out[i] = std::int16_t(std::clamp(sum[i] / VOLUME_ONE, -32768, 32767));
}

int SdlAudioBackend::PlayingCount() const {
    SDL_LockAudioDevice(device_);
    const int playing = int(voices_.size());
    SDL_UnlockAudioDevice(device_);
    return playing;
}

const SdlAudioBackend::Converted* SdlAudioBackend::ConvertedFor(
    const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = converted_.find(clip.get()); it != converted_.end())
        return &it->second;
    if (clip->channels < 1 || clip->channels > 8 || clip->sampleRate <= 0 ||
        clip->FrameCount() == 0) {
        LogWarning(fmt::format("Sound clip \"{0}\" has no playable samples.", clip->name));
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->channels), clip->sampleRate,
                          spec_.format, spec_.channels, spec_.freq) < 0) {
        LogWarning(
            fmt::format("Sound clip \"{0}\" cannot be converted: {1}", clip->name, SDL_GetError()));
        return nullptr;
    }
    const size_t sourceBytes = clip->FrameCount() * size_t(clip->channels) * sizeof(float);
    std::vector<Uint8> bytes(sourceBytes * size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(bytes.data(), clip->samples.data(), sourceBytes);
    cvt.buf = bytes.data();
    cvt.len = static_cast<int>(sourceBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        LogWarning(
            fmt::format("Sound clip \"{0}\" cannot be converted: {1}", clip->name, SDL_GetError()));
        return nullptr;
    }
    const size_t length = cvt.needed ? size_t(cvt.len_cvt) : sourceBytes;
    Converted converted;
    converted.clip = clip;
    converted.samples.resize(length / sizeof(std::int16_t));
    std::memcpy(converted.samples.data(), bytes.data(), converted.samples.size() * 2);
    if (converted.samples.empty()) {
        LogWarning(fmt::format("Sound clip \"{0}\" has no playable samples.", clip->name));
        return nullptr;
    }
    // Entries are never removed while the device runs, so voices may point at them.
    return &converted_.emplace(clip.get(), std::move(converted)).first->second;
}

void SdlAudioBackend::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip)
        return;
    const Converted* sound = ConvertedFor(clip);
    if (sound == nullptr)
        return;
    const int v = int(std::lround(std::clamp(volume, 0.0f, 1.0f) * VOLUME_ONE));
    SDL_LockAudioDevice(device_);
    // Every voice busy: a burst of sounds; this one-shot is dropped, the others keep playing.
    if (voices_.size() < size_t(MAX_VOICES))
        voices_.push_back({sound, 0, v});
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::StopAll() {
    SDL_LockAudioDevice(device_);
    voices_.clear();
    SDL_UnlockAudioDevice(device_);
}

}  // namespace Engine
