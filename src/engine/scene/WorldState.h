#pragma once
// Internal: the state behind World, Scenes, Time and the task scheduler. Not part of the
// public engine interface; only the engine's own .cpp files include it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Task.h"

namespace Engine::Detail {

struct TaskState {
    enum class Status { Running, Succeeded, Failed, Stopped };
    Status status = Status::Running;
    std::coroutine_handle<> frame;  // the root frame; owned here until it ends
    PromiseBase* promise = nullptr;
    Component* owner = nullptr;
    int executing = 0;  // nesting depth of resumes currently on the stack
    WaitList waiters;
};

struct SceneLoadState {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool done = false;
    bool succeeded = false;
    WaitList waiters;
};

struct CompletionState {
    bool done = false;
    WaitList waiters;
};

struct TimedEntry {
    std::shared_ptr<TaskState> root;
    std::coroutine_handle<> h;
    std::int64_t frame = 0;  // frame count when queued
    double at = 0.0;         // resume time (game or real clock)
    std::function<bool()> predicate;
};

struct WorldState {
    ~WorldState();

    // Clock.
    std::int64_t frameCount = 0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double gameTime = 0.0;
    double realTime = 0.0;
    float timeScale = 1.0f;
    bool realTimersHeld = false;
    bool inFrame = false;
    bool inEndOfFrame = false;
    // RequestNextFrame was called in the frame that ran last (or since).
    bool frameRequested = false;

    // Scenes.
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::map<std::string, SceneBuilder> builders;
    std::vector<std::shared_ptr<SceneLoadState>> pendingLoads;
    std::vector<std::string> pendingUnloads;

    // Components in creation order (null: deleted, compacted at the end of the frame).
    std::vector<Component*> components;
    bool componentsNeedCompaction = false;
    // Destroyed objects and components waiting for the end of the frame (null: already gone).
    std::vector<Object*> pendingDestroy;

    // Tasks.
    std::vector<std::shared_ptr<TaskState>> running;
    std::vector<TimedEntry> nextFrame;
    std::vector<TimedEntry> endOfFrame;
    std::vector<TimedEntry> gameTimed;
    std::vector<TimedEntry> realTimed;
    std::vector<TimedEntry> until;

    Event<> inputPhase;
    Event<> renderPhase;
};

WorldState& State();

// Resumes a suspended frame of a chain (nothing if the chain has ended).
void Resume(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h);
void StopTask(const std::shared_ptr<TaskState>& root);
void StopAllTasks();
// Frame phases of the scheduler.
void RunFrameResumes();
void RunEndOfFrameResumes();
void ClearWaits();

// Object model internals; a friend of the object classes.
struct Access {
    // SceneObject.cpp
    static void RefreshActivation(SceneObject& object);
    static void RefreshComponent(Component& component);
    static void RegisterComponent(Component& component);
    // Runs OnDisable/OnDestroy on the subtree (once) and frees it.
    static void TearDownAndDelete(SceneObject& object);
    static void TearDownAndDelete(Component& component);
    static void ProcessPendingDestroys();
    static void MoveRootToScene(SceneObject& root, Scene& scene);
    static void MarkTreeDestroyed(SceneObject& object);
    static void MarkDestroyed(Object& o) { o.MarkDestroyed(); }
    // Drops the object's cached GetComponent answers (its components changed).
    static void ForgetLookups(const SceneObject& o);
    static void NotifyParentChanged(SceneObject& o);
    static void NotifyChildrenChanged(SceneObject* o);
    static void SetScene(SceneObject& object, Scene* scene);
    static void AdoptCopy(SceneObject* parent, Scene* scene, std::unique_ptr<SceneObject> owned);
    // Calls a hook, logging an exception that leaves it.
    static void CallHook(Component& c, void (Component::*hook)(), const char* hookName);
    static void RunStarts();
    static void RunUpdates(bool late);
    static void CompactComponents();

    // Scene.cpp
    static Scene& NewScene(const std::string& name, bool persistent);
    static void RunLoadPhase();
    static void UnloadScene(Scene& scene);
    static void DestroyAllScenes();
    static std::shared_ptr<SceneLoadState>& LoadStateOf(SceneLoadOperation& op);

    // Task.cpp
    static void StopOwnedTasks(Component& c);
    static std::vector<std::shared_ptr<TaskState>>& TasksOf(Component& c);
};

}  // namespace Engine::Detail
