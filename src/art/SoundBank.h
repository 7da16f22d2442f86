#pragma once
// The game's five sound effects, synthesised when the bank is made (a few milliseconds):
//   sfx_click    a short soft click
//   sfx_pick     a light pluck, for picking up and dropping a note or coin
//   sfx_correct  a two-note chime
//   sfx_perfect  a brighter three-note rising chime with sparkle
//   sfx_failed   a low, soft, falling tone
// Each is mono float PCM, under 0.8 s, peaking well below full scale. The sound tags of the
// game are mapped to these clip ids by assets/data/audio_library.json.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/synth/PcmBuffer.h"

namespace Art {

class SoundBank {
public:
    explicit SoundBank(int sampleRate = Engine::DEFAULT_SAMPLE_RATE);

    // The clip ids, in the order of the sound tags they serve (CLICK, PICK, CORRECT, PERFECT,
    // FAILED).
    static const std::vector<std::string>& ClipIds();

    // The clip, or null when the bank has no clip of that id.
    const Engine::PcmBuffer* Find(std::string_view clipId) const;
    int SampleRate() const { return sampleRate_; }

private:
    int sampleRate_;
    std::map<std::string, Engine::PcmBuffer, std::less<>> clips_;
};

// The individual sounds, for the bank and for tests.
Engine::PcmBuffer SynthesiseClick(int sampleRate);
Engine::PcmBuffer SynthesisePick(int sampleRate);
Engine::PcmBuffer SynthesiseCorrect(int sampleRate);
Engine::PcmBuffer SynthesisePerfect(int sampleRate);
Engine::PcmBuffer SynthesiseFailed(int sampleRate);

}  // namespace Art
