/*
 * Renders a list of notes by adding each one into a shared mono buffer. RenderNotes sizes the
 * buffer from the latest envelope end, then for every audible note runs an oscillator or noise
 * plus sine partials through a low-pass filter and scales the result by Envelope::At. Phases,
 * filter and noise state belong to one note, so notes do not disturb each other.
 */
#include "engine/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Falls from 1 at x = 0 to 0 at x = 1, steeply at first: halfway it is already 0.25.
float Curve(float x) {
    const float u = 1.0f - std::clamp(x, 0.0f, 1.0f);
    return u * u;
}

}  // namespace

float Oscillator(Waveform wave, double phase) {
    // floor, not truncation, keeps negative phases in step: -0.25 becomes 0.75.
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine:
            return float(std::sin(kTau * p));
        case Waveform::Triangle:
            // Starts at 0 and rises like the sine: 1 at a quarter period, 0 at half, -1 at three
            // quarters.
            return float(p < 0.25 ? 4 * p : p < 0.75 ? 2 - 4 * p : 4 * p - 4);
        case Waveform::SoftSquare: {
            constexpr double k = 4.0;
            // Dividing by tanh(k) brings the flattened peaks back to exactly 1.
            return float(std::tanh(k * std::sin(kTau * p)) / std::tanh(k));
        }
        case Waveform::Noise:
            return 0.0f;
    }
    return 0.0f;
}

float NoiseSource::Next() {
    // A state of 0 would stay 0 for ever, which is why the constructor replaces a zero seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(double(state_) / double(UINT32_MAX) * 2.0 - 1.0);
}

float Envelope::At(float t, float hold) const {
    if (t < 0.0f) {
        return 0.0f;
    }
    // The level while the note is held; the release below also reads it for its starting point.
    auto held = [this](float time) {
        if (time < attack) {
            return attack > 0 ? time / attack : 1.0f;
        }
        const float d = time - attack;
        if (d < decay) {
            return sustain + (1.0f - sustain) * Curve(d / decay);
        }
        return sustain;
    };
    const float releaseAt = ReleaseStart(hold);
    if (t < releaseAt) {
        return held(t);
    }
    if (release <= 0.0f) {
        return 0.0f;
    }
    // The release falls from the level reached at its start, so there is no jump. With the default
    // envelope and a hold of 0.055 s, the decay is half done at 0.25, and halfway through the
    // release the level is 0.0625.
    return held(releaseAt) * Curve((t - releaseAt) / release);
}

float MidiFrequency(float midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

PcmBuffer RenderNotes(const std::vector<Note>& notes, int sampleRate, float tail) {
    PcmBuffer out;
    out.sampleRate = sampleRate;
    out.channels = 1;
    if (sampleRate <= 0) {
        return out;
    }
    float end = 0.0f;
    for (const Note& n : notes) {
        // Notes skipped below for want of a pitch still count towards the length.
        end = std::max(end, n.start + n.envelope.Length(n.hold));
    }
    out.samples.assign(size_t(std::ceil((end + std::max(tail, 0.0f)) * float(sampleRate))), 0.0f);
    const double dt = 1.0 / double(sampleRate);
    for (const Note& n : notes) {
        if (!(n.frequency > 0.0f) && n.wave != Waveform::Noise) {
            continue;  // no pitch, no sound (and no division by zero in the glide)
        }
        const size_t first = size_t(std::max(0.0f, n.start) * float(sampleRate));
        const size_t count = size_t(std::ceil(n.envelope.Length(n.hold) * float(sampleRate)));
        const float endFrequency = n.endFrequency > 0 ? n.endFrequency : n.frequency;
        NoiseSource noise(n.noiseSeed);
        // Phase accumulates per sample so glides and vibrato stay continuous.
        double phase = 0.0;
        std::vector<double> partialPhase(n.partials.size(), 0.0);
        float filtered = 0.0f;
        // The share of the gap to the input that the filter closes per sample: about 0.13 for 1000
        // Hz at 44100 Hz. At 1 the input passes unchanged.
        const float alpha =
            n.lowPass > 0 ? float(1.0 - std::exp(-kTau * double(n.lowPass) * dt)) : 1.0f;
        for (size_t i = 0; i < count && first + i < out.samples.size(); ++i) {
            const float t = float(double(i) * dt);
            // Reaches 1 at the end of the hold and stays there through the release; a note without
            // a hold sounds at its end frequency throughout. Halfway from 400 to 100 Hz the pitch
            // is 200 Hz, not 250.
            const float glide = n.hold > 0 ? std::clamp(t / n.hold, 0.0f, 1.0f) : 1.0f;
            // Glide in pitch (geometric), which is how a falling or rising tone is heard.
            float f = n.frequency > 0.0f ? n.frequency * std::pow(endFrequency / n.frequency, glide)
                                         : 0.0f;
            if (n.vibratoDepth > 0) {
                f *= 1.0f + n.vibratoDepth * float(std::sin(kTau * n.vibratoRate * t));
            }
            float value = 0.0f;
            if (n.wave == Waveform::Noise) {
                value = noise.Next();
            } else {
                value = Oscillator(n.wave, phase);
            }
            for (size_t k = 0; k < n.partials.size(); ++k) {
                value += n.partials[k].gain * float(std::sin(kTau * partialPhase[k]));
                // Advanced from `f`, so partials follow the glide and the vibrato.
                partialPhase[k] += double(f * n.partials[k].ratio) * dt;
            }
            phase += double(f) * dt;
            filtered += alpha * (value - filtered);
            // The envelope comes after the filter, so the low-pass does not blur the attack or
            // release.
            out.samples[first + i] += filtered * n.amplitude * n.envelope.At(t, n.hold);
        }
    }
    return out;
}

}  // namespace Engine
