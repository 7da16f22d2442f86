/*
 * Checks the synthesizer from its parts up to whole notes: waveforms, noise and envelopes first,
 * then the buffers RenderNotes makes from them. Single values are compared where the result is
 * known exactly. Rendered sound is judged by measures instead, such as length, peak, zero
 * crossings and sample-to-sample change, which leaves the exact samples free. Several render tests
 * change one Note step by step, so later renders keep the fields set earlier.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/synth/Synth.h"

namespace {

using namespace Engine;

// Zero crossings per second: twice the frequency for a clean tone.
double CrossingRate(const std::vector<float>& s, size_t from, size_t to, int sampleRate) {
    int crossings = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i) {
        // Zero counts as positive, so a wave passing through an exact 0 is counted once: -1, 0, 1
        // is one crossing.
        if ((s[i - 1] < 0) != (s[i] < 0)) {
            ++crossings;
        }
    }
    // Divides by the window asked for, not the samples visited, so the window must lie within the
    // buffer. 264 crossings in 2400 samples at 8000 Hz give 880, a 440 Hz tone.
    return crossings * double(sampleRate) / double(to - from);
}

// The phase is counted in cycles, not radians: 0.25 is the crest of a sine.
struct OscCase {
    Waveform wave;
    double phase;
    float expected;
};

class OscillatorTest : public testing::TestWithParam<OscCase> {};

TEST_P(OscillatorTest, KnownPoints) {
    const OscCase& c = GetParam();
    EXPECT_NEAR(Oscillator(c.wave, c.phase), c.expected, 1e-5);
    EXPECT_NEAR(Oscillator(c.wave, c.phase + 3.0), c.expected, 1e-4);  // periodic
}

// The negative triangle phase must wrap upwards: -0.25 is the same point as 0.75, hence -1.
INSTANTIATE_TEST_SUITE_P(
    Waves, OscillatorTest,
    testing::Values(OscCase{Waveform::Sine, 0.0, 0.0f}, OscCase{Waveform::Sine, 0.25, 1.0f},
                    OscCase{Waveform::Sine, 0.75, -1.0f}, OscCase{Waveform::Triangle, 0.0, 0.0f},
                    OscCase{Waveform::Triangle, 0.25, 1.0f}, OscCase{Waveform::Triangle, 0.5, 0.0f},
                    OscCase{Waveform::Triangle, 0.75, -1.0f},
                    OscCase{Waveform::SoftSquare, 0.25, 1.0f},
                    OscCase{Waveform::SoftSquare, 0.75, -1.0f},
                    OscCase{Waveform::SoftSquare, 0.0, 0.0f},
                    OscCase{Waveform::Triangle, -0.25, -1.0f}));

TEST(OscillatorTest, SoftSquareIsBoundedAndRoundedNotHard) {
    int between = 0;
    for (int i = 0; i < 1000; ++i) {
        const float v = Oscillator(Waveform::SoftSquare, i / 1000.0);
        ASSERT_LE(std::abs(v), 1.0f + 1e-6f);
        // Counts points off the plateaus. A sine would have about 713 of 1000 below 0.9, a hard
        // square next to none.
        between += std::abs(v) < 0.9f ? 1 : 0;
    }
    EXPECT_GT(between, 10);   // edges take time: not a hard square
    EXPECT_LT(between, 300);  // but it is mostly flat: not a sine
}

TEST(NoiseTest, SeededBoundedAndCentred) {
    NoiseSource a(5), b(5), c(6);
    double sum = 0;
    bool differs = false;
    for (int i = 0; i < 20000; ++i) {
        const float x = a.Next();
        // Equal seeds must give the same sequence, value for value; the third source shows that
        // the seed matters.
        ASSERT_EQ(x, b.Next());
        differs |= x != c.Next();
        ASSERT_GE(x, -1.0f);
        ASSERT_LE(x, 1.0f);
        sum += x;
    }
    EXPECT_TRUE(differs);
    EXPECT_NEAR(sum / 20000, 0.0, 0.02);
    NoiseSource zero(0);  // a zero seed must not stick at zero
    EXPECT_NE(zero.Next(), zero.Next());
}

TEST(EnvelopeTest, AttackDecaySustainRelease) {
    // Attack, decay, sustain level and release; At takes the time since the note's start and the
    // hold time. The decay ends at 0.1 + 0.2 = 0.3 s, and the release runs from 1.0 to 1.4 s.
    const Envelope e{0.1f, 0.2f, 0.5f, 0.4f};
    EXPECT_EQ(e.At(-0.01f, 1.0f), 0.0f);
    EXPECT_NEAR(e.At(0.05f, 1.0f), 0.5f, 1e-5);  // half way up the attack
    EXPECT_NEAR(e.At(0.1f, 1.0f), 1.0f, 1e-5);
    EXPECT_NEAR(e.At(0.3f, 1.0f), 0.5f, 1e-5);  // decayed to the sustain level
    EXPECT_NEAR(e.At(0.9f, 1.0f), 0.5f, 1e-5);
    EXPECT_NEAR(e.At(1.0f, 1.0f), 0.5f, 1e-5);  // release starts from the sustain
    EXPECT_LT(e.At(1.2f, 1.0f), 0.5f);
    EXPECT_NEAR(e.At(1.4f, 1.0f), 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(e.Length(1.0f), 1.4f);
}

TEST(EnvelopeTest, ANoteWithoutHoldIsAStrike) {
    const Envelope e{0.01f, 0.0f, 1.0f, 0.3f};
    EXPECT_NEAR(e.At(0.01f, 0.0f), 1.0f, 1e-5);
    EXPECT_GT(e.At(0.1f, 0.0f), 0.1f);
    // The attack is played out even with no hold, so the length is 0.01 + 0.3.
    EXPECT_FLOAT_EQ(e.Length(0.0f), 0.31f);
    // A release that starts during the decay falls from where the level is.
    const Envelope d{0.0f, 1.0f, 0.0f, 0.1f};
    // Half way through the decay the level lies between 1 and the sustain of 0. Both bounds are
    // strict, so a release jumping to either end would fail.
    EXPECT_LT(d.At(0.5f, 0.5f), 1.0f);
    EXPECT_GT(d.At(0.5f, 0.5f), 0.0f);
}

TEST(RenderTest, LengthPitchAndGlide) {
    Note n;
    n.start = 0.1f;
    n.hold = 0.4f;
    n.frequency = 440.0f;
    n.amplitude = 0.5f;
    n.envelope = {0.01f, 0.0f, 1.0f, 0.1f};
    const PcmBuffer pcm = RenderNotes({n}, 8000, 0.05f);
    EXPECT_EQ(pcm.sampleRate, 8000);
    EXPECT_NEAR(pcm.DurationSeconds(), 0.1f + 0.4f + 0.1f + 0.05f, 0.001f);
    EXPECT_EQ(pcm.samples[100], 0.0f);  // silent before the note starts
    // The note sounds from sample 800 and is held until 4000, so this window misses both the
    // attack and the release.
    EXPECT_NEAR(CrossingRate(pcm.samples, 1200, 3600, 8000) / 2, 440.0, 10.0);
    EXPECT_NEAR(pcm.Peak(), 0.5f, 0.01f);

    n.start = 0.0f;
    n.endFrequency = 220.0f;
    const PcmBuffer glide = RenderNotes({n}, 8000);
    const double early = CrossingRate(glide.samples, 0, 800, 8000);
    const double late = CrossingRate(glide.samples, 2400, 3200, 8000);
    // The pitch falls by a factor of 2 overall, but both windows average over a stretch of the
    // glide, so only 1.5 is asked for.
    EXPECT_GT(early, late * 1.5);
}

TEST(RenderTest, LowPassTakesTheEdgeOffNoise) {
    Note n;
    n.wave = Waveform::Noise;
    n.hold = 0.2f;
    n.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    auto roughness = [](const PcmBuffer& p) {
        double d = 0;
        for (size_t i = 1; i < p.samples.size(); ++i) {
            d += std::abs(p.samples[i] - p.samples[i - 1]);
        }
        // Filtering also makes noise quieter, which alone would shrink the differences. Dividing
        // by the RMS cancels loudness, so only the shape counts.
        return d / p.Rms();
    };
    const PcmBuffer raw = RenderNotes({n});
    n.lowPass = 500.0f;
    const PcmBuffer soft = RenderNotes({n});
    EXPECT_LT(roughness(soft), roughness(raw) / 3);
}

TEST(RenderTest, PartialsAddOvertones) {
    Note n;
    n.hold = 0.2f;
    n.frequency = 200.0f;
    n.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    const double plain = CrossingRate(RenderNotes({n}, 16000).samples, 0, 3000, 16000);
    // A partial at five times 200 Hz, stronger than the fundamental, adds crossings within its
    // cycle; a weak one might add none.
    n.partials = {{5.0f, 1.5f}};
    const double bright = CrossingRate(RenderNotes({n}, 16000).samples, 0, 3000, 16000);
    EXPECT_GT(bright, plain * 2);
}

TEST(RenderTest, NoNotesGiveOnlyTheTail) {
    EXPECT_TRUE(RenderNotes({}).samples.empty());
    EXPECT_EQ(RenderNotes({}, 1000, 0.5f).samples.size(), 500u);
}

TEST(RenderTest, DegenerateInputsStaySilent) {
    Note n;
    n.frequency = 0.0f;
    const PcmBuffer pcm = RenderNotes({n}, 8000);
    // A note without a pitch still takes up its time, while a sample rate of 0 yields no samples
    // at all.
    EXPECT_FALSE(pcm.samples.empty());
    EXPECT_EQ(pcm.Peak(), 0.0f);
    EXPECT_TRUE(RenderNotes({Note{}}, 0).samples.empty());
}

TEST(SynthTest, MidiFrequencies) {
    EXPECT_FLOAT_EQ(MidiFrequency(69), 440.0f);
    // Nine semitones below 69: 440 * 2^(-9/12) = 261.63. Twelve above it doubles to 880.
    EXPECT_NEAR(MidiFrequency(60), 261.63f, 0.01f);
    EXPECT_NEAR(MidiFrequency(81), 880.0f, 0.01f);
}

}  // namespace
