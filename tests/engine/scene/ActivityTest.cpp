// What the world reports to a frame loop between frames: whether the next frame has work and
// how long until the earliest timer, in real seconds.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Task.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

using namespace Engine;

namespace {

// Never finishes by itself, so a test that starts it has to stop it through its handle.
Task<> EveryFrame() {
    for (;;) co_await NextFrame();
}
Task<> OneFrame() {
    co_await NextFrame();
}
Task<> AtEndOfFrame() {
    co_await EndOfFrame();
}
// The condition is taken by value so that it is kept in the coroutine's own frame. A reference to
// a temporary would dangle once the task is suspended and the caller has moved on.
Task<> Until(std::function<bool()> condition) {
    co_await WaitUntil(std::move(condition));
}
Task<> Seconds(float s) {
    co_await WaitForSeconds{s};
}
Task<> RealMs(int ms) {
    co_await WaitForRealMilliseconds{ms};
}

// An empty component that only serves as the owner of a task, so that switching off its object can
// end the task.
struct Holder : Cloneable<Holder> {};

class ActivityTest : public ::testing::Test {
protected:
    HeadlessDriver driver;  // fixed steps of 1/60 s
    static constexpr double STEP = HeadlessDriver::DEFAULT_STEP;
};

TEST_F(ActivityTest, NothingPlannedNeedsNoFrameAndNoTimer) {
    driver.AdvanceFrame();
    const WorldActivity a = World::Activity();
    EXPECT_FALSE(a.needsNextFrame);
    EXPECT_FALSE(a.nextTimerIn.has_value());
}

// Each case sets up something the next frame must handle, then after at most a few frames
// there is nothing left to do.
struct FrameWork {
    // Shown in failure messages and, stripped down to letters and digits, used as the test's name.
    const char* name;
    // Creates the pending work. `release` belongs to the test body and is false during the set-up;
    // a case may keep a reference to it as the condition to wait for.
    std::function<void(HeadlessDriver&, bool& release)> setUp;
    int framesUntilQuiet;
};

// ActivityTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ActivityNeedsFrames : public ActivityTest, public testing::WithParamInterface<FrameWork> {};

TEST_P(ActivityNeedsFrames, UntilTheWorkIsDone) {
    const FrameWork& c = GetParam();
    bool release = false;
    c.setUp(driver, release);
    EXPECT_TRUE(World::Activity().needsNextFrame) << c.name;
    // Work for the next frame must not show up as a timer as well, since the two answers are
    // separate.
    EXPECT_FALSE(World::Activity().nextTimerIn.has_value()) << c.name;
    // Set before the frames run, or the task waiting for the condition would never end. The other
    // cases ignore it.
    release = true;
    driver.AdvanceFrames(c.framesUntilQuiet);
    EXPECT_FALSE(World::Activity().needsNextFrame) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActivityNeedsFrames,
    testing::Values(FrameWork{"a task waits for the next frame",
                              [](HeadlessDriver&, bool&) { Tasks::Start(OneFrame()); }, 1},
                    FrameWork{"a task waits for the end of a frame",
                              [](HeadlessDriver&, bool&) { Tasks::Start(AtEndOfFrame()); }, 1},
                    FrameWork{"a task waits for a condition",
                              [](HeadlessDriver&, bool& release) {
                                  // Captures the test's own variable by reference, so the later
                                  // change to true is seen when the condition is checked again.
                                  auto released = [&release] { return release; };
                                  Tasks::Start(Until(released));
                              },
                              1},
                    FrameWork{"a scene load is pending",
                              [](HeadlessDriver& d, bool&) {
                                  d.RegisterScene("Empty", [](Scene&) {});
                                  d.LoadScene("Empty");
                              },
                              1},
                    FrameWork{"a scene unload is pending",
                              [](HeadlessDriver& d, bool&) {
                                  d.RegisterScene("Extra", [](Scene&) {});
                                  // The scene is loaded at once, which leaves the unload as the
                                  // only pending work. A failed ASSERT returns from this lambda
                                  // only, not from the test.
                                  ASSERT_TRUE(d.LoadSceneNow("Extra", LoadSceneMode::Additive));
                                  ASSERT_TRUE(Scenes::Unload("Extra"));
                              },
                              1},
                    FrameWork{"a destroyed object waits to be torn down",
                              [](HeadlessDriver&, bool&) { Destroy(CreateObject("doomed")); }, 1}),
    [](const testing::TestParamInfo<FrameWork>& info) {
        // GoogleTest does not accept spaces in parameter names, so "a scene load is pending"
        // becomes "asceneloadispending". The cast matters because isalnum is undefined for
        // negative char values.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

TEST_F(ActivityTest, ATaskOnEveryFrameKeepsNeedingFramesUntilStopped) {
    TaskHandle task = Tasks::Start(EveryFrame());
    for (int i = 0; i < 3; ++i) {
        driver.AdvanceFrame();
        EXPECT_TRUE(World::Activity().needsNextFrame);
    }
    task.Stop();
    // Its wait is still queued, but an ended task needs nothing.
    EXPECT_FALSE(World::Activity().needsNextFrame);
}

TEST_F(ActivityTest, AGameTimerCountsDownInRealSeconds) {
    Tasks::Start(Seconds(2.0f));
    WorldActivity a = World::Activity();
    EXPECT_FALSE(a.needsNextFrame);
    ASSERT_TRUE(a.nextTimerIn.has_value());
    EXPECT_NEAR(*a.nextTimerIn, 2.0, 1e-6);
    driver.AdvanceFrames(30);
    a = World::Activity();
    ASSERT_TRUE(a.nextTimerIn.has_value());
    // 30 frames of 1/60 s are half a second, which leaves 1.5 s.
    EXPECT_NEAR(*a.nextTimerIn, 2.0 - 30 * STEP, 1e-5);
    // Slower game time takes longer in real time; stopped game time never gets there.
    Time::SetTimeScale(0.5f);
    // The remaining 1.5 s of game time take 3 s of real time at half speed.
    EXPECT_NEAR(*World::Activity().nextTimerIn, 2 * (2.0 - 30 * STEP), 1e-5);
    Time::SetTimeScale(0.0f);
    EXPECT_FALSE(World::Activity().nextTimerIn.has_value());
    // At scale 0 the timer would stand still, so normal speed has to return before the last 90
    // frames can use up the remaining 1.5 s.
    Time::SetTimeScale(1.0f);
    driver.AdvanceFrames(90);  // 1.5 s more: resumed, over
    EXPECT_FALSE(World::Activity().nextTimerIn.has_value());
    EXPECT_EQ(Tasks::RunningCount(), 0);
}

TEST_F(ActivityTest, RealTimersIgnoreTheTimeScaleAndTheEarliestCounts) {
    Time::SetTimeScale(0.5f);
    Tasks::Start(RealMs(1500));
    Tasks::Start(Seconds(0.5f));  // one real second at half speed
    EXPECT_NEAR(*World::Activity().nextTimerIn, 1.0, 1e-6);
    Time::SetTimeScale(0.0f);
    // With game time stopped, the game timer drops out and the real one, untouched at 1.5 s,
    // becomes the earliest.
    EXPECT_NEAR(*World::Activity().nextTimerIn, 1.5, 1e-6);
    driver.AdvanceFrames(60);  // one real second
    EXPECT_NEAR(*World::Activity().nextTimerIn, 0.5, 1e-5);
    Time::SetTimeScale(1.0f);
    // The game timer stood still during that second and still needs 0.5 s, the same as the real
    // timer has left.
    EXPECT_NEAR(*World::Activity().nextTimerIn, 0.5, 1e-5);
}

TEST_F(ActivityTest, TimersOfEndedTasksAreLeftOut) {
    SceneObject& owner = CreateObject("owner");
    Holder& holder = owner.AddComponent<Holder>();
    // Started through the component and not through Tasks::Start, which ties the task to its
    // owner's state.
    holder.StartTask(Seconds(1.0f));
    TaskHandle later = Tasks::Start(RealMs(3000));
    EXPECT_NEAR(*World::Activity().nextTimerIn, 1.0, 1e-6);
    owner.SetActive(false);  // stops the component's tasks
    EXPECT_NEAR(*World::Activity().nextTimerIn, 3.0, 1e-6);
    later.Stop();
    EXPECT_FALSE(World::Activity().nextTimerIn.has_value());
}

TEST_F(ActivityTest, ATimerThatIsDueReportsZero) {
    Tasks::Start(Seconds(0.0f));
    const WorldActivity a = World::Activity();
    ASSERT_TRUE(a.nextTimerIn.has_value());
    // A wait of zero still counts as a timer until a frame resumes the task: the answer is 0, not
    // empty.
    EXPECT_EQ(*a.nextTimerIn, 0.0);
    driver.AdvanceFrame();
    EXPECT_FALSE(World::Activity().nextTimerIn.has_value());
}

}  // namespace
