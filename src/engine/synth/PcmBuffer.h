#pragma once
// Sound as numbers: interleaved float samples from -1 to 1 at a sample rate, and its 16-bit
// and WAV forms. Every sound effect of the game is synthesised into one of these at start-up.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

inline constexpr int DEFAULT_SAMPLE_RATE = 44100;

struct PcmBuffer {
    int sampleRate = DEFAULT_SAMPLE_RATE;
    int channels = 1;            // samples are interleaved when there are several
    std::vector<float> samples;  // nominally -1 to 1

    size_t FrameCount() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    float DurationSeconds() const {
        return sampleRate > 0 ? float(FrameCount()) / float(sampleRate) : 0.0f;
    }
    // Largest absolute sample value.
    float Peak() const;
    // Root mean square of all samples.
    float Rms() const;
    // Rounded to 16 bits; values beyond -1..1 are clamped.
    std::vector<int16_t> ToInt16() const;
};

// Adds `source` (same rate and channel count) into `target` starting `offsetSeconds` in,
// scaled by `gain`, lengthening the target when needed. Returns false (and mixes nothing) when
// the formats differ.
bool MixInto(PcmBuffer& target, const PcmBuffer& source, float gain, float offsetSeconds);
// Scales so that the peak equals `peak` (a silent buffer stays silent).
void Normalize(PcmBuffer& buffer, float peak);
// Short linear fades at both ends, so a sound never starts or stops with a click.
void FadeEdges(PcmBuffer& buffer, float seconds);

// The buffer as a complete RIFF/WAVE file, 16-bit PCM.
std::string EncodeWav(const PcmBuffer& buffer);
// Writes EncodeWav's bytes atomically. Logs and returns false on failure.
bool WriteWav(const PcmBuffer& buffer, const std::filesystem::path& path);

}  // namespace Engine
