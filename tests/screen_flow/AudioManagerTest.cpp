// Sound effects by tag through the engine's audio back end.
#include <gtest/gtest.h>

#include "art/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "screen_flow/AudioManager.h"

namespace {

using namespace Valdrin::Audio;
using Engine::LogLevel;

// Built on first use and then shared by the tests, which read it through a const reference.
const Art::SoundBank& Bank() {
    static const Art::SoundBank bank;
    return bank;
}

class AudioManagerTest : public ::testing::Test {
protected:
    Engine::HeadlessDriver driver;

    // The object stays inactive until the library is set, so whatever the manager does on
    // activation finds its library in place. Without a scene the object is made by the engine's
    // free CreateObject.
    static AudioManager& MakeManager(std::shared_ptr<const AudioLibrary> library,
                                     Engine::Scene* scene = nullptr) {
        Engine::SceneObject& obj =
            scene != nullptr ? scene->CreateObject("Audio") : Engine::CreateObject("Audio");
        obj.SetActive(false);
        AudioManager& m = obj.AddComponent<AudioManager>();
        m.library = std::move(library);
        obj.SetActive(true);
        return m;
    }

    // Clip names in the order the silent back end recorded them, so a test can check order and
    // repeats as well as presence.
    static std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& p : Engine::Audio::Silent()->PlayedClips()) out.push_back(p.clipName);
        return out;
    }

    // Builds a library from inline JSON against the real bank, so clip names in the tests must
    // exist there unless the test is about an unknown one.
    static std::shared_ptr<AudioLibrary> Library(const char* json) {
        return std::make_shared<AudioLibrary>(
            AudioLibrary::FromJson(Engine::Json::Parse(json), Bank()));
    }
};

TEST_F(AudioManagerTest, ShippedLibraryGivesEveryTagItsSoundAndPlaysAtFullVolume) {
    auto library = std::make_shared<AudioLibrary>(AudioLibrary::LoadFromResources(Bank()));
    // Pins the size to the table below: a sound added to the shipped library needs a new row
    // there.
    ASSERT_EQ(library->Objects.size(), 5u);
    MakeManager(library);
    const std::vector<std::pair<AudioTag, std::string>> table = {
        {AudioTag::CLICK, "sfx_click"},     {AudioTag::PICK, "sfx_pick"},
        {AudioTag::CORRECT, "sfx_correct"}, {AudioTag::PERFECT, "sfx_perfect"},
        {AudioTag::FAILED, "sfx_failed"},
    };
    for (const auto& [tag, clip] : table) {
        ASSERT_NE(AudioManager::GetClip(tag), nullptr);
        EXPECT_EQ(AudioManager::GetClip(tag)->name, clip);
    }
    AudioManager::PlayAudio(AudioTag::PERFECT);
    AudioManager::PlayAudio(AudioTag::PICK);
    AudioManager::PlayAudio(AudioTag::PICK);
    EXPECT_EQ(Played(), (std::vector<std::string>{"sfx_perfect", "sfx_pick", "sfx_pick"}))
        << "quick sounds overlap, none is dropped";
    EXPECT_EQ(Engine::Audio::Silent()->PlayedClips()[0].volume, 1.0f);
}

// Both libraries use tag 3 but with different clips, so the name of the clip played tells which
// manager answered.
TEST_F(AudioManagerTest, SecondManagerOfALaterSceneLeavesTheFirstInPlace) {
    AudioManager& first =
        MakeManager(Library(R"({"Objects":[{"Tag":3,"AudioClip":"sfx_perfect"}]})"));
    // The persistent scene is what lets the first manager outlive the scene load below.
    EXPECT_TRUE(first.gameObject().GetScene()->IsPersistent());
    driver.RegisterScene("Later", [](Engine::Scene& scene) {
        Engine::SceneObject& obj = scene.CreateObject("Audio");
        AudioManager& m = obj.AddComponent<AudioManager>();
        m.library = Library(R"({"Objects":[{"Tag":3,"AudioClip":"sfx_failed"}]})");
    });
    ASSERT_TRUE(driver.LoadSceneNow("Later"));
    EXPECT_EQ(AudioManager::Instance(), &first);
    // The later scene's manager must be gone altogether, not merely passed over by Instance.
    EXPECT_EQ(Engine::FindObjectsOfType<AudioManager>().size(), 1u);
    AudioManager::PlayAudio(AudioTag::PERFECT);
    EXPECT_EQ(Played(), (std::vector<std::string>{"sfx_perfect"}));
}

TEST_F(AudioManagerTest, DuplicateTagStopsLoadingThereAndKeepsTheEntriesBefore) {
    // Capturing starts before the manager is made, because the duplicate is reported while it
    // takes in its library.
    Engine::LogCapture log;
    AudioManager& m = MakeManager(Library(R"({"Objects":[
        {"Tag":1,"AudioClip":"sfx_pick"},
        {"Tag":2,"AudioClip":"sfx_correct"},
        {"Tag":1,"AudioClip":"sfx_failed"},
        {"Tag":4,"AudioClip":"sfx_failed"}]})"));
    // Tags come as 1, 2, 1, 4: the first two are kept, the third repeats 1 and ends the loading,
    // so 4 is never reached and has no clip below.
    EXPECT_EQ(m.AudioClips().size(), 2u);
    EXPECT_EQ(AudioManager::GetClip(AudioTag::PICK)->name, "sfx_pick");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(AudioManager::GetClip(AudioTag::FAILED), nullptr);
}

TEST_F(AudioManagerTest, TagTheLibraryLacksPlaysNothingAndTheCallerGoesOn) {
    MakeManager(Library(R"({"Objects":[{"Tag":3,"AudioClip":"sfx_perfect"}]})"));
    Engine::LogCapture log;
    AudioManager::PlayAudio(AudioTag::FAILED);
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(log.Has(LogLevel::Error, "No sound for audio tag 4."));
}

// Makes no manager on purpose. It also relies on none being left from an earlier test, which
// matters because a manager lives in a persistent scene.
TEST_F(AudioManagerTest, WithoutManagerNothingIsPlayed) {
    Engine::LogCapture log;
    AudioManager::PlayAudio(AudioTag::CLICK);
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(log.Has(LogLevel::Error, "AudioManager instance is missing."));
}

TEST_F(AudioManagerTest, LibraryTextIsCheckedAgainstTheBank) {
    Engine::LogCapture log;
    // The first entry has its member names in lower case and still counts; the second names a clip
    // the bank lacks, so it is dropped with the one error expected below.
    auto lib =
        Library(R"({"objects":[{"tag":0,"audioClip":"sfx_click"},{"Tag":2,"AudioClip":"nope"}]})");
    EXPECT_EQ(lib->Objects.size(), 1u) << "member names in any case; unknown clips left out";
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // All four are well-formed JSON, so it is the reading of the library that must throw: a tag
    // past the last one (4), a tag given as text, Objects that is no array, and a top level that
    // is no object. Unlike an unknown clip, these reject the whole library.
    for (const char* bad : {R"({"Objects":[{"Tag":5,"AudioClip":"sfx_click"}]})",
                            R"({"Objects":[{"Tag":"PICK"}]})", R"({"Objects":3})", "[]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(AudioLibrary::FromJson(Engine::Json::Parse(bad), Bank()),
                     Engine::Json::ReadError);
    }
    // A missing resource gives an empty library instead of throwing.
    EXPECT_TRUE(AudioLibrary::LoadFromResources(Bank(), "data/missing_audio").Objects.empty());
}

}  // namespace
