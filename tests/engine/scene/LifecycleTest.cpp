// Lifecycle order of components: creation, activation, Start before the first Update,
// deferred destruction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using TestScene::Recorder;
using TestScene::TakeJournal;

namespace {

// Recorder hooks write to one shared journal, which each test reads with TakeJournal. Taking the
// journal also empties it, so every expectation lists only the hooks that ran since the previous
// take.
class LifecycleTest : public ::testing::Test {
protected:
    // Drops entries left by an earlier test; otherwise they would show up in the first exact match
    // of this one.
    void SetUp() override { TakeJournal(); }
    HeadlessDriver driver;
};

TEST_F(LifecycleTest, AddComponentOnActiveObjectAwakesAndEnablesAtOnceThenStartsBeforeUpdate) {
    SceneObject& o = CreateObject("o");
    // The object is already active, so Awake and OnEnable run inside AddComponent, while Start is
    // left for the next frame to run just before the first Update.
    o.AddComponent<Recorder>("a");
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Awake", "a.OnEnable"));
    driver.AdvanceFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
    driver.AdvanceFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
    SceneObject& parent = CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = CreateObject("child", &parent);
    // The child's own flag is on but its parent's is off. Hooks follow the state of the whole
    // hierarchy, so even two full frames leave the journal empty.
    auto& r = child.AddComponent<Recorder>("c");
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    driver.AdvanceFrames(2);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_EQ(r.updates, 0);

    // Awake and OnEnable run inside SetActive, before any frame is advanced; Start still waits for
    // the frame.
    parent.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("c.Awake", "c.OnEnable"));
    driver.AdvanceFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("c.Start", "c.Update", "c.LateUpdate"));

    // A second activation cycle: no second Awake or Start.
    parent.SetActive(false);
    // Switching off and on with no frame in between is not merged into nothing: both OnDisable and
    // OnEnable are journalled.
    parent.SetActive(true);
    driver.AdvanceFrame();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherEnablesNorStarts) {
    SceneObject& o = CreateObject("o");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>("d");
    // Switched off before the object first becomes active, which separates the two flags: Awake
    // needs only an active object, while OnEnable and Start also need an enabled component.
    r.SetEnabled(false);
    o.SetActive(true);
    driver.AdvanceFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("d.Awake"));
    // Enabling calls OnEnable at once and does not repeat Awake. Start is still owed from the
    // earlier frame, so it comes with the next one.
    r.SetEnabled(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("d.OnEnable"));
    driver.AdvanceFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("d.Start", "d.Update", "d.LateUpdate"));
    r.SetEnabled(false);
    driver.AdvanceFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("d.OnDisable"));
    EXPECT_FALSE(r.IsActiveAndEnabled());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameButReadsAbsentAtOnce) {
    SceneObject& o = CreateObject("o");
    auto& r = o.AddComponent<Recorder>("x");
    Ref<Recorder> ref(r);
    Ref<SceneObject> objRef(o);
    // Gets Awake, OnEnable and Start out of the way, so that the journal taken next leaves only
    // the frame in which the object dies.
    driver.AdvanceFrame();
    TakeJournal();

    // Destroyed from inside an Update of another component, mid-frame.
    struct Killer : Cloneable<Killer> {
        Ref<SceneObject> victim;
        bool sawAbsent = false;
        bool sawMemoryStillThere = false;
        void Update() override {
            // The raw pointer is fetched before Destroy because the handle reads null straight
            // afterwards.
            SceneObject* v = victim.Get();
            if (!v)
                return;
            Destroy(v);
            // Checked inside the same Update: the handle already reads as empty, while the object
            // itself reports that it is destroyed.
            sawAbsent = !victim && v->IsDestroyed();
            sawMemoryStillThere = v->Name() == "o";  // raw pointer valid until frame end
        }
    };
    auto& killer = CreateObject("k").AddComponent<Killer>();
    killer.victim = objRef;
    // The victim's Update comes before the killer's, so x.Update is journalled, but x.LateUpdate
    // is not: the object is already marked destroyed when that phase comes.
    driver.AdvanceFrame();
    EXPECT_TRUE(killer.sawAbsent);
    EXPECT_TRUE(killer.sawMemoryStillThere);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(objRef);
    // The victim updated earlier in this frame (it was created first); then hooks ran at the
    // end of the frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("x.Update", "x.OnDisable", "x.OnDestroy"));
    // Only the object "k" is left; "o" left the count at the end of the frame.
    EXPECT_EQ(World::ObjectCount(), 1);
}

TEST_F(LifecycleTest, DestroyedComponentIsNotUpdatedLaterInTheSameFrame) {
    auto& later = CreateObject("later").AddComponent<Recorder>("late");
    driver.AdvanceFrame();
    TakeJournal();
    // Destroyed between two frames. The next frame skips Update and LateUpdate for it but still
    // runs the teardown hooks at its end.
    Destroy(later);
    driver.AdvanceFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("late.OnDisable", "late.OnDestroy"));
}

TEST_F(LifecycleTest, OnDestroyRunsOnlyForAwakenedComponents) {
    SceneObject& o = CreateObject("sleeping");
    // Switched off before the component is added, so Awake never runs. OnDisable and OnDestroy are
    // then left out too, though the object is still removed.
    o.SetActive(false);
    o.AddComponent<Recorder>("s");
    Destroy(o);
    driver.AdvanceFrame();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_EQ(World::ObjectCount(), 0);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
    SceneObject& o = CreateObject("o");
    auto& r = o.AddComponent<Recorder>("r");
    Destroy(r);
    // Lookup passes over the component as soon as it is destroyed, but the component list is only
    // checked for being empty after the frame has ended.
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    driver.AdvanceFrame();
    EXPECT_TRUE(o.Components().empty());
    EXPECT_FALSE(o.IsDestroyed());
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyTwiceAndDestroyChildThenParentAreSafe) {
    SceneObject& parent = CreateObject("p");
    SceneObject& child = CreateObject("c", &parent);
    child.AddComponent<Recorder>("c");
    // Four calls in a row: the child twice, then its parent, which covers the child a third time,
    // then a null pointer. The journal must still show one OnDisable and one OnDestroy for the
    // component.
    Destroy(child);
    Destroy(child);
    Destroy(parent);
    Destroy(static_cast<SceneObject*>(nullptr));
    driver.AdvanceFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"));
    EXPECT_EQ(World::ObjectCount(), 0);
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartOnTheNextFrame) {
    struct Spawner : Cloneable<Spawner> {
        bool done = false;
        void Update() override {
            if (done)
                return;
            // Set before adding, so that later frames do not spawn another Recorder and disturb
            // the second expectation.
            done = true;
            gameObject().AddComponent<Recorder>("spawned");
        }
    };
    CreateObject("o").AddComponent<Spawner>();
    driver.AdvanceFrame();
    // The newcomer wakes inside AddComponent, in the middle of the frame, but gets no Start,
    // Update or LateUpdate until the next frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("spawned.Awake", "spawned.OnEnable"));
    driver.AdvanceFrame();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("spawned.Start", "spawned.Update", "spawned.LateUpdate"));
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Cloneable<Thrower> {
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture log;
    CreateObject("bad").AddComponent<Thrower>();
    // Created after the throwing object, so its Update comes later in the frame. Two updates in
    // two frames show that the exception stops neither the rest of that frame nor the next one.
    auto& good = CreateObject("good").AddComponent<Recorder>("g");
    good.recordUpdates = false;
    driver.AdvanceFrames(2);
    EXPECT_EQ(good.updates, 2);
    // The log entry names the hook, the object's name and the exception text.
    EXPECT_TRUE(log.Has(LogLevel::Error, "Exception in Update of \"bad\": boom"));
}

TEST_F(LifecycleTest, AwakeThatDeactivatesItsOwnObjectLeavesAConsistentState) {
    struct SelfHider : Cloneable<SelfHider> {
        void Awake() override { gameObject().SetActive(false); }
    };
    SceneObject& o = CreateObject("o");
    o.SetActive(false);
    o.AddComponent<SelfHider>();
    auto& r = o.AddComponent<Recorder>("after");
    // SelfHider was added first, so its Awake turns the object off again while the activation is
    // still under way. The Recorder behind it must then get no hook at all, neither Awake nor
    // OnEnable.
    o.SetActive(true);
    EXPECT_FALSE(o.ActiveInHierarchy());
    driver.AdvanceFrame();
    EXPECT_EQ(r.updates, 0);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(LifecycleTest, AwakeThatMovesItsObjectAwayDoesNotMakeSiblingsMissTheirAwake) {
    struct Leaver : Cloneable<Leaver> {
        // Takes its object out of the parent's child list while the parent's activation is going
        // through that list.
        void Awake() override { gameObject().SetParent(nullptr); }
    };
    SceneObject& parent = CreateObject("parent");
    parent.SetActive(false);
    CreateObject("leaver", &parent).AddComponent<Leaver>();
    CreateObject("stays", &parent).AddComponent<Recorder>("stays");
    // "leaver" is child 0 and "stays" is child 1. Once the first one leaves, "stays" moves to
    // index 0, so a plain walk that goes on to index 1 would pass it by.
    parent.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("stays.Awake", "stays.OnEnable"));
    EXPECT_EQ(parent.ChildCount(), 1);
}

TEST_F(LifecycleTest, ResetTearsDownEverythingWithHooks) {
    CreateObject("o").AddComponent<Recorder>("o");
    SceneObject& keep = CreateObject("keep");
    keep.AddComponent<Recorder>("keep");
    // Moves the object out of the reach of scene loading; the reset must tear it down all the
    // same.
    DontDestroyOnLoad(keep);
    TakeJournal();
    World::Reset();
    auto j = TakeJournal();
    // The match ignores order, so the test fixes which hooks run but not which object goes first.
    EXPECT_THAT(j, ::testing::UnorderedElementsAre("o.OnDisable", "o.OnDestroy", "keep.OnDisable",
                                                   "keep.OnDestroy"));
    EXPECT_EQ(World::ObjectCount(), 0);
    EXPECT_EQ(World::ComponentCount(), 0);
    EXPECT_EQ(Time::FrameCount(), 0);
}

}  // namespace
