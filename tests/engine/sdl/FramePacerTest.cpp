// How long the window loop sleeps, worked out from the engine's plans and the recent past.
#include "engine/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Task.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace {

using Engine::EngineActivity;
using Engine::FramePacer;

struct PacerCase {
    const char* name;
    EngineActivity activity;
    double sinceInput;   // seconds since the last input (large: none)
    double sinceChange;  // seconds since the picture last changed
    bool busyRenderer;
    double expectedWait;
};

class FramePacerWaits : public testing::TestWithParam<PacerCase> {};

TEST_P(FramePacerWaits, AfterAFrame) {
    const PacerCase& c = GetParam();
    FramePacer pacer;
    const double now = 100.0;
    pacer.NoteInput(now - c.sinceInput);
    pacer.NoteScreenChanged(now - c.sinceChange);
    EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(now, c.activity, c.busyRenderer), c.expectedWait)
        << c.name;
}

constexpr double FRAME = FramePacer::FRAME_INTERVAL;
constexpr double FOREVER = FramePacer::FOREVER;

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacerWaits,
    testing::Values(PacerCase{"still", {}, 50, 50, false, FOREVER},
                    PacerCase{"a task wants every frame", {true, {}}, 50, 50, false, FRAME},
                    PacerCase{"a timer is due soon", {false, 0.1}, 50, 50, false, 0.1},
                    PacerCase{"a timer far off", {false, 30.0}, 50, 50, false, 30.0},
                    PacerCase{
                        "an overdue timer still waits a frame", {false, 0.0}, 50, 50, false, FRAME},
                    PacerCase{"input a moment ago", {}, 0.5, 50, false, FRAME},
                    PacerCase{"input long ago", {}, 1.5, 50, false, FOREVER},
                    PacerCase{"the picture just changed", {}, 50, 0.3, false, FRAME},
                    PacerCase{"the picture changed a while ago", {}, 50, 0.6, false, FOREVER},
                    PacerCase{"pictures still being prepared", {}, 50, 50, true, FRAME}));

TEST(FramePacer, AFrameAfterASleepUpToATimerIsHandedTheTimeSlept) {
    // Else game time would fall behind the timer it slept for, and the timer come due only
    // after many more sleeps.
    EXPECT_GE(FramePacer::MaxDeltaAfter(30.0), 30.0);
    EXPECT_GE(FramePacer::MaxDeltaAfter(0.1), 0.1 + FRAME - 1e-9);
    // A frame at display rate, or after a sleep until input, is kept from jumping.
    EXPECT_DOUBLE_EQ(FramePacer::MaxDeltaAfter(FRAME), FramePacer::MAX_DELTA);
    EXPECT_DOUBLE_EQ(FramePacer::MaxDeltaAfter(FOREVER), FramePacer::MAX_DELTA);
}

// A still screen whose picture changes once a second, as a wall clock's hand that jumps: the
// loop wakes for each step (a timer) and the pacer decides how many frames follow it.
// `movesOn`: the picture also changes in the frames after the step (an animation driven from
// Update that began with it), for `movingFor` seconds.
int FramesOfASteppingScreen(double seconds, double movingFor) {
    FramePacer pacer;
    double now = 0.0, nextStep = 1.0, movingUntil = -1.0;
    double plannedWait = FOREVER;
    int frames = 0;
    for (;;) {
        const bool lively = pacer.IsLively(now, {}, false);
        const double timerIn = std::max(nextStep - now, 0.0);
        plannedWait = lively ? FRAME : std::max(timerIn, FRAME);
        if (now + plannedWait > seconds)
            return frames;
        const bool rested = plannedWait > FRAME;
        now += plannedWait;
        ++frames;
        bool changed = false;
        if (now >= nextStep - 1e-9) {
            nextStep += 1.0;
            movingUntil = now + movingFor;
            changed = true;
        } else if (now < movingUntil) {
            changed = true;
        }
        if (changed)
            pacer.NoteScreenChanged(now, rested);
    }
}

TEST(FramePacer, AStepAfterARestCostsTwoFramesButMovementAfterItKeepsDisplayRate) {
    // Ten steps in 10.5 s: each wakes one frame and one more to see that nothing moves on.
    EXPECT_EQ(FramesOfASteppingScreen(10.5, 0.0), 20);
    // A step that starts 0.2 s of movement: the movement runs at display rate, and the usual
    // half second after the last change follows.
    const int moving = FramesOfASteppingScreen(10.5, 0.2);
    EXPECT_GE(moving, 10 * int((0.2 + FramePacer::LIVELY_AFTER_CHANGE) / FRAME));
}

// A window loop as the platform runs it, on the pacer's waits, without sleeping: a clock that
// jumps by each wait. Counts the frames run in `seconds` of a still world.
int FramesIn(double seconds) {
    FramePacer pacer;
    double now = 0.0;
    int frames = 0;
    for (;;) {
        const double wait = pacer.WaitAfterFrame(now, EngineActivity::Query(), false);
        if (now + wait > seconds)
            return frames;
        now += wait;
        Engine::World::Tick(float(std::min(wait, FramePacer::MaxDeltaAfter(wait))));
        ++frames;
    }
}

// --- What the engine reports --------------------------------------------------------------

Engine::Task<> WaitFrames() {
    for (;;) co_await Engine::NextFrame();
}
Engine::Task<> WaitSeconds(float s) {
    co_await Engine::WaitForSeconds{s};
}
Engine::Task<> WaitRealMs(int ms) {
    co_await Engine::WaitForRealMilliseconds{ms};
}

class EngineActivityTest : public ::testing::Test {
protected:
    Engine::HeadlessDriver driver;
};

TEST_F(EngineActivityTest, NothingPlannedIsQuiet) {
    driver.AdvanceFrame();
    const EngineActivity a = EngineActivity::Query();
    EXPECT_FALSE(a.needsEveryFrame);
    EXPECT_FALSE(a.nextTimerIn.has_value());
}

TEST_F(EngineActivityTest, ATaskOnEveryFrameNeedsEveryFrame) {
    Engine::Tasks::Start(WaitFrames());
    driver.AdvanceFrame();
    EXPECT_TRUE(EngineActivity::Query().needsEveryFrame);
}

TEST_F(EngineActivityTest, TimersReportTheEarliest) {
    Engine::Tasks::Start(WaitSeconds(2.0f));
    Engine::Tasks::Start(WaitRealMs(500));
    driver.AdvanceFrames(6);  // 0.1 s
    const EngineActivity a = EngineActivity::Query();
    EXPECT_FALSE(a.needsEveryFrame);
    ASSERT_TRUE(a.nextTimerIn.has_value());
    EXPECT_NEAR(*a.nextTimerIn, 0.4, 1e-3);
}

TEST_F(EngineActivityTest, GameTimersFollowTheTimeScale) {
    Engine::Tasks::Start(WaitSeconds(1.0f));
    Engine::Time::SetTimeScale(0.5f);
    const EngineActivity slow = EngineActivity::Query();
    ASSERT_TRUE(slow.nextTimerIn.has_value());
    EXPECT_NEAR(*slow.nextTimerIn, 2.0, 1e-3);
    // Stopped time never reaches the timer: nothing to wake for.
    Engine::Time::SetTimeScale(0.0f);
    EXPECT_FALSE(EngineActivity::Query().nextTimerIn.has_value());
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(EngineActivityTest, APendingSceneLoadNeedsTheNextFrame) {
    driver.RegisterScene("Empty", [](Engine::Scene&) {});
    driver.LoadScene("Empty");
    EXPECT_TRUE(EngineActivity::Query().needsEveryFrame);
    driver.AdvanceFrame();
    EXPECT_FALSE(EngineActivity::Query().needsEveryFrame);
}

TEST_F(EngineActivityTest, AStillWorldRunsNoFrameAndATimerWakesItOnce) {
    driver.AdvanceFrame();
    EXPECT_EQ(FramesIn(10.0), 0);
    bool done = false;
    auto waitThenMark = [](bool& flag) -> Engine::Task<> {
        co_await Engine::WaitForSeconds{3.0f};
        flag = true;
    };
    Engine::Tasks::Start(waitThenMark(done));
    // One frame, when the timer is due, and then nothing more.
    EXPECT_EQ(FramesIn(10.0), 1);
    EXPECT_TRUE(done);
}

TEST_F(EngineActivityTest, ARequestedFrameIsOneFrame) {
    Engine::World::RequestNextFrame();
    EXPECT_TRUE(EngineActivity::Query().needsEveryFrame);
    driver.AdvanceFrame();
    EXPECT_FALSE(EngineActivity::Query().needsEveryFrame);
}

}  // namespace
