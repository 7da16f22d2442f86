// Sound on SDL's dummy audio driver, which takes the mix without a sound card, and on its disk
// driver, which writes the mix to a file for the test to read.
#include "engine/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

TEST_F(SdlAudioTest, OneShotsOverlapUpToTheVoiceLimit) {
    auto audio = SdlAudioBackend::Open();
    ASSERT_NE(audio, nullptr);
    const auto clip = Tone("long", 22050, 1, 5.0f);
    for (int i = 0; i < 20; ++i) audio->PlayOneShot(clip, 0.5f);
    EXPECT_EQ(audio->PlayingCount(), 20);
    // A burst beyond the limit drops the extra one-shots, never the ones sounding.
    for (int i = 0; i < SdlAudioBackend::MAX_VOICES; ++i) audio->PlayOneShot(clip, 0.5f);
    EXPECT_EQ(audio->PlayingCount(), SdlAudioBackend::MAX_VOICES);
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

// The mix of what was played, as the disk driver wrote it (16-bit stereo samples).
std::vector<std::int16_t> MixOf(const std::vector<std::pair<float, float>>& levelsAndVolumes) {
    const std::string file = testing::TempDir() + "sdl_audio_mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // milliseconds per buffer: faster than real time
    {
        auto audio = SdlAudioBackend::Open();
        EXPECT_NE(audio, nullptr);
        if (audio == nullptr)
            return {};
        for (const auto& [level, volume] : levelsAndVolumes) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = "level";
            clip->sampleRate = 44100;
            clip->channels = 1;
            clip->samples.assign(4410, level);
            audio->PlayOneShot(clip, volume);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (audio->PlayingCount() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_EQ(audio->PlayingCount(), 0) << "the clips never finished";
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    std::remove(file.c_str());
    return samples;
}

// How many samples of the mix lie within 2 of `value`.
size_t CountNear(const std::vector<std::int16_t>& mix, int value) {
    return size_t(std::count_if(mix.begin(), mix.end(),
                                [value](std::int16_t s) { return std::abs(s - value) <= 2; }));
}

TEST(SdlAudioMix, VoicesAddAtTheirVolumesAndLoudSumsClipInsteadOfWrapping) {
    // 4410 mono frames become 4410 stereo pairs. The second one-shot may start a buffer after
    // the first (the device runs meanwhile), so most of the length, not all of it, overlaps.
    const size_t length = 2 * 4410;
    const std::vector<std::int16_t> sum = MixOf({{0.25f, 1.0f}, {0.25f, 0.5f}});
    EXPECT_GE(CountNear(sum, 12288), length / 2);  // 8192 + 4096
    EXPECT_EQ(CountNear(sum, 16384), 0u);          // not at full volume

    const std::vector<std::int16_t> loud = MixOf({{0.75f, 1.0f}, {0.75f, 1.0f}});
    EXPECT_GE(CountNear(loud, 32767), length / 2);
    EXPECT_EQ(std::count_if(loud.begin(), loud.end(), [](std::int16_t s) { return s < -2; }), 0);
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
