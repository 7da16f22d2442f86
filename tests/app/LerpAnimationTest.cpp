/*
 * Runs the value animation frame by frame at a fixed step and reads its current value between
 * frames. A call to Lerp or SmoothStep starts the animation at once and replaces a running one;
 * the frames then carry it to the target. While it runs it must ask the frame loop for a next
 * frame, or an idle loop would leave it standing.
 */
#include "app/LerpAnimation.h"

#include <gtest/gtest.h>

#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

using Nerida::Tools::LerpAnimation;

class LerpAnimationTest : public ::testing::Test {
protected:
    Engine::HeadlessDriver driver{0.05f};
    // Declared after the driver because members are built in that order, and the object is created
    // while the driver exists.
    LerpAnimation& lerp = Engine::CreateObject("Animated").AddComponent<LerpAnimation>();

    int FramesUntilDone() {
        int frames = 0;
        // Bounded, so an animation that never ends gives a wrong count instead of a hang.
        while (lerp.isAnimate() && frames < 1000) {
            driver.AdvanceFrame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(LerpAnimationTest, SmoothStepIsHalfwayAtHalfTimeAndExactlyAtTheTargetAtTheEnd) {
    lerp.SmoothStep(0.0f, 1.0f, 0.5f);
    EXPECT_TRUE(lerp.isAnimate());
    driver.AdvanceFrames(5);  // 0.25 s
    // Smooth step at t = 0.5 is 3 * 0.25 - 2 * 0.125 = 0.5, the same as a straight line at that
    // point.
    EXPECT_NEAR(lerp.currentValue, 0.5f, 1e-5f);
    const int rest = FramesUntilDone();
    EXPECT_GE(rest, 5);
    EXPECT_LE(rest, 6);
    EXPECT_EQ(lerp.currentValue, 1.0f);
}

TEST_F(LerpAnimationTest, AFrameLoopAtRestIsKeptAwakeWhileItAnimatesAndNotAfter) {
    driver.AdvanceFrame();
    EXPECT_FALSE(Engine::World::Activity().needsNextFrame);
    lerp.Lerp(0.0f, 1.0f, 0.2f);
    EXPECT_TRUE(Engine::World::Activity().needsNextFrame);  // from the call on
    // Checked before each frame, so a single gap in the requests would be caught.
    while (lerp.isAnimate()) {
        EXPECT_TRUE(Engine::World::Activity().needsNextFrame);
        driver.AdvanceFrame();
    }
    EXPECT_FALSE(Engine::World::Activity().needsNextFrame);
}

TEST_F(LerpAnimationTest, LerpIsLinearAndStartsFromTheCurrentValue) {
    lerp.currentValue = 2.0f;
    lerp.Lerp(4.0f, 1.0f);
    driver.AdvanceFrames(5);  // a quarter of the way
    // The form without a start value takes the current one: 2 + (4 - 2) * 0.25 = 2.5.
    EXPECT_NEAR(lerp.currentValue, 2.5f, 1e-5f);
    FramesUntilDone();
    EXPECT_NEAR(lerp.currentValue, 4.0f, 1e-5f);
}

TEST_F(LerpAnimationTest, ANewAnimationReplacesTheRunningOne) {
    lerp.Lerp(0.0f, 10.0f, 1.0f);
    driver.AdvanceFrames(10);
    const float reached = lerp.currentValue;
    lerp.Lerp(0.0f, 0.5f);  // back down, from where it is
    driver.AdvanceFrame();
    EXPECT_LT(lerp.currentValue, reached);
    FramesUntilDone();
    EXPECT_EQ(lerp.currentValue, 0.0f);
}

TEST_F(LerpAnimationTest, ZeroDurationEndsInOneStepAtTheTarget) {
    lerp.SmoothStep(0.2f, 0.9f, 0.0f);
    // Even with no duration the value arrives in a frame, not inside the call.
    EXPECT_EQ(FramesUntilDone(), 1);
    EXPECT_EQ(lerp.currentValue, 0.9f);
}

TEST(LerpAnimationStart, AnAnimationAskedForBeforeTheFirstFrameIsNotDropped) {
    Engine::HeadlessDriver driver{0.05f};
    auto& lerp = Engine::CreateObject("Fresh").AddComponent<LerpAnimation>();
    // A Start that reset the state would cancel this animation.
    lerp.SmoothStep(0.0f, 1.0f, 0.5f);  // before the component's Start has run
    driver.AdvanceFrame();
    EXPECT_TRUE(lerp.isAnimate());
    EXPECT_GT(lerp.currentValue, 0.0f);
    EXPECT_LT(lerp.currentValue, 1.0f);
}

}  // namespace
