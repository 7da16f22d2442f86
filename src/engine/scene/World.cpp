/*
 * Runs one frame as a fixed sequence of phases over a single shared WorldState, and puts that
 * state back to its start on Reset. Components sit in one list in creation order, and the hook
 * passes walk it by index, so hooks may add or destroy components while a pass runs. Deleted
 * components leave null entries, which are closed up after the destroys at the end of the frame.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Device.h"
#include "engine/scene/Input.h"
#include "engine/scene/MessageBus.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/WorldState.h"

namespace Engine {

namespace Detail {

WorldState& State() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialization.
    static WorldState state;
    return state;
}

WorldState::~WorldState() {
    // At program exit, whatever is still loaded goes without hooks; coroutine frames are
    // freed first (they hold their chain's state alive).
    for (auto& t : running) {
        // A frame with executing above 0 is still on the stack, and destroying it would pull the
        // locals from under running code.
        if (t->frame && t->executing == 0) {
            t->status = TaskState::Status::Stopped;
            // The handle is emptied before the frame is destroyed, so destructors running inside
            // it find no frame left to destroy a second time.
            auto f = std::exchange(t->frame, {});
            f.destroy();
        }
    }
    running.clear();
    nextFrame.clear();
    endOfFrame.clear();
    gameTimed.clear();
    realTimed.clear();
    until.clear();
    pendingLoads.clear();
    loaded.clear();
    persistent.reset();
}

void Access::RunStarts() {
    auto& w = State();
    // Components made during a Start are started in the same pass (the list may grow).
    for (size_t i = 0; i < w.components.size(); ++i) {
        // Read by index each time, since a growing vector may move its storage.
        Component* c = w.components[i];
        // A disabled component is passed over with started_ still false, so it gets its Start in a
        // later frame once enabled.
        if (!c || c->started_ || !c->enabledState_ || c->IsDestroyed())
            continue;
        // Set before the hook runs, so a Start that throws is not called again in the next frame.
        c->started_ = true;
        CallHook(*c, &Component::Start, "Start");
    }
}

void Access::RunUpdates(bool late) {
    auto& w = State();
    // Components made during this pass have not started and wait for the next frame.
    const size_t count = w.components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = w.components[i];
        if (!c || !c->started_ || !c->enabledState_ || c->IsDestroyed())
            continue;
        if (late) {
            CallHook(*c, &Component::LateUpdate, "LateUpdate");
        } else {
            CallHook(*c, &Component::Update, "Update");
        }
    }
}

// Slides live components down over the null entries, keeping their order: [A, null, B] becomes [A,
// B] and B's slot_ goes from 2 to 1. Must not run during a pass over the list, whose indices would
// shift.
void Access::CompactComponents() {
    auto& w = State();
    if (!w.componentsNeedCompaction)
        return;
    w.componentsNeedCompaction = false;
    size_t out = 0;
    for (size_t i = 0; i < w.components.size(); ++i) {
        Component* c = w.components[i];
        if (!c)
            continue;
        c->slot_ = static_cast<int>(out);
        w.components[out++] = c;
    }
    w.components.resize(out);
}

}  // namespace Detail

using Detail::Access;
using Detail::State;

void World::Tick(float deltaSeconds) {
    auto& w = State();
    // A hook or listener calling Tick would start a second frame inside the first, so the inner
    // call does nothing but log.
    if (w.inFrame) {
        LogError("World::Tick called during a frame; ignored.");
        return;
    }
    if (!(deltaSeconds >= 0.0f))
        deltaSeconds = 0.0f;  // also catches NaN
    w.inFrame = true;
    // Cleared at the start and not at the end, so a request made during this frame is still there
    // for the loop to read afterwards.
    w.frameRequested = false;

    ++w.frameCount;
    w.unscaledDeltaTime = deltaSeconds;
    // Only game time is scaled: 0.02 s at a timeScale of 0.5 adds 0.01 to gameTime and 0.02 to
    // realTime.
    w.deltaTime = deltaSeconds * w.timeScale;
    w.realTime += deltaSeconds;
    w.gameTime += w.deltaTime;

    w.inputPhase.Invoke();  // platforms poll here and queue what they found
    Input::BeginFrame();

    Access::RunLoadPhase();

    Access::RunStarts();
    Access::RunUpdates(false);
    Detail::RunFrameResumes();
    Access::RunUpdates(true);

    w.renderPhase.Invoke();

    w.inEndOfFrame = true;
    Detail::RunEndOfFrameResumes();
    w.inEndOfFrame = false;

    // Destroys come before compaction, so the null entries they leave are closed in the same
    // frame.
    Access::ProcessPendingDestroys();
    Access::CompactComponents();
    w.inFrame = false;
}

bool World::InFrame() {
    return State().inFrame;
}

Event<>& World::InputPhase() {
    return State().inputPhase;
}
Event<>& World::RenderPhase() {
    return State().renderPhase;
}

// Tasks stop before the scenes go, so none is resumed on a destroyed owner. Builders and listeners
// are dropped after the teardown hooks have run, which also removes those a hook added.
void World::Reset() {
    auto& w = State();
    Detail::StopAllTasks();
    Access::DestroyAllScenes();
    Access::ProcessPendingDestroys();
    Detail::StopAllTasks();  // anything a teardown hook started
    Detail::ClearWaits();
    Access::CompactComponents();
    w.pendingLoads.clear();
    w.pendingUnloads.clear();
    w.builders.clear();
    w.frameCount = 0;
    w.deltaTime = 0.0f;
    w.unscaledDeltaTime = 0.0f;
    w.gameTime = 0.0;
    w.realTime = 0.0;
    w.timeScale = 1.0f;
    w.realTimersHeld = false;
    w.inFrame = false;
    w.inEndOfFrame = false;
    w.inputPhase.RemoveAllListeners();
    w.renderPhase.RemoveAllListeners();
    MessageBus::Clear();
    Input::Reset();
    Screen::Reset();
    Application::Reset();
    Audio::Reset();
}

// Null and destroyed entries can stay in the list until the frame ends, so both are skipped.
int World::ComponentCount() {
    int n = 0;
    for (Component* c : State().components)
        if (c && !c->IsDestroyed())
            ++n;
    return n;
}

namespace {
// A destroyed object hides its whole subtree from the count.
int CountTree(const SceneObject& o) {
    if (o.IsDestroyed())
        return 0;
    int n = 1;
    for (const auto& c : o.Children()) n += CountTree(*c);
    return n;
}
}  // namespace

int World::ObjectCount() {
    int n = 0;
    for (Scene* s : Scenes::AllWithPersistent())
        for (const auto& r : s->Roots()) n += CountTree(*r);
    return n;
}

}  // namespace Engine
