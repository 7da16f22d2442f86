// Loading scenes by name: single and additive, the persistent scene, failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

using namespace Engine;
using ::testing::ElementsAre;
using TestScene::Recorder;
using TestScene::TakeJournal;

namespace {

// Names come in the order Scenes::Loaded() gives them, and the tests match that order exactly. The
// persistent scene is not in the list: a test below finds the Keeper there while this returns just
// "menu".
std::vector<std::string> LoadedNames() {
    std::vector<std::string> out;
    for (Scene* s : Scenes::Loaded()) out.push_back(s->Name());
    return out;
}

// Holds a reference wired by the builder; Awake checks it is already set.
struct Wired : Cloneable<Wired> {
    // The builder sets this after AddComponent has returned, so it would still be null if Awake
    // ran inside AddComponent.
    Ref<SceneObject> other;
    bool wiredAtAwake = false;
    // "other" is created after this component is added. Finding it by name from Awake shows that
    // the build had finished and could be searched before the first Awake ran.
    bool sawOtherInFind = false;
    void Awake() override {
        wiredAtAwake = static_cast<bool>(other);
        sawOtherInFind = FindObjectByName("other") != nullptr;
    }
};

// Survives scene changes, as long-lived managers do.
struct Keeper : Cloneable<Keeper> {
    // Moving in Awake takes the object out of its own scene during the load, before a later single
    // load can destroy that scene's objects.
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};

class SceneLoadTest : public ::testing::Test {
protected:
    // The driver is new for each test, but the journal is a function static that outlives them, so
    // hooks left by an earlier test are thrown away first.
    void SetUp() override {
        TakeJournal();
        driver.RegisterScene("menu", [](Scene& s) {
            SceneObject& a = s.CreateObject("a");
            auto& w = a.AddComponent<Wired>();
            w.other = s.CreateObject("other");  // wired after AddComponent
            // The Recorder sits on a child of "a", so the journal also shows that hooks reach
            // nested objects.
            s.CreateObject("child", &a).AddComponent<Recorder>("menu");
        });
        driver.RegisterScene("game",
                             [](Scene& s) { s.CreateObject("g").AddComponent<Recorder>("game"); });
        driver.RegisterScene(
            "overlay", [](Scene& s) { s.CreateObject("o").AddComponent<Recorder>("overlay"); });
        driver.RegisterScene("start",
                             [](Scene& s) { s.CreateObject("engine").AddComponent<Keeper>(); });
    }
    HeadlessDriver driver;
};

// Load just queues the work and returns a handle. The same handle, read before and after one
// frame, goes from progress 0 to 1.
TEST_F(SceneLoadTest, LoadRunsOnTheNextFrameAndAwakeSeesTheWiredBuild) {
    SceneLoadOperation op = Scenes::Load("menu");
    EXPECT_FALSE(op.IsDone());
    EXPECT_EQ(op.Progress(), 0.0f);
    EXPECT_THAT(LoadedNames(), ::testing::IsEmpty());
    driver.AdvanceFrame();
    EXPECT_TRUE(op.IsDone());
    EXPECT_TRUE(op.Succeeded());
    EXPECT_EQ(op.Progress(), 1.0f);
    EXPECT_THAT(LoadedNames(), ElementsAre("menu"));
    auto* w = FindFirstObjectOfType<Wired>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->wiredAtAwake);
    EXPECT_TRUE(w->sawOtherInFind);
    // The new scene's components start and update in the frame of the load.
    EXPECT_THAT(TakeJournal(), ElementsAre("menu.Awake", "menu.OnEnable", "menu.Start",
                                           "menu.Update", "menu.LateUpdate"));
    // Active returns a reference and Find a pointer, so comparing addresses proves they are the
    // same scene object, not two with one name.
    EXPECT_EQ(&Scenes::Active(), Scenes::Find("menu"));
}

// Loading "start" first puts a Keeper into the persistent scene. The two single loads that follow
// must each drop the previous scene and leave that object alone.
TEST_F(SceneLoadTest, SingleLoadReplacesLoadedScenesButKeepsThePersistentOne) {
    ASSERT_TRUE(driver.LoadSceneNow("start"));
    ASSERT_TRUE(driver.LoadSceneNow("menu"));
    EXPECT_THAT(LoadedNames(), ElementsAre("menu"));
    ASSERT_NE(FindFirstObjectOfType<Keeper>(), nullptr);
    EXPECT_TRUE(FindFirstObjectOfType<Keeper>()->gameObject().GetScene()->IsPersistent());
    // Drops the hooks recorded while "menu" loaded, so that index 0 below is the first hook caused
    // by loading "game".
    TakeJournal();
    ASSERT_TRUE(driver.LoadSceneNow("game"));
    EXPECT_THAT(LoadedNames(), ElementsAre("game"));
    EXPECT_EQ(FindFirstObjectOfType<Wired>(), nullptr);
    EXPECT_NE(FindFirstObjectOfType<Keeper>(), nullptr);
    auto j = TakeJournal();
    // An ASSERT rather than an EXPECT, because the indexing below would read past the end of a
    // shorter journal.
    ASSERT_GE(j.size(), 3u);
    // The old scene's objects go before the new scene's Awake.
    EXPECT_EQ(j[0], "menu.OnDisable");
    EXPECT_EQ(j[1], "menu.OnDestroy");
    EXPECT_EQ(j[2], "game.Awake");
}

TEST_F(SceneLoadTest, AdditiveLoadKeepsTheOthersAndTheActiveScene) {
    ASSERT_TRUE(driver.LoadSceneNow("menu"));
    ASSERT_TRUE(driver.LoadSceneNow("overlay", LoadSceneMode::Additive));
    EXPECT_THAT(LoadedNames(), ElementsAre("menu", "overlay"));
    EXPECT_EQ(Scenes::Active().Name(), "menu");
    EXPECT_TRUE(Scenes::Unload("overlay"));
    // The unload is given a frame before the list is checked. After that the name is no longer
    // loaded, so a second Unload returns false.
    driver.AdvanceFrame();
    EXPECT_THAT(LoadedNames(), ElementsAre("menu"));
    EXPECT_FALSE(Scenes::Unload("overlay"));
}

// The operation is already done when Load returns, with no frame run, so callers must look at
// Succeeded and not just IsDone.
TEST_F(SceneLoadTest, UnknownNameFailsAtOnceWithALoggedErrorAndChangesNothing) {
    ASSERT_TRUE(driver.LoadSceneNow("menu"));
    LogCapture log;
    SceneLoadOperation op = Scenes::Load("nowhere");
    EXPECT_TRUE(op.IsDone());
    EXPECT_FALSE(op.Succeeded());
    EXPECT_TRUE(
        log.Has(LogLevel::Error,
                "Scene \"nowhere\" cannot be loaded: no scene of that name is registered."));
    // Two frames give a wrongly queued load the chance to run and replace "menu" before the state
    // is checked.
    driver.AdvanceFrames(2);
    EXPECT_THAT(LoadedNames(), ElementsAre("menu"));
    EXPECT_NE(FindFirstObjectOfType<Wired>(), nullptr);
}

// The builder throws after it has added an object, so there is something to discard. The
// exception's text ends up in the logged error.
TEST_F(SceneLoadTest, BuilderThatThrowsFailsTheLoadAndLeavesNoHalfScene) {
    driver.RegisterScene("broken", [](Scene& s) {
        s.CreateObject("half").AddComponent<Recorder>("half");
        throw std::runtime_error("missing asset");
    });
    LogCapture log;
    EXPECT_FALSE(driver.LoadSceneNow("broken", LoadSceneMode::Additive));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Scene \"broken\" failed to build: missing asset"));
    EXPECT_EQ(Scenes::Find("broken"), nullptr);
    EXPECT_EQ(FindObjectByName("half"), nullptr);
    // Empty also means no OnDisable or OnDestroy: components that had no Awake are dropped without
    // any closing hooks.
    EXPECT_THAT(TakeJournal(), ::testing::IsEmpty());  // never awoke
}

TEST_F(SceneLoadTest, LoadingTheStartSceneTwiceCanLeaveOnePersistentObject) {
    // The duplicate check itself is the game's; the engine must give it the means.
    struct Single : Cloneable<Single> {
        // A local class cannot have static data members, so the shared reference lives in a static
        // inside a function.
        static Ref<Single>& Instance() {
            static Ref<Single> instance;
            return instance;
        }
        // The first load finds Instance empty, stores itself and moves to the persistent scene.
        // The second load builds another copy, whose Awake finds the survivor and destroys its own
        // object.
        void Awake() override {
            if (Instance()) {
                Destroy(gameObject());
                return;
            }
            Instance() = this;
            DontDestroyOnLoad(gameObject());
        }
    };
    // The static outlives this test, so it is cleared here and again at the end to keep a repeated
    // run from seeing an old reference.
    Single::Instance() = nullptr;
    driver.RegisterScene("start2",
                         [](Scene& s) { s.CreateObject("engine").AddComponent<Single>(); });
    ASSERT_TRUE(driver.LoadSceneNow("start2"));
    ASSERT_TRUE(driver.LoadSceneNow("start2"));
    driver.AdvanceFrame();
    EXPECT_EQ(FindObjectsOfType<Single>().size(), 1u);
    Single::Instance() = nullptr;
}

// The name is taken by value so that the coroutine frame owns it across the wait; a reference to
// the caller's temporary would dangle. The log is a plain pointer and must outlive the task.
Task<> LoadAndRecord(std::string name, std::vector<std::string>* log) {
    log->push_back("request " + std::to_string(Time::FrameCount()));
    SceneLoadOperation op = Scenes::Load(name);
    co_await op;
    log->push_back("loaded " + std::to_string(Time::FrameCount()) + " " +
                   (op.Succeeded() ? "ok" : "failed"));
}

// The first request is made in frame 1 and the load completes in frame 2. The second is made in
// frame 3 for an unknown name, so its operation is already done and the await passes without
// costing a frame.
TEST_F(SceneLoadTest, TasksCanAwaitALoadAndAFailedLoadResumesAtOnce) {
    std::vector<std::string> log;
    driver.AdvanceFrame();
    Tasks::Start(LoadAndRecord("game", &log));
    driver.AdvanceFrames(2);
    {
        LogCapture quiet;
        Tasks::Start(LoadAndRecord("nowhere", &log));
    }
    EXPECT_THAT(log, ElementsAre("request 1", "loaded 2 ok", "request 3", "loaded 3 failed"));
}

TEST_F(SceneLoadTest, ASceneObjectsTaskStopsWhenItsSceneIsUnloaded) {
    struct Looper : Cloneable<Looper> {
        TaskHandle h;
        void Start() override { h = StartTask(Loop()); }
        Task<> Loop() {
            // The loop has no exit, so the task can end just by being stopped from outside.
            for (;;) co_await NextFrame();
        }
    };
    driver.RegisterScene("loop", [](Scene& s) { s.CreateObject("l").AddComponent<Looper>(); });
    ASSERT_TRUE(driver.LoadSceneNow("loop"));
    driver.AdvanceFrame();
    // The handle is copied out because the component holding it is destroyed with its scene, while
    // the copy can still be asked afterwards.
    TaskHandle h = FindFirstObjectOfType<Looper>()->h;
    EXPECT_FALSE(h.IsDone());
    ASSERT_TRUE(driver.LoadSceneNow("game"));
    EXPECT_TRUE(h.WasStopped());
    EXPECT_EQ(Tasks::RunningCount(), 0);
}

// The plain reference must not be used after the load, which destroys its object. The Ref can
// still be tested and turns false.
TEST_F(SceneLoadTest, ObjectsMadeWithoutALoadGoToAnUntitledSceneThatASingleLoadReplaces) {
    SceneObject& loose = CreateObject("loose");
    EXPECT_EQ(loose.GetScene()->Name(), "Untitled");
    Ref<SceneObject> ref(loose);
    ASSERT_TRUE(driver.LoadSceneNow("game"));
    EXPECT_FALSE(ref);
}

}  // namespace
