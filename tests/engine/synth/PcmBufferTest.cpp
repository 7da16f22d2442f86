/*
 * Checks the arithmetic of interleaved sample buffers and their WAV form against small values
 * worked out by hand. Ramp builds the signal to encode, and Le reads header fields and samples
 * back from the raw bytes, so no decoder has to be trusted. The encoded samples are compared with
 * ToInt16, whose rounding and clamping the first test pins on its own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/synth/PcmBuffer.h"
#include "support/TempDir.h"

namespace {

using namespace Engine;

uint32_t Le(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        // The uint8_t step keeps a byte above 127 from being sign-extended over the higher bits.
        // Bytes 0x22 0x56 give 0x5622, which is 22050.
        v |= uint32_t(uint8_t(s[at + size_t(i)])) << (8 * i);
    }
    return v;
}

PcmBuffer Ramp(int channels) {
    PcmBuffer p;
    p.sampleRate = 22050;
    p.channels = channels;
    // Steps from -1.0 to 1.0 by 0.1, then starts over. In stereo, neighbouring values go to left
    // and right, so swapped channels would show.
    for (int i = 0; i < 100 * channels; ++i) {
        p.samples.push_back(float(i % 21 - 10) / 10.0f);
    }
    return p;
}

TEST(PcmBufferTest, MeasuresAndConverts) {
    PcmBuffer p;
    p.sampleRate = 10;
    p.channels = 2;
    p.samples = {0.5f, -0.25f, 1.5f, -2.0f};
    EXPECT_EQ(p.FrameCount(), 2u);
    EXPECT_FLOAT_EQ(p.DurationSeconds(), 0.2f);
    EXPECT_FLOAT_EQ(p.Peak(), 2.0f);
    const std::vector<int16_t> pcm = p.ToInt16();
    EXPECT_EQ(pcm[0], 16384);  // 0.5 * 32767 rounded
    EXPECT_EQ(pcm[1], -8192);
    EXPECT_EQ(pcm[2], 32767);   // clamped
    EXPECT_EQ(pcm[3], -32767);  // clamped symmetrically
    EXPECT_EQ(PcmBuffer{}.Rms(), 0.0f);
}

TEST(PcmBufferTest, MixNormalizeFade) {
    PcmBuffer a;
    a.sampleRate = 100;
    a.samples = {0.1f, 0.1f};
    PcmBuffer b = a;
    b.samples = {0.2f, 0.2f, 0.2f};
    // 0.01 s at 100 Hz is an offset of 1, so three samples reach index 3 and the target grows from
    // 2 to 4. Where they overlap, 0.1 + 0.5 * 0.2 = 0.2.
    ASSERT_TRUE(MixInto(a, b, 0.5f, 0.01f));  // one sample in
    ASSERT_EQ(a.samples.size(), 4u);
    EXPECT_FLOAT_EQ(a.samples[0], 0.1f);
    EXPECT_FLOAT_EQ(a.samples[1], 0.2f);
    EXPECT_FLOAT_EQ(a.samples[3], 0.1f);
    PcmBuffer stereo = b;
    stereo.channels = 2;
    EXPECT_FALSE(MixInto(a, stereo, 1.0f, 0.0f));

    Normalize(a, 0.8f);
    EXPECT_FLOAT_EQ(a.Peak(), 0.8f);
    PcmBuffer silent;
    silent.samples = {0, 0};
    // Silence has no peak to scale by; dividing by it would fill the buffer with NaN.
    Normalize(silent, 1.0f);
    EXPECT_EQ(silent.Peak(), 0.0f);

    PcmBuffer flat;
    flat.sampleRate = 1000;
    flat.samples.assign(100, 1.0f);
    // 0.01 s at 1000 Hz fades 10 samples at either end, so sample 50 keeps its full level.
    FadeEdges(flat, 0.01f);
    EXPECT_EQ(flat.samples.front(), 0.0f);
    EXPECT_NEAR(flat.samples.back(), 0.0f, 1e-6);
    EXPECT_EQ(flat.samples[50], 1.0f);
}

class WavTest : public testing::TestWithParam<int> {};

TEST_P(WavTest, HeaderAndSamplesAreValidPcm16) {
    const PcmBuffer p = Ramp(GetParam());
    const std::string wav = EncodeWav(p);
    ASSERT_EQ(wav.size(), 44u + p.samples.size() * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 236 for the mono ramp's 244.
    EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    EXPECT_EQ(wav.substr(12, 4), "fmt ");
    EXPECT_EQ(Le(wav, 16, 4), 16u);
    EXPECT_EQ(Le(wav, 20, 2), 1u);  // PCM
    EXPECT_EQ(Le(wav, 22, 2), uint32_t(p.channels));
    EXPECT_EQ(Le(wav, 24, 4), 22050u);
    EXPECT_EQ(Le(wav, 28, 4), 22050u * 2 * uint32_t(p.channels));
    EXPECT_EQ(Le(wav, 32, 2), 2u * uint32_t(p.channels));
    EXPECT_EQ(Le(wav, 34, 2), 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(Le(wav, 40, 4), p.samples.size() * 2);
    const std::vector<int16_t> pcm = p.ToInt16();
    for (size_t i = 0; i < pcm.size(); ++i) {
        ASSERT_EQ(int16_t(Le(wav, 44 + 2 * i, 2)), pcm[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Channels, WavTest, testing::Values(1, 2));

TEST(WavTest, WritesTheFileAndReportsFailure) {
    TestSupport::TempDir dir;
    const PcmBuffer p = Ramp(1);
    ASSERT_TRUE(WriteWav(p, dir / "ramp.wav"));
    EXPECT_EQ(TestSupport::ReadFile(dir / "ramp.wav"), EncodeWav(p));
    TestSupport::WriteFile(dir / "file", "x");
    LogCapture log;
    // A regular file stands where a directory is needed, so the write fails whatever the user's
    // permissions.
    EXPECT_FALSE(WriteWav(p, dir / "file" / "below-a-file.wav"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "below-a-file.wav"));
}

}  // namespace
