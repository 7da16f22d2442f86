#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace Engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(
            fmt::format("No audio device ({0}); the game runs without sound.", SDL_GetError()));
        return nullptr;
    }
    // A small buffer keeps the click of a button close to the press.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        LogWarning(
            fmt::format("No audio device ({0}); the game runs without sound.", Mix_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(INITIAL_CHANNELS);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(frequency, format, channels));
}

SdlAudioBackend::SdlAudioBackend(int frequency, unsigned short format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, converted] : chunks_) Mix_FreeChunk(converted.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), length);
    if (converted.chunk == nullptr) {
        LogWarning(
            fmt::format("Sound clip \"{0}\" cannot be loaded: {1}", clip->name, Mix_GetError()));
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
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0 && mixChannels_ < MAX_CHANNELS) {
        // Every channel busy: a burst of sounds. Add channels rather than drop one.
        mixChannels_ = std::min(mixChannels_ * 2, MAX_CHANNELS);
        Mix_AllocateChannels(mixChannels_);
        channel = Mix_PlayChannel(-1, chunk, 0);
    }
    if (channel < 0)
        return;  // still all busy: this one-shot is dropped, the others keep playing
    const float v = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::StopAll() {
    Mix_HaltChannel(-1);
}

}  // namespace Engine
