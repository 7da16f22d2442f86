/*
 * Measures the synthesised sounds as sample buffers: length, peak, and pitch judged by how often
 * the wave changes sign. A shared bank at the default rate serves the tests that compare sounds
 * with each other. One test uses banks at another rate to follow the background synthesis through
 * several threads, and the last one ties the tags in the asset file to the order of the clip ids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "art/SoundBank.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"

namespace {

using Art::SoundBank;

const SoundBank& Bank() {
    static const SoundBank bank;
    return bank;
}

// An unknown id fails the test, then yields an empty buffer, so callers that index samples have to
// check for emptiness first.
const Engine::PcmBuffer& Pcm(const std::string& id) {
    const Engine::PcmBuffer* pcm = Bank().Find(id);
    EXPECT_NE(pcm, nullptr) << id;
    static const Engine::PcmBuffer empty;
    return pcm ? *pcm : empty;
}

// Sign changes per second between two times, a rough measure of pitch: a steady 440 Hz tone
// changes sign twice a cycle and gives about 880. Zero counts as not negative, so silence adds
// nothing. The end is cut to the buffer's length, and a window with no samples gives 0.
double CrossingRate(const Engine::PcmBuffer& p, float from, float to) {
    const size_t a = size_t(from * p.sampleRate),
                 b = std::min(p.samples.size(), size_t(to * p.sampleRate));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i) {
        crossings += (p.samples[i - 1] < 0) != (p.samples[i] < 0) ? 1 : 0;
    }
    return b > a ? crossings * double(p.sampleRate) / double(b - a) : 0.0;
}

class SoundTest : public testing::TestWithParam<std::string> {};

TEST_P(SoundTest, ShortCleanAndWithoutClicks) {
    const Engine::PcmBuffer& pcm = Pcm(GetParam());
    // Must stop here on an empty buffer, since front() and back() below need at least one sample.
    ASSERT_FALSE(pcm.samples.empty());
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.sampleRate, Engine::DEFAULT_SAMPLE_RATE);
    EXPECT_GT(pcm.DurationSeconds(), 0.02f);
    EXPECT_LT(pcm.DurationSeconds(), 0.8f);
    EXPECT_LE(pcm.Peak(), 1.0f);  // never clips
    EXPECT_GT(pcm.Peak(), 0.2f);  // and is not too quiet to hear
    for (float s : pcm.samples) {
        ASSERT_TRUE(std::isfinite(s));
    }
    // Starts and ends at silence, so playing it never pops.
    EXPECT_LT(std::abs(pcm.samples.front()), 0.01f);
    EXPECT_LT(std::abs(pcm.samples.back()), 0.01f);
    const std::shared_ptr<const Engine::AudioClip> clip = Bank().Clip(GetParam());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, GetParam());
    EXPECT_EQ(clip->sampleRate, pcm.sampleRate);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->samples, pcm.samples);
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundTest, testing::ValuesIn(SoundBank::ClipIds()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // The ids serve as test names as they are, so they may hold only
                             // letters, digits and underscores.
                             return info.param;
                         });

TEST(SoundBankTest, ClipIdsInTagOrderAndUnknownIsAbsent) {
    // The order matters: tests below use an id's position as its tag and to pair it with its
    // maker.
    EXPECT_EQ(SoundBank::ClipIds(),
              (std::vector<std::string>{"sfx_click", "sfx_pick", "sfx_correct", "sfx_perfect",
                                        "sfx_failed"}));
    EXPECT_EQ(Bank().Find("sfx_none"), nullptr);
    EXPECT_EQ(Bank().Clip("sfx_none"), nullptr);
}

TEST(SoundBankTest, SoundsAreClearlyDifferent) {
    const auto& click = Pcm("sfx_click");
    const auto& pick = Pcm("sfx_pick");
    const auto& correct = Pcm("sfx_correct");
    const auto& perfect = Pcm("sfx_perfect");
    const auto& failed = Pcm("sfx_failed");
    // The click is the shortest, the two chimes last longest, the perfect one longer still.
    EXPECT_LT(click.DurationSeconds(), pick.DurationSeconds());
    EXPECT_LT(pick.DurationSeconds(), correct.DurationSeconds());
    EXPECT_LT(correct.DurationSeconds(), perfect.DurationSeconds());
    // The failure is the low one; the perfect chime is brighter than the correct one.
    const double failedPitch = CrossingRate(failed, 0.0f, failed.DurationSeconds());
    for (const auto* other : {&pick, &correct, &perfect}) {
        EXPECT_LT(failedPitch * 2, CrossingRate(*other, 0.0f, other->DurationSeconds()));
    }
    // Both are cut to the first half second, so the greater length of the perfect chime does not
    // enter.
    EXPECT_GT(CrossingRate(perfect, 0.0f, 0.5f), CrossingRate(correct, 0.0f, 0.5f) * 1.1);
    // Every pair differs in length or pitch by a clear margin.
    const std::vector<const Engine::PcmBuffer*> all{&click, &pick, &correct, &perfect, &failed};
    for (size_t a = 0; a < all.size(); ++a) {
        for (size_t b = a + 1; b < all.size(); ++b) {
            const double la = all[a]->DurationSeconds(), lb = all[b]->DurationSeconds();
            const double pa = CrossingRate(*all[a], 0, float(la)),
                         pb = CrossingRate(*all[b], 0, float(lb));
            // One of the two is enough: 0.10 s and 0.13 s pass on length, 0.03 being more than 0.2
            // * 0.13 = 0.026, whatever their pitch.
            EXPECT_TRUE(std::abs(la - lb) > 0.2 * std::max(la, lb) ||
                        std::abs(pa - pb) > 0.15 * std::max(pa, pb))
                << a << " vs " << b;
        }
    }
}

TEST(SoundBankTest, FailedFallsAndPerfectRises) {
    const auto& failed = Pcm("sfx_failed");
    EXPECT_GT(CrossingRate(failed, 0.02f, 0.15f), CrossingRate(failed, 0.3f, 0.42f) * 1.15);
    // The three notes of the perfect chime, one after another (before the sparkle).
    const auto& perfect = Pcm("sfx_perfect");
    const double first = CrossingRate(perfect, 0.01f, 0.085f);
    const double second = CrossingRate(perfect, 0.1f, 0.175f);
    EXPECT_GT(second, first * 1.1);
}

TEST(SoundBankTest, BanksOfOneRateShareOneSynthesisStartedInTheBackground) {
    constexpr int rate = 22050;  // a rate no other test uses, so this test starts it
    SoundBank::StartSynthesis(rate);
    SoundBank::StartSynthesis(rate);  // already under way: nothing more
    std::vector<std::thread> threads;
    // Sized before the threads start and never grown, so each thread writes its own slot without a
    // lock.
    std::vector<std::shared_ptr<const Engine::AudioClip>> seen(6);
    for (size_t i = 0; i < seen.size(); ++i) {
        // The bank is a temporary that is gone after this statement; the shared pointer keeps the
        // clip alive. i is captured by value because the loop goes on changing it.
        threads.emplace_back([&seen, i] { seen[i] = SoundBank(rate).Clip("sfx_perfect"); });
    }
    for (auto& t : threads) {
        t.join();
    }
    const SoundBank bank(rate);
    for (const auto& clip : seen) {
        // Compares pointers, not samples: all six threads must have got the very same clip.
        EXPECT_EQ(clip, bank.Clip("sfx_perfect"));
    }
    // What the background made is what the synthesis makes, at the bank's rate.
    Engine::PcmBuffer (*const makers[])(int) = {Art::SynthesiseClick, Art::SynthesisePick,
                                                Art::SynthesiseCorrect, Art::SynthesisePerfect,
                                                Art::SynthesiseFailed};
    for (size_t i = 0; i < SoundBank::ClipIds().size(); ++i) {
        const std::string& id = SoundBank::ClipIds()[i];
        const Engine::PcmBuffer* pcm = bank.Find(id);
        ASSERT_NE(pcm, nullptr) << id;
        EXPECT_EQ(pcm->sampleRate, rate);
        // Exact equality of floats, so synthesis has to give identical samples each time it runs
        // at one rate.
        EXPECT_EQ(pcm->samples, makers[i](rate).samples) << id;
        EXPECT_EQ(bank.Clip(id)->samples, pcm->samples) << id;
    }
    EXPECT_NE(bank.Clip("sfx_click"), Bank().Clip("sfx_click"));  // another rate, other clips
}

TEST(SoundBankTest, AudioLibraryMapsEveryTagToABankClip) {
    const Engine::Json::Value library = Engine::Json::Parse(
        Engine::Files::ReadText(std::string(EB_ASSETS_DIR) + "/data/audio_library.json"));
    const Engine::Json::Value& objects = library.at("Objects");
    // Five entries with distinct tags from 0 to 4 leave no tag out, which is how the checks below
    // cover them all.
    ASSERT_EQ(objects.size(), 5u);
    std::set<int> tags;
    for (const Engine::Json::Value& entry : objects) {
        const int tag = entry.at("Tag").get<int>();
        const std::string clip = entry.at("AudioClip").get<std::string>();
        EXPECT_TRUE(tags.insert(tag).second) << "duplicate tag " << tag;
        // ASSERT for both bounds, because the tag then serves as an index into the clip ids.
        ASSERT_GE(tag, 0);
        ASSERT_LT(tag, 5);
        EXPECT_EQ(clip, SoundBank::ClipIds()[size_t(tag)]);
        EXPECT_NE(Bank().Clip(clip), nullptr) << clip;
    }
}

}  // namespace
