#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/Log.h"

namespace Engine {

struct SdlAudioBackend::Mixer {
    void* library = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;

    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    // The library is never unloaded: it and the codec libraries it brings keep blocks in
    // their static data that nothing frees, and unloading would orphan them. (A game without
    // a sound device loads it once and keeps the few megabytes.)
    ~Mixer() = default;

    // Loads the library and looks up what the back end uses; false (the reason in
    // SDL_GetError) when the library or one of the functions is missing.
    bool Load() {
        for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so",
                                 "libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.dll"}) {
            library = SDL_LoadObject(name);
            if (library)
                break;
        }
        if (!library)
            return false;
        auto find = [this](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
                SDL_LoadFunction(library, name));
            return fn != nullptr;
        };
        return find(OpenAudio, "Mix_OpenAudio") && find(QuerySpec, "Mix_QuerySpec") &&
               find(AllocateChannels, "Mix_AllocateChannels") &&
               find(QuickLoad_RAW, "Mix_QuickLoad_RAW") &&
               find(PlayChannelTimed, "Mix_PlayChannelTimed") && find(Volume, "Mix_Volume") &&
               find(HaltChannel, "Mix_HaltChannel") && find(Playing, "Mix_Playing") &&
               find(FreeChunk, "Mix_FreeChunk") && find(CloseAudio, "Mix_CloseAudio") &&
               find(Quit, "Mix_Quit");
    }
};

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
    if (auto set = reinterpret_cast<SetHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaMessage);
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        NoSound(SDL_GetError());
        return nullptr;
    }
    auto mixer = std::make_unique<Mixer>();
    // A small buffer keeps the click of a button close to the press.
    if (!mixer->Load() || mixer->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        NoSound(SDL_GetError());
        mixer.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    mixer->QuerySpec(&frequency, &format, &channels);
    mixer->AllocateChannels(INITIAL_CHANNELS);
    return std::unique_ptr<SdlAudioBackend>(
        new SdlAudioBackend(std::move(mixer), frequency, format, channels));
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Mixer> mixer, int frequency, unsigned short format,
                                 int channels)
    : mix_(std::move(mixer)), frequency_(frequency), format_(format), channels_(channels) {}

SdlAudioBackend::~SdlAudioBackend() {
    mix_->HaltChannel(-1);
    for (auto& [key, converted] : chunks_) mix_->FreeChunk(converted.chunk);
    chunks_.clear();
    mix_->CloseAudio();
    mix_->Quit();
    mix_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::PlayingCount() const {
    return mix_->Playing(-1);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end())
        return it->second.chunk;
    if (clip->channels < 1 || clip->channels > 8 || clip->sampleRate <= 0 ||
        clip->FrameCount() == 0) {
        LogWarning(fmt::format("Sound clip \"{0}\" has no playable samples.", clip->name));
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->channels), clip->sampleRate,
                          format_, static_cast<Uint8>(channels_), frequency_) < 0) {
        LogWarning(
            fmt::format("Sound clip \"{0}\" cannot be converted: {1}", clip->name, SDL_GetError()));
        return nullptr;
    }
    const size_t sourceBytes = clip->FrameCount() * size_t(clip->channels) * sizeof(float);
    Converted converted;
    converted.clip = clip;
    converted.bytes.resize(sourceBytes * size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(converted.bytes.data(), clip->samples.data(), sourceBytes);
    cvt.buf = converted.bytes.data();
    cvt.len = static_cast<int>(sourceBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        LogWarning(
            fmt::format("Sound clip \"{0}\" cannot be converted: {1}", clip->name, SDL_GetError()));
        return nullptr;
    }
    const Uint32 length =
        cvt.needed ? static_cast<Uint32>(cvt.len_cvt) : static_cast<Uint32>(sourceBytes);
    converted.bytes.resize(length);
    converted.chunk = mix_->QuickLoad_RAW(converted.bytes.data(), length);
    if (converted.chunk == nullptr) {
        LogWarning(
            fmt::format("Sound clip \"{0}\" cannot be loaded: {1}", clip->name, SDL_GetError()));
        return nullptr;
    }
    // The chunk points into the vector's heap block, which moving the entry into the map
    // leaves where it is.
    return chunks_.emplace(clip.get(), std::move(converted)).first->second.chunk;
}

void SdlAudioBackend::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip)
        return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr)
        return;
    int channel = mix_->PlayChannelTimed(-1, chunk, 0, -1);
    if (channel < 0 && mixChannels_ < MAX_CHANNELS) {
        // Every channel busy: a burst of sounds. Add channels rather than drop one.
        mixChannels_ = std::min(mixChannels_ * 2, MAX_CHANNELS);
        mix_->AllocateChannels(mixChannels_);
        channel = mix_->PlayChannelTimed(-1, chunk, 0, -1);
    }
    if (channel < 0)
        return;  // still all busy: this one-shot is dropped, the others keep playing
    const float v = std::clamp(volume, 0.0f, 1.0f);
    mix_->Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::StopAll() {
    mix_->HaltChannel(-1);
}

}  // namespace Engine
