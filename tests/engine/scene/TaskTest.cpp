// Sequences over frames: waits, nesting with values, failures, stopping with the owner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Task.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

using namespace Engine;

namespace {

// Tests get a new driver each, and the expected frame numbers are absolute: they count from 0, and
// the first AdvanceFrame makes it 1. At 60 frames per second, 0.5 s is 30 frames.
class TaskTest : public ::testing::Test {
protected:
    HeadlessDriver driver;  // 60 frames per second
};

// Counts how many of its kind are alive, to prove frames are destroyed.
struct Tracked {
    static int& Alive() {
        static int n = 0;
        return n;
    }
    Tracked() { ++Alive(); }
    // Copies count as well. Declaring this constructor also suppresses the implicit move, so a
    // moved Tracked is counted as a copy. A missed destruction leaves Alive above 0 and a doubled
    // one takes it below.
    Tracked(const Tracked&) { ++Alive(); }
    ~Tracked() { --Alive(); }
};

// Records the frame of each resumption. With a count of 0 it finishes without suspending, which a
// later test uses to get a task that is already done.
Task<> RecordFramesAfter(std::vector<std::int64_t>* frames, int count) {
    for (int i = 0; i < count; ++i) {
        co_await NextFrame();
        frames->push_back(Time::FrameCount());
    }
}

TEST_F(TaskTest, StartRunsSynchronouslyToTheFirstSuspensionAndNextFrameResumesOncePerFrame) {
    std::vector<std::int64_t> frames;
    driver.AdvanceFrame();  // frame 1
    TaskHandle h = Tasks::Start(RecordFramesAfter(&frames, 3));
    EXPECT_FALSE(h.IsDone());
    // Three frames would be enough; the two extra ones show that nothing is recorded after the
    // loop has ended.
    driver.AdvanceFrames(5);
    EXPECT_THAT(frames, ::testing::ElementsAre(2, 3, 4));
    EXPECT_TRUE(h.Succeeded());
    EXPECT_EQ(Tasks::RunningCount(), 0);
}

TEST_F(TaskTest, TaskWithoutSuspensionCompletesAtOnce) {
    int ran = 0;
    // The counter is passed as a parameter, not captured. Parameters are copied into the coroutine
    // frame, while captures stay in the lambda object and are lost if it goes before the task
    // does.
    auto body = [](int* r) -> Task<> {
        ++*r;
        // With no co_await in the body, this is what makes the lambda a coroutine.
        co_return;
    };
    TaskHandle h = Tasks::Start(body(&ran));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(h.Succeeded());
}

// Returns the frame in which the wait ended, so a test can compare it with an exact number.
Task<std::int64_t> WaitSecondsThenFrame(float seconds) {
    co_await WaitForSeconds(seconds);
    co_return Time::FrameCount();
}

// Turns a task with a value into one without, so it can be started at the top level and still
// deliver its result. The inner task is taken by value and so lives in this frame while it is
// awaited; out must outlive the wait.
Task<> StoreResult(Task<std::int64_t> inner, std::int64_t* out) {
    *out = co_await std::move(inner);
}

struct SecondsCase {
    float timeScale;
    float seconds;
    std::int64_t expectedFrame;  // started during frame 1
};

class WaitForSecondsTest : public TaskTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(WaitForSecondsTest, ResumesOnTheFirstFrameWithEnoughScaledTime) {
    const auto& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    driver.AdvanceFrame();
    // Stays at -1 if the wait does not end within the 400 frames, which is far more than the 120
    // the longest case needs.
    std::int64_t frame = -1;
    Tasks::Start(StoreResult(WaitSecondsThenFrame(c.seconds), &frame));
    driver.AdvanceFrames(400);
    EXPECT_EQ(frame, c.expectedFrame);
}

// Frames waited are seconds / timeScale * 60, added to starting frame 1. At half speed 1 s takes 2
// s of real time, so 1 + 120 = 121; at double speed 2 s takes 1 s, so 1 + 60 = 61. A wait of 0
// still suspends once and resumes in frame 2.
INSTANTIATE_TEST_SUITE_P(Scaled, WaitForSecondsTest,
                         ::testing::Values(SecondsCase{1.0f, 2.0f, 121},  // 120 steps later
                                           SecondsCase{0.5f, 1.0f, 121},  // half speed
                                           SecondsCase{2.0f, 2.0f, 61},   // double speed
                                           SecondsCase{1.0f, 0.0f, 2}));  // at least a frame

TEST_F(TaskTest, PausedTimeHoldsGameWaitsButNotRealWaits) {
    Time::SetTimeScale(0.0f);
    bool game = false, real = false;
    auto g = [](bool* f) -> Task<> {
        co_await WaitForSeconds(0.5f);
        *f = true;
    };
    auto r = [](bool* f) -> Task<> {
        co_await WaitForRealMilliseconds(500);
        *f = true;
    };
    Tasks::Start(g(&game));
    Tasks::Start(r(&real));
    // 500 ms is 30 frames at 60 per second, so the real wait is still open after 29 and ends on
    // the next one.
    driver.AdvanceFrames(29);
    EXPECT_FALSE(real);
    driver.AdvanceFrame();
    EXPECT_TRUE(real);
    // By now 130 frames have passed, over four times what the game wait would need at normal
    // speed, and scaled time has not moved.
    driver.AdvanceFrames(100);
    EXPECT_FALSE(game);
}

// The wait needs 60 frames: 30 run before the hold and 30 after it. The 600 frames in between add
// nothing, so it ends at frame 660.
TEST_F(TaskTest, HeldRealTimersStandStillAndRunOnWhereTheyWereWhenLetGo) {
    std::int64_t resumedAt = 0;
    auto t = [](std::int64_t* at) -> Task<> {
        co_await WaitForRealMilliseconds(1000);
        *at = Time::FrameCount();
    };
    Tasks::Start(t(&resumedAt));
    driver.AdvanceFrames(30);  // half way
    Time::HoldRealTimers(true);
    EXPECT_TRUE(Time::RealTimersHeld());
    driver.AdvanceSeconds(10.0);
    EXPECT_EQ(resumedAt, 0);
    // While the timers are held, the world reports no upcoming timer, although one is still
    // waiting.
    EXPECT_FALSE(World::Activity().nextTimerIn.has_value());
    Time::HoldRealTimers(false);
    driver.AdvanceFrames(29);
    EXPECT_EQ(resumedAt, 0);
    driver.AdvanceFrame();
    EXPECT_EQ(resumedAt, 30 + 600 + 30);
}

// 6000 ms * 60 / 1000 is exactly 360 frames. Adding up rounded steps of 1/60 s could land one
// frame off, hence the exact comparison.
TEST_F(TaskTest, SixThousandRealMillisecondsTakeExactly360Frames) {
    std::int64_t resumedAt = 0;
    auto t = [](std::int64_t* at) -> Task<> {
        co_await WaitForRealMilliseconds(6000);
        *at = Time::FrameCount();
    };
    Tasks::Start(t(&resumedAt));  // before the first frame: frame 0
    driver.AdvanceSeconds(6.0);
    EXPECT_EQ(resumedAt, 360);
}

// Costs one frame per call, so the number of awaited calls can be read off the frame count.
Task<int> Add(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}

// The first Add gives 1 + 2 = 3 and the second 3 + 3 = 6. The second starts in the frame in which
// the first ends, so the whole takes two frames.
Task<int> Sum3() {
    int x = co_await Add(1, 2);
    int y = co_await Add(x, 3);
    co_return y;
}

TEST_F(TaskTest, AwaitingNestedTasksYieldsTheirValues) {
    int result = 0;
    auto outer = [](int* out) -> Task<> { *out = co_await Sum3(); };
    TaskHandle h = Tasks::Start(outer(&result));
    driver.AdvanceFrame();
    // After one frame the first Add has finished and the second is suspended, so nothing has been
    // stored yet.
    EXPECT_EQ(result, 0);
    driver.AdvanceFrame();
    EXPECT_EQ(result, 6);
    EXPECT_TRUE(h.Succeeded());
}

// Throws after a suspension, so the exception arises while the frame loop is resuming the task,
// not inside the call that started it.
Task<int> Fails() {
    co_await NextFrame();
    throw std::runtime_error("lookup failed");
}

TEST_F(TaskTest, ExceptionPropagatesToTheAwaiterWhichMayCatchIt) {
    std::string caught;
    auto parent = [](std::string* c) -> Task<> {
        try {
            co_await Fails();
        } catch (const std::runtime_error& e) {
            *c = e.what();
        }
        // C++ does not allow co_await inside a catch block, so this wait comes after it. It shows
        // that a task which caught an exception can go on suspending and still succeed.
        co_await NextFrame();
    };
    LogCapture log;
    TaskHandle h = Tasks::Start(parent(&caught));
    driver.AdvanceFrames(3);
    EXPECT_EQ(caught, "lookup failed");
    EXPECT_TRUE(h.Succeeded());
    // A caught exception counts as handled and leaves no error in the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TaskTest, UncaughtExceptionIsLoggedAndEndsOnlyThatTask) {
    LogCapture log;
    bool afterFailure = false;
    auto parent = [](bool* after) -> Task<> {
        co_await Fails();
        *after = true;  // never reached
    };
    std::vector<std::int64_t> frames;
    // The failing task is started first, so a failure that broke off the resuming of the others
    // would hit the second task.
    TaskHandle bad = Tasks::Start(parent(&afterFailure));
    TaskHandle good = Tasks::Start(RecordFramesAfter(&frames, 3));
    driver.AdvanceFrames(4);
    EXPECT_TRUE(bad.Failed());
    EXPECT_FALSE(afterFailure);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Task failed: lookup failed"));
    // One entry, although the exception passed through both the nested task and its parent: it is
    // logged where it leaves the outermost task.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(good.Succeeded());
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(TaskTest, AwaitingAHandleOfAFailedOrStoppedTaskThrowsTaskFailedError) {
    LogCapture log;
    // The outcome tells three cases apart: 0 still waiting, 1 ended normally, 2 the await threw.
    auto waiter = [](TaskHandle target, int* outcome) -> Task<> {
        try {
            co_await target;
            *outcome = 1;
        } catch (const TaskFailedError&) {
            *outcome = 2;
        }
    };
    auto failing = []() -> Task<> { co_await Fails(); };
    int onFailed = 0, onStopped = 0, onDone = 0;
    TaskHandle f = Tasks::Start(failing());
    std::vector<std::int64_t> none, frames;
    // A count of 0 makes this task complete inside Start, so its waiter passes straight through.
    TaskHandle s = Tasks::Start(RecordFramesAfter(&none, 0));
    TaskHandle longRunning = Tasks::Start(RecordFramesAfter(&frames, 100));
    Tasks::Start(waiter(f, &onFailed));
    Tasks::Start(waiter(longRunning, &onStopped));
    Tasks::Start(waiter(s, &onDone));
    driver.AdvanceFrames(2);
    // No frame runs between this and the checks, so Stop itself must resume the waiter and deliver
    // the exception.
    longRunning.Stop();
    EXPECT_EQ(onFailed, 2);
    EXPECT_EQ(onStopped, 2);
    EXPECT_EQ(onDone, 1);
}

TEST_F(TaskTest, WaitUntilGoesOnAtOnceWhenTrueAndOtherwiseChecksEachFrame) {
    int flag = 0;
    int stage = 0;
    auto t = [](int* f, int* st) -> Task<> {
        // Already true, so stage becomes 1 during Start, before a frame has run.
        co_await WaitUntil([] { return true; });
        *st = 1;
        co_await WaitUntil([f] { return *f == 3; });
        *st = 2;
    };
    Tasks::Start(t(&flag, &stage));
    EXPECT_EQ(stage, 1);
    // The checks in these three frames see 0, 1 and 2. The last increment makes it 3 between
    // frames, and the task notices that in the frame after the loop.
    for (int i = 0; i < 3; ++i) {
        driver.AdvanceFrame();
        EXPECT_EQ(stage, 1);
        ++flag;
    }
    driver.AdvanceFrame();
    EXPECT_EQ(stage, 2);
}

TEST_F(TaskTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    struct Probe : Cloneable<Probe> {
        // Has no initial value, so it must be set before the first LateUpdate; the test does so
        // straight after AddComponent.
        std::vector<std::string>* log;
        void LateUpdate() override { log->push_back("late " + std::to_string(Time::FrameCount())); }
    };
    std::vector<std::string> log;
    CreateObject("p").AddComponent<Probe>().log = &log;
    auto t = [](std::vector<std::string>* l) -> Task<> {
        co_await NextFrame();
        l->push_back("next " + std::to_string(Time::FrameCount()));
        co_await EndOfFrame();
        l->push_back("end " + std::to_string(Time::FrameCount()));
        // Asked for while the end of frame 1 is being handled, so it waits for the end of frame 2.
        // Otherwise "end 1" would appear twice.
        co_await EndOfFrame();
        l->push_back("end " + std::to_string(Time::FrameCount()));
    };
    Tasks::Start(t(&log));
    driver.AdvanceFrames(3);
    // Started before frame 1: the next-frame resume comes after frame 1's Update.
    EXPECT_THAT(log,
                ::testing::ElementsAre("next 1", "late 1", "end 1", "late 2", "end 2", "late 3"));
}

// A component whose task holds a tracked local; stopping must destroy the frame.
struct Worker : Cloneable<Worker> {
    int steps = 0;
    TaskHandle handle;
    // StartTask ties the task to this component, unlike Tasks::Start, which has no owner. The
    // handle is kept so tests can ask how the task ended.
    void Start() override { handle = StartTask(Work()); }
    // Between frames two frames are alive, this one and the current Step, each with one Tracked.
    // Stopping has to free both.
    Task<> Work() {
        Tracked local;
        for (;;) {
            co_await Step();
        }
    }
    // The count goes up after the wait, so a Step stopped while suspended is not counted. When one
    // ends, the loop starts the next in the same resumption.
    Task<> Step() {
        Tracked inner;
        co_await NextFrame();
        ++steps;
    }
};

TEST_F(TaskTest, TaskStopsWhenItsComponentIsDestroyed) {
    SceneObject& o = CreateObject("w");
    auto& w = o.AddComponent<Worker>();
    driver.AdvanceFrames(3);
    // One from Work and one from the Step it is waiting on; finished Steps have left nothing
    // behind.
    EXPECT_EQ(Tracked::Alive(), 2);
    int steps = w.steps;
    EXPECT_GE(steps, 1);
    // Copied before Destroy, since the component that holds the original is about to go.
    TaskHandle h = w.handle;
    Destroy(w);
    EXPECT_TRUE(h.WasStopped());
    EXPECT_EQ(Tracked::Alive(), 0);  // frames gone at once, nested one included
    driver.AdvanceFrames(3);
    EXPECT_EQ(Tasks::RunningCount(), 0);
}

// The enabled flag and the active state act differently: switching the component off leaves its
// task running, while losing the active state stops it for good.
TEST_F(TaskTest, TaskStopsWhenItsObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
    SceneObject& parent = CreateObject("parent");
    SceneObject& o = CreateObject("w", &parent);
    auto& w = o.AddComponent<Worker>();
    driver.AdvanceFrames(2);
    w.SetEnabled(false);
    int before = w.steps;
    driver.AdvanceFrames(2);
    EXPECT_EQ(w.steps, before + 2);  // a disabled component's task goes on
    EXPECT_FALSE(w.handle.IsDone());
    // The object's own active flag is not touched, so the stop must follow from its state in the
    // hierarchy.
    parent.SetActive(false);  // deactivating an ancestor counts
    EXPECT_TRUE(w.handle.WasStopped());
    EXPECT_EQ(Tracked::Alive(), 0);
    int after = w.steps;
    parent.SetActive(true);
    driver.AdvanceFrames(2);
    // The task is begun in Start, and reactivating the object does not run that again.
    EXPECT_EQ(w.steps, after);  // not restarted
}

TEST_F(TaskTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    LogCapture log;
    SceneObject& o = CreateObject("sleepy");
    auto& w = o.AddComponent<Worker>();
    o.SetActive(false);
    // StartTask is called directly because the object is made inactive before a frame has run. The
    // caller still gets a handle, and it reads as done and stopped.
    TaskHandle h = w.StartTask(w.Work());
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(h.WasStopped());
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Task not started"));
    // The refused task must not leave a frame with a live Tracked behind.
    EXPECT_EQ(Tracked::Alive(), 0);
}

// A coroutine frame cannot be destroyed while its own code is running, so the stop waits until the
// task suspends again and the frame is freed then.
TEST_F(TaskTest, TaskThatDestroysItsOwnObjectEndsCleanlyAtItsNextSuspension) {
    struct SelfDestruct : Cloneable<SelfDestruct> {
        bool continued = false;
        bool reachedAfter = false;
        void Start() override { StartTask(Run()); }
        Task<> Run() {
            Tracked local;
            co_await NextFrame();
            Destroy(gameObject());
            continued = true;  // the rest of this step still runs
            co_await NextFrame();
            reachedAfter = true;
        }
    };
    Ref<SelfDestruct> ref(CreateObject("s").AddComponent<SelfDestruct>());
    SelfDestruct* raw = ref.Get();
    driver.AdvanceFrame();  // Start
    driver.AdvanceFrame();  // resumes, destroys, continues to the next suspension
    EXPECT_FALSE(ref);
    // Checked right after the frame in which the task destroyed its object, so the coroutine frame
    // was freed within that same frame.
    EXPECT_EQ(Tracked::Alive(), 0);
    (void)raw;
    driver.AdvanceFrames(2);
    EXPECT_EQ(Tasks::RunningCount(), 0);
}

TEST_F(TaskTest, StopFromInsideTheTaskItselfIsSafe) {
    TaskHandle self;
    int after = 0;
    // The task gets a pointer to the handle because the handle is assigned after Start returns.
    // The first NextFrame makes sure of that before Stop is called through it.
    auto t = [](TaskHandle* me, int* a) -> Task<> {
        Tracked local;
        co_await NextFrame();
        me->Stop();
        ++*a;  // runs to the next suspension point
        co_await NextFrame();
        ++*a;
    };
    self = Tasks::Start(t(&self, &after));
    driver.AdvanceFrames(3);
    // The increment after Stop ran, and the one behind the second wait did not.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(self.WasStopped());
    EXPECT_EQ(Tracked::Alive(), 0);
}

// Both tasks start in frame 0, so they end in frames 2 and 5. After frame 4 one is still open;
// frame 5 ends it and resumes the waiter without another frame.
TEST_F(TaskTest, WhenAllWaitsForEveryHandle) {
    std::vector<std::int64_t> a, b;
    bool done = false;
    auto t = [](std::vector<TaskHandle> hs, bool* d) -> Task<> {
        co_await WhenAll(std::move(hs));
        *d = true;
    };
    TaskHandle h1 = Tasks::Start(RecordFramesAfter(&a, 2));
    TaskHandle h2 = Tasks::Start(RecordFramesAfter(&b, 5));
    Tasks::Start(t({h1, h2}, &done));
    driver.AdvanceFrames(4);
    EXPECT_FALSE(done);
    driver.AdvanceFrame();
    EXPECT_TRUE(done);
}

TEST_F(TaskTest, CompletionSourceResumesItsWaitersWhenCompleted) {
    CompletionSource source;
    int resumed = 0;
    // The source is passed by value, yet completing the original resumes the tasks, so copies
    // share one state.
    auto t = [](CompletionSource s, int* r) -> Task<> {
        co_await s;
        ++*r;
    };
    Tasks::Start(t(source, &resumed));
    Tasks::Start(t(source, &resumed));
    driver.AdvanceFrames(2);
    EXPECT_EQ(resumed, 0);
    // Resumes both waiters within the call: the count is checked with no frame in between.
    source.Complete();
    EXPECT_EQ(resumed, 2);
    Tasks::Start(t(source, &resumed));  // already complete: goes straight through
    EXPECT_EQ(resumed, 3);
}

// Tasks::Start gives the task no component to stop it, and its loop has no end, so here the reset
// must do it.
TEST_F(TaskTest, ResetStopsEngineWideTasksAndFreesTheirFrames) {
    auto forever = []() -> Task<> {
        Tracked local;
        for (;;) co_await WaitForSeconds(1.0f);
    };
    Tasks::Start(forever());
    driver.AdvanceFrames(2);
    EXPECT_EQ(Tracked::Alive(), 1);
    World::Reset();
    EXPECT_EQ(Tracked::Alive(), 0);
    EXPECT_EQ(Tasks::RunningCount(), 0);
}

}  // namespace

namespace {

// A condition that holds something with a count (as a Ref holds its object's token) must be
// destroyed exactly once, whether the nested task waiting on it ends, is stopped or is reset.
TEST_F(TaskTest, AConditionOfANestedWaitIsDestroyedExactlyOnce) {
    auto child = [](bool* go) -> Task<> {
        Tracked held;
        // Copies held into the lambda, which makes the second Tracked. WaitUntil then keeps its
        // own copy of the condition, which makes the third.
        auto condition = [held, go] { return *go; };
        co_await WaitUntil(condition);
    };
    // The child lambda is a capture, so it lives in the parent lambda and not in the coroutine
    // frame. The parent must therefore outlive the tasks made from it, as it does here.
    auto parent = [child](bool* go) -> Task<> { co_await child(go); };
    bool go = false;
    Tasks::Start(parent(&go));
    driver.AdvanceFrames(3);
    EXPECT_EQ(Tracked::Alive(), 3);  // the local, the named condition and the queued copy
    // The first run covers being reset in the middle of a wait, with the nested task suspended on
    // its condition.
    World::Reset();
    EXPECT_EQ(Tracked::Alive(), 0);

    // The second run covers the normal end: the flag is set between frames, the condition turns
    // true at its next check, and both tasks finish. A condition destroyed twice would take the
    // count below 0.
    Tasks::Start(parent(&go));
    driver.AdvanceFrames(2);
    go = true;
    driver.AdvanceFrames(2);
    EXPECT_EQ(Tracked::Alive(), 0);
    EXPECT_EQ(Tasks::RunningCount(), 0);
}

}  // namespace
