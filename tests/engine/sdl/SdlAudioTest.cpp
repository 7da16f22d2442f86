// Sound through SDL_mixer on SDL's dummy audio driver, which mixes without a sound card.
#include "engine/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace {

using namespace Engine;

std::shared_ptr<const AudioClip> Tone(const char* name, int sampleRate, int channels,
                                      float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->samples.assign(size_t(float(sampleRate) * seconds) * size_t(channels), 0.25f);
    return clip;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudioTest, OneShotsOverlapBeyondTheFirstChannels) {
    auto audio = SdlAudioBackend::Open();
    ASSERT_NE(audio, nullptr);
    const auto clip = Tone("long", 22050, 1, 5.0f);
    const int count = SdlAudioBackend::INITIAL_CHANNELS + 4;
    for (int i = 0; i < count; ++i) audio->PlayOneShot(clip, 0.5f);
    EXPECT_EQ(audio->PlayingCount(), count);
    EXPECT_EQ(audio->ConvertedCount(), 1u);  // converted once, played many times
    audio->StopAll();
    EXPECT_EQ(audio->PlayingCount(), 0);
}

TEST_F(SdlAudioTest, ClipsOfAnyRateAndLayoutPlay) {
    auto audio = SdlAudioBackend::Open();
    ASSERT_NE(audio, nullptr);
    audio->PlayOneShot(Tone("mono", 44100, 1, 1.0f), 1.0f);
    audio->PlayOneShot(Tone("stereo", 48000, 2, 1.0f), 1.0f);
    audio->PlayOneShot(Tone("low", 8000, 1, 1.0f), 1.0f);
    EXPECT_EQ(audio->PlayingCount(), 3);
}

TEST_F(SdlAudioTest, AnEmptyClipIsRefusedWithAWarning) {
    auto audio = SdlAudioBackend::Open();
    ASSERT_NE(audio, nullptr);
    LogCapture log;
    audio->PlayOneShot(Tone("empty", 44100, 1, 0.0f), 1.0f);
    EXPECT_EQ(audio->PlayingCount(), 0);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Sound clip \"empty\" has no playable samples."));
}

TEST(SdlAudioWithoutDevice, OpeningFailsWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_EQ(SdlAudioBackend::Open(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "the game runs without sound"));
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
