/*
 * Drives the fader on an overlay canvas at a fixed step and watches three things together: the
 * group's opacity, the visible flag and the active state of a dependent object. The first frame
 * applies the starting state; after that, fades move the opacity frame by frame, and jumps or new
 * fades replace the running one. The end callback belongs to a fade that runs to its end, so an
 * interrupted fade must not call it.
 */
#include "app/FadeCanvasGroupUI.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

using Engine::UI::CanvasGroup;
using Nerida::Tools::FadeCanvasGroupUI;

constexpr float STEP = 0.05f;

// An overlay canvas with a group, the fader and one object that follows its visibility.
class FadeTest : public ::testing::Test {
protected:
    // To be called once at the start of a test. The fields are set before the frame is advanced
    // because the component's Start reads them there.
    void Build(bool startVisible = false, float minAlpha = 0.0f) {
        auto& root = Engine::UI::CreateUIObject("Overlay");
        root.gameObject().AddComponent<Engine::UI::Canvas>();
        group = &root.gameObject().AddComponent<CanvasGroup>();
        shown = &Engine::UI::CreateUIObject("Shown", &root.gameObject()).gameObject();
        fade = &root.gameObject().AddComponent<FadeCanvasGroupUI>();
        fade->visible = startVisible;
        fade->minAlphaValue = minAlpha;
        fade->objectsToDisable = {shown, nullptr};  // a missing entry is skipped
        driver.AdvanceFrame();                      // Start
    }

    // Frames until the fade has ended (bounded).
    int RunFade() {
        int frames = 0;
        // The bound of 1000 frames, 50 s of game time, keeps a fade that never ends from hanging
        // the test.
        while (fade->IsFading() && frames < 1000) {
            driver.AdvanceFrame();
            ++frames;
        }
        return frames;
    }

    Engine::HeadlessDriver driver{STEP};
    // Not owned, and null until Build has run; the objects belong to the engine's world.
    CanvasGroup* group = nullptr;
    Engine::SceneObject* shown = nullptr;
    FadeCanvasGroupUI* fade = nullptr;
};

TEST_F(FadeTest, StartsHiddenWithItsObjectsOff) {
    Build(false);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(fade->visible);
    EXPECT_FALSE(shown->ActiveSelf());
}

TEST_F(FadeTest, StartsShownAtOnceWhenVisible) {
    Build(true);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(fade->visible);
    EXPECT_TRUE(shown->ActiveSelf());
}

TEST_F(FadeTest, FadeInIsHalfwayAtHalfTimeAndEndsExactlyAtMax) {
    Build(false);
    fade->maxAlphaValue = 0.8f;
    // The call returns the duration, here the default of 0.5 s, so a caller knows how long to
    // wait.
    EXPECT_EQ(fade->FadeIn(), 0.5f);
    EXPECT_TRUE(shown->ActiveSelf());  // switched on as the fade starts
    driver.AdvanceFrames(5);           // 0.25 s
    // Half of 0.5 s has passed, so the opacity is half of the 0.8 maximum.
    EXPECT_NEAR(group->alpha, 0.4f, 1e-5f);
    // The flag follows the end of the fade and not its start, so it is still false halfway.
    EXPECT_FALSE(fade->visible);
    RunFade();
    EXPECT_EQ(group->alpha, 0.8f);
    EXPECT_TRUE(fade->visible);
}

TEST_F(FadeTest, FadeOutCallsBackOnceAfterReachingMin) {
    Build(true);
    int calls = 0;
    float alphaAtCallback = -1.0f;
    EXPECT_EQ(fade->FadeOut(0.3f,
                            [&] {
                                ++calls;
                                alphaAtCallback = group->alpha;
                            }),
              0.3f);
    const int frames = RunFade();
    EXPECT_GE(frames, 6);
    // 0.3 s is six steps of 0.05 s; rounding in the summed time may cost one more.
    EXPECT_LE(frames, 7);
    // Goes on past the end, so that a callback repeated in later frames would be counted.
    driver.AdvanceFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(alphaAtCallback, 0.0f);
    EXPECT_FALSE(fade->visible);
    EXPECT_FALSE(shown->ActiveSelf());
}

TEST_F(FadeTest, FadeInDuringFadeOutStopsItWithoutCallbackAndStartsFromTheCurrentAlpha) {
    Build(true);
    int calls = 0;
    fade->FadeOut(1.0f, [&] { ++calls; });
    // 0.4 s of a 1 s fade, which leaves the opacity strictly between its ends.
    driver.AdvanceFrames(8);
    const float reached = group->alpha;
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    fade->FadeIn();
    // Unchanged right after the call: the new fade takes over the current value, so nothing jumps
    // on screen.
    EXPECT_EQ(group->alpha, reached);
    driver.AdvanceFrame();
    EXPECT_GT(group->alpha, reached);
    RunFade();
    // 1.5 s more, beyond the point where the stopped fade-out would have ended and called back.
    driver.AdvanceFrames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(FadeTest, JumpsStopTheRunningFade) {
    Build(true);
    int calls = 0;
    fade->FadeOut(0.5f, [&] { ++calls; });
    driver.AdvanceFrames(3);
    fade->ShowImmediately();
    EXPECT_EQ(group->alpha, 1.0f);
    // A full second, longer than the 0.5 s fade, so a fade left running would have lowered the
    // opacity by now.
    driver.AdvanceFrames(20);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(calls, 0);

    fade->FadeIn();
    fade->HideImmediately();
    driver.AdvanceFrames(20);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(shown->ActiveSelf());
}

TEST_F(FadeTest, ObjectsStayOnWhenTheMinimumStillShows) {
    Build(true, 0.2f);
    fade->FadeOut(nullptr);
    RunFade();
    EXPECT_EQ(group->alpha, 0.2f);
    // At a minimum of 0.2 the overlay can still be seen, so its objects must not be switched off.
    EXPECT_TRUE(shown->ActiveSelf());
}

TEST_F(FadeTest, InputBlockingFollowsTheOpacityWithAMargin) {
    Build(true);
    // Ends running work first, so that nothing but the test writes the opacity.
    fade->StopAllTasks();
    struct Case {
        float alpha;
        bool before;
        bool expected;
    };
    // 0.95 switches blocking on and 0.05 switches it off. At 0.5 the earlier state stays, so
    // blocking doesn't flicker during a fade.
    for (const Case& c : {Case{0.95f, false, true}, Case{0.05f, true, false},
                          Case{0.5f, true, true}, Case{0.5f, false, false}}) {
        group->alpha = c.alpha;
        group->blocksRaycasts = c.before;
        driver.AdvanceFrame();
        EXPECT_EQ(group->blocksRaycasts, c.expected) << c.alpha;
    }
    // With the option off the fader leaves the group's setting alone, even at full opacity.
    fade->blocksRaycastsWhenVisible = false;
    group->alpha = 1.0f;
    group->blocksRaycasts = false;
    driver.AdvanceFrame();
    EXPECT_FALSE(group->blocksRaycasts);
}

TEST(FadeWithoutGroup, WarnsAtStartAndFadesNothing) {
    Engine::HeadlessDriver driver{STEP};
    Engine::LogCapture log;
    auto& object = Engine::CreateObject("Lonely");
    auto& fade = object.AddComponent<FadeCanvasGroupUI>();
    driver.AdvanceFrame();
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "Canvas Group missing :: Lonely"));
    // The durations are returned even with no group to fade, so code that waits for that long goes
    // on as usual.
    EXPECT_EQ(fade.FadeIn(), 0.5f);
    EXPECT_EQ(fade.FadeOut(0.2f, nullptr), 0.2f);
    driver.AdvanceFrames(20);
    EXPECT_FALSE(fade.IsFading());
}

}  // namespace
