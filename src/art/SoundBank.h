#pragma once
// The game's five sound effects, synthesised once per process and sample rate (some
// milliseconds) and shared by every bank made after that:
//   sfx_click    a short soft click
//   sfx_pick     a light pluck, for picking up and dropping a note or coin
//   sfx_correct  a two-note chime
//   sfx_perfect  a brighter three-note rising chime with sparkle
//   sfx_failed   a low, soft, falling tone
// Each is mono float PCM, under 0.8 s, peaking well below full scale. The sound tags of the
// game are mapped to these clip ids by assets/data/audio_library.json.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Audio.h"
#include "engine/synth/PcmBuffer.h"

namespace Art {

class SoundBank {
public:
    // Waits for the sounds if they are being synthesised, or synthesises them.
    explicit SoundBank(int sampleRate = Engine::DEFAULT_SAMPLE_RATE);

    // Synthesises the sounds on a background thread, so that the first bank made finds them
    // ready instead of delaying the program's start-up. Does nothing when they are already
    // made or being made.
    static void StartSynthesis(int sampleRate = Engine::DEFAULT_SAMPLE_RATE);

    // The clip ids, in the order of the sound tags they serve (CLICK, PICK, CORRECT, PERFECT,
    // FAILED).
    static const std::vector<std::string>& ClipIds();

    // The clip ready for Engine::Audio playback (named by its clip id), or null when the
    // bank has no clip of that id.
    std::shared_ptr<const Engine::AudioClip> Clip(std::string_view clipId) const;
    // The same sound as synthesised, or null when the bank has no clip of that id.
    const Engine::PcmBuffer* Find(std::string_view clipId) const;
    int SampleRate() const { return sampleRate_; }

    struct Entry {
        Engine::PcmBuffer pcm;
        std::shared_ptr<const Engine::AudioClip> clip;
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

private:
    int sampleRate_;
    std::shared_ptr<const Entries> clips_;  // shared by the banks of one sample rate
};

// The synthesised buffer as a playable clip of that name.
Engine::AudioClip ToAudioClip(std::string name, const Engine::PcmBuffer& pcm);

// The individual sounds, for the bank and for tests.
Engine::PcmBuffer SynthesiseClick(int sampleRate);
Engine::PcmBuffer SynthesisePick(int sampleRate);
Engine::PcmBuffer SynthesiseCorrect(int sampleRate);
Engine::PcmBuffer SynthesisePerfect(int sampleRate);
Engine::PcmBuffer SynthesiseFailed(int sampleRate);

}  // namespace Art
