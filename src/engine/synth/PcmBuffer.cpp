/*
 * Measures, mixes, shapes and exports sound held as interleaved floats. Mixing and scaling work on
 * the floats without a limit, so sums may pass -1 to 1. Clamping happens in ToInt16, which
 * EncodeWav calls, so peaks that Normalize has not brought down are cut flat on export.
 */
#include "engine/synth/PcmBuffer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// Low byte first, whatever the machine's own byte order: 44100 (0xAC44) in 4 bytes becomes 44 AC
// 00 00.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(char((value >> (8 * i)) & 0xff));
    }
}

}  // namespace

float PcmBuffer::Peak() const {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

float PcmBuffer::Rms() const {
    if (samples.empty()) {
        return 0.0f;
    }
    // Summed in double so that small squares are not lost beside a large running total.
    double sum = 0.0;
    for (float s : samples) {
        sum += double(s) * double(s);
    }
    return float(std::sqrt(sum / double(samples.size())));
}

std::vector<int16_t> PcmBuffer::ToInt16() const {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Both ends scale by 32767, so -1 gives -32767 and -32768 is not produced; 0.5 gives
        // 16383.5, rounded to 16384.
        out[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

bool MixInto(PcmBuffer& target, const PcmBuffer& source, float gain, float offsetSeconds) {
    if (target.sampleRate != source.sampleRate || target.channels != source.channels ||
        target.channels <= 0) {
        return false;
    }
    // Rounded to a whole frame before multiplying by the channels, so each source channel lands on
    // the same target channel. Half a second of 44100 Hz stereo is frame 22050, index 44100. A
    // negative offset counts as 0.
    const size_t offset =
        size_t(std::max(0L, std::lround(offsetSeconds * float(target.sampleRate)))) *
        size_t(target.channels);
    if (target.samples.size() < offset + source.samples.size()) {
        target.samples.resize(offset + source.samples.size(), 0.0f);
    }
    for (size_t i = 0; i < source.samples.size(); ++i) {
        target.samples[offset + i] += source.samples[i] * gain;
    }
    return true;
}

void Normalize(PcmBuffer& buffer, float peak) {
    const float current = buffer.Peak();
    // Also keeps the division below away from zero; an empty buffer has peak 0 and leaves here.
    if (current <= 0.0f) {
        return;
    }
    const float scale = peak / current;
    for (float& s : buffer.samples) {
        s *= scale;
    }
}

void FadeEdges(PcmBuffer& buffer, float seconds) {
    const size_t frames = buffer.FrameCount();
    // At most half the frames, so the two ramps never overlap: 100 frames with an 80-frame fade
    // get 50 at each end.
    const size_t fade =
        std::min(frames / 2, size_t(std::max(0.0f, seconds) * float(buffer.sampleRate)));
    if (fade == 0) {
        return;
    }
    const size_t ch = size_t(buffer.channels);
    for (size_t f = 0; f < fade; ++f) {
        // The outermost frame at each end becomes silent; a fade of 4 frames uses 0, 0.25, 0.5 and
        // 0.75.
        const float g = float(f) / float(fade);
        for (size_t c = 0; c < ch; ++c) {
            buffer.samples[f * ch + c] *= g;
            buffer.samples[(frames - 1 - f) * ch + c] *= g;
        }
    }
}

std::string EncodeWav(const PcmBuffer& buffer) {
    const std::vector<int16_t> pcm = buffer.ToInt16();
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    const uint32_t channels = uint32_t(std::max(buffer.channels, 1));
    const uint32_t rate = uint32_t(std::max(buffer.sampleRate, 1));
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes, so it is the 44-byte header minus 8, plus the
    // data: 100 samples give 236.
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVE";
    out += "fmt ";
    PutLe(out, 16, 4);  // format chunk size
    PutLe(out, 1, 2);   // PCM
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * 2, 4);  // bytes per second
    PutLe(out, channels * 2, 2);         // block align
    PutLe(out, 16, 2);                   // bits per sample
    out += "data";
    PutLe(out, dataBytes, 4);
    for (int16_t s : pcm) {
        PutLe(out, uint32_t(uint16_t(s)), 2);
    }
    return out;
}

bool WriteWav(const PcmBuffer& buffer, const std::filesystem::path& path) {
    // Exceptions not derived from std::runtime_error, such as std::bad_alloc, pass on to the
    // caller.
    try {
        Files::WriteAtomic(path, EncodeWav(buffer));
        return true;
    } catch (const std::runtime_error& e) {
        LogError(fmt::format("Could not write the sound {0}: {1}", path.string(), e.what()));
        return false;
    }
}

}  // namespace Engine
