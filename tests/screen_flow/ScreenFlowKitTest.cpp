// The scene builders' fade cover and sound manager.
#include <gtest/gtest.h>

#include "engine/scene/Audio.h"
#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "screen_flow/ScreenFlowKit.h"

namespace {

using namespace Valdrin::General;

// Loads two scenes that each bring a fade cover and a sound manager, and checks that the first
// copies survive while the later ones remove themselves. The cover starts opaque and clears within
// about half a second, and one sound request then has to play exactly one clip.
TEST(ScreenFlowKitTest, EveryScenesCopiesLeaveOneCoverAndOneSoundManagerForTheRun) {
    Engine::HeadlessDriver driver;
    auto build = [](Engine::Scene& scene) {
        BuildScreenFade(scene);
        BuildAudioManager(scene);
    };
    // Both scenes use the same builder, so the second load is certain to bring duplicates.
    driver.RegisterScene("One", build);
    driver.RegisterScene("Two", build);
    ASSERT_TRUE(driver.LoadSceneNow("One"));
    ScreenFadeManager* fade = ScreenFadeManager::Instance();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->fadeCanvas->alpha, 1.0f) << "covered on the first frame";
    driver.AdvanceFrames(32);
    EXPECT_EQ(fade->fadeCanvas->alpha, 0.0f);
    EXPECT_FALSE(fade->fadeCanvas->blocksRaycasts);

    ASSERT_TRUE(driver.LoadSceneNow("Two"));
    // The duplicates need a frame to go before the counts hold.
    driver.AdvanceFrame();
    EXPECT_EQ(ScreenFadeManager::Instance(), fade);
    EXPECT_EQ(Engine::FindObjectsOfType<ScreenFadeManager>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<Valdrin::Audio::AudioManager>().size(), 1u);

    Valdrin::Audio::AudioManager::PlayAudio(Valdrin::Audio::AudioTag::CORRECT);
    // One request, one clip: a second live manager must not add another.
    ASSERT_EQ(Engine::Audio::Silent()->PlayedClips().size(), 1u);
    EXPECT_EQ(Engine::Audio::Silent()->PlayedClips()[0].clipName, "sfx_correct");
}

}  // namespace
