#pragma once
// A tiny additive synthesiser for sound effects: oscillators, noise, ADSR envelopes, pitch
// glides, a one-pole filter, and a renderer that mixes a list of notes into a PcmBuffer.
// Everything is deterministic (the noise is seeded), so a sound is the same on every start.
#include <cstdint>
#include <vector>

#include "engine/synth/PcmBuffer.h"

namespace Engine {

enum class Waveform { Sine, Triangle, SoftSquare, Noise };

// One period of the waveform at `phase` cycles (any real number; only the fraction counts),
// from -1 to 1. SoftSquare has rounded edges (tanh-shaped) so it does not buzz; Noise is not
// periodic and reads as 0 here (use NoiseSource).
float Oscillator(Waveform wave, double phase);

// White noise from a small xorshift generator with its own seed.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
    // Uniform in [-1, 1].
    float Next();

private:
    uint32_t state_;
};

// Attack, decay and release in seconds; sustain as a level from 0 to 1. Decay and release fall
// along a quadratic curve, which sounds like the natural die-away of a struck or plucked tone.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.05f;

    // Level at `t` seconds after the start of a note held for `hold` seconds. The release
    // starts at `hold`, but never before the attack is complete, so a note with no hold at
    // all is a strike: up to full level, then ringing out over the release.
    float At(float t, float hold) const;
    float ReleaseStart(float hold) const { return hold > attack ? hold : attack; }
    // Time until the note is silent.
    float Length(float hold) const { return ReleaseStart(hold) + release; }
};

// A partial above the fundamental: frequency ratio and level relative to it.
struct Partial {
    float ratio = 2.0f;
    float gain = 0.5f;
};

struct Note {
    Waveform wave = Waveform::Sine;
    float start = 0.0f;         // seconds from the start of the sound
    float hold = 0.1f;          // seconds before the release begins
    float frequency = 440.0f;   // Hz at the start
    float endFrequency = 0.0f;  // Hz at the end of the hold; 0 keeps `frequency`
    float amplitude = 0.5f;
    Envelope envelope;
    std::vector<Partial> partials;  // extra sine partials (for bells and chimes)
    float vibratoDepth = 0.0f;      // fraction of the frequency
    float vibratoRate = 5.0f;       // Hz
    float lowPass = 0.0f;           // one-pole low-pass cut-off in Hz; 0 = none
    uint32_t noiseSeed = 1;
};

// Mixes the notes into a mono buffer long enough for the last note's release plus `tail`
// seconds of silence. A pitched note without a positive frequency stays silent; a sample rate
// that is not positive gives an empty buffer.
PcmBuffer RenderNotes(const std::vector<Note>& notes, int sampleRate = DEFAULT_SAMPLE_RATE,
                      float tail = 0.0f);

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
float MidiFrequency(float midiNote);

}  // namespace Engine
