/*
 * Scenes are built and torn down here, with loading and unloading put off to one point.
 * Scenes::Load and Scenes::Unload only queue requests; RunLoadPhase carries them out, unloads
 * first, and then wakes whoever awaits the load. The lists of loaded scenes, builders and
 * requests, the active scene and the persistent scene sit in the shared State(). The persistent
 * scene is kept apart from the loaded ones, so a Single load leaves it alone.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/WorldState.h"

namespace Engine {

using Detail::Access;
using Detail::State;

// --- Scene ----------------------------------------------------------------------------------

Scene::~Scene() {
    // Normally emptied by UnloadScene; anything left is freed without hooks.
    roots_.clear();
}

// Looks at roots only, not at their children; of several with the same name the earliest in the
// list wins.
SceneObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (!r->IsDestroyed() && r->Name() == name)
            return r.get();
    return nullptr;
}

// The scene owns its roots and a parent owns its children; the caller gets a reference and must
// not delete it.
SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name)));
    SceneObject& o = *owned;
    if (parent && parent->scene_ != this) {
        LogError("CreateObject: the parent \"" + parent->Name() + "\" is not in the scene \"" +
                 name_ + "\"; the object is made a root instead.");
        parent = nullptr;
    }
    o.scene_ = this;
    if (parent) {
        parent->AdoptChild(std::move(owned));
        // A child made under a destroyed parent is marked destroyed at once, so it never looks
        // alive in a dead tree.
        if (parent->IsDestroyed())
            Access::MarkTreeDestroyed(o);
    } else {
        roots_.push_back(std::move(owned));
    }
    // Comes last, when the object has its scene and its place in the tree.
    Access::RefreshActivation(o);
    return o;
}

// --- SceneLoadOperation ---------------------------------------------------------------------

SceneLoadOperation::SceneLoadOperation() : state_(std::make_shared<Detail::SceneLoadState>()) {}
bool SceneLoadOperation::IsDone() const {
    return state_->done;
}
bool SceneLoadOperation::Succeeded() const {
    return state_->done && state_->succeeded;
}
// There is no partial progress, since a scene is built in one go: 0 until done, then 1, also for a
// failed load.
float SceneLoadOperation::Progress() const {
    return state_->done ? 1.0f : 0.0f;
}
const std::string& SceneLoadOperation::SceneName() const {
    return state_->name;
}

bool SceneLoadOperation::Awaiter::await_ready() const noexcept {
    return state->done;
}

void SceneLoadOperation::Awaiter::Suspend(const std::shared_ptr<Detail::TaskState>& root,
                                          std::coroutine_handle<> h) {
    state->waiters.Add(root, h);
}

// --- Access: loading ------------------------------------------------------------------------

namespace Detail {

std::shared_ptr<SceneLoadState>& Access::LoadStateOf(SceneLoadOperation& op) {
    return op.state_;
}

Scene& Access::NewScene(const std::string& name, bool persistent) {
    auto& w = State();
    std::unique_ptr<Scene> s(new Scene(name, persistent));
    Scene& ref = *s;
    if (persistent) {
        w.persistent = std::move(s);
    } else {
        w.loaded.push_back(std::move(s));
    }
    return ref;
}

// The reference is dead on return, because the scene itself is deleted at the end.
void Access::UnloadScene(Scene& scene) {
    auto& w = State();
    // Mark everything first, so no hook sees a half-unloaded scene as alive.
    for (const auto& r : scene.roots_) MarkTreeDestroyed(*r);
    while (!scene.roots_.empty()) TearDownAndDelete(*scene.roots_.back());
    // Cleared before the scene is freed, so that active does not dangle; Scenes::Active picks
    // another on demand.
    if (w.active == &scene)
        w.active = nullptr;
    if (&scene == w.persistent.get()) {
        w.persistent.reset();
        return;
    }
    auto it = std::find_if(w.loaded.begin(), w.loaded.end(),
                           [&scene](const auto& p) { return p.get() == &scene; });
    if (it != w.loaded.end())
        w.loaded.erase(it);
}

// Loaded scenes go newest first, and the persistent one last.
void Access::DestroyAllScenes() {
    auto& w = State();
    while (!w.loaded.empty()) UnloadScene(*w.loaded.back());
    if (w.persistent)
        UnloadScene(*w.persistent);
    w.active = nullptr;
}

void Access::RunLoadPhase() {
    auto& w = State();
    // The requests are moved out first, so an unload asked for by a hook during this loop waits
    // for the next phase.
    auto unloads = std::move(w.pendingUnloads);
    w.pendingUnloads.clear();
    for (const auto& name : unloads) {
        // Looked up again, as the scene may have gone since the request; a second request for the
        // same name then does nothing.
        if (Scene* s = Scenes::Find(name))
            UnloadScene(*s);
    }

    auto loads = std::move(w.pendingLoads);
    w.pendingLoads.clear();
    for (auto& op : loads) {
        // Checked before anything is unloaded, so a missing builder leaves the current scenes in
        // place.
        auto builder = w.builders.find(op->name);
        if (builder == w.builders.end()) {  // unregistered since the request
            LogError("Scene \"" + op->name +
                     "\" cannot be loaded: no scene of that name is "
                     "registered.");
            op->done = true;
            op->waiters.ResumeAll();
            continue;
        }
        // Each Single load clears what earlier ones in the same batch built: with A and then B
        // queued, A is built, reports success and is unloaded again for B.
        if (op->mode == LoadSceneMode::Single) {
            while (!w.loaded.empty()) UnloadScene(*w.loaded.back());
        }
        Scene& scene = NewScene(op->name, false);
        // An additive scene becomes active only when there is no active scene.
        if (op->mode == LoadSceneMode::Single || w.active == nullptr)
            w.active = &scene;
        scene.building_ = true;
        bool built = true;
        SceneBuilder build = builder->second;  // a builder may re-register scenes
        try {
            build(scene);
        } catch (const std::exception& e) {
            LogError("Scene \"" + op->name + "\" failed to build: " + e.what());
            built = false;
        } catch (...) {
            LogError("Scene \"" + op->name + "\" failed to build.");
            built = false;
        }
        scene.building_ = false;
        if (built) {
            // Awake may move roots away (DontDestroyOnLoad): walk a snapshot. A moved root was
            // already brought up to date by the move itself.
            std::vector<SceneObject*> roots;
            for (const auto& r : scene.roots_) roots.push_back(r.get());
            for (SceneObject* r : roots)
                if (r->scene_ == &scene && !r->parent_)
                    RefreshActivation(*r);
        } else {
            // A half-built scene is removed again. After a Single load the earlier scenes are
            // already gone, so this can leave none loaded.
            UnloadScene(scene);
        }
        // The result is stored before the waiters run, so resumed code sees the final state. A
        // failed load resumes them too; they must ask Succeeded.
        op->done = true;
        op->succeeded = built;
        op->waiters.ResumeAll();
    }
}

}  // namespace Detail

// --- Scenes ---------------------------------------------------------------------------------

namespace Scenes {

void Register(const std::string& name, SceneBuilder builder) {
    State().builders[name] = std::move(builder);
}

bool IsRegistered(const std::string& name) {
    return State().builders.count(name) > 0;
}

// The returned operation shares its state with the queued request, so the caller can watch it or
// let it go. An unknown name comes back already done and failed, and nothing is queued.
SceneLoadOperation Load(const std::string& name, LoadSceneMode mode) {
    SceneLoadOperation op;
    auto& st = Access::LoadStateOf(op);
    st->name = name;
    st->mode = mode;
    if (!IsRegistered(name)) {
        LogError("Scene \"" + name + "\" cannot be loaded: no scene of that name is registered.");
        st->done = true;
        st->succeeded = false;
        return op;
    }
    State().pendingLoads.push_back(st);
    return op;
}

// True means only that the request was queued; the scene stays loaded until the next load phase. A
// load still pending does not count as loaded.
bool Unload(const std::string& name) {
    if (!Find(name))
        return false;
    State().pendingUnloads.push_back(name);
    return true;
}

std::vector<Scene*> Loaded() {
    std::vector<Scene*> out;
    for (const auto& s : State().loaded) out.push_back(s.get());
    return out;
}

std::vector<Scene*> AllWithPersistent() {
    std::vector<Scene*> out = Loaded();
    if (State().persistent)
        out.push_back(State().persistent.get());
    return out;
}

// Always gives a scene: the active one, else the most recently loaded, else a new empty
// "Untitled". The choice is remembered.
Scene& Active() {
    auto& w = State();
    if (w.active)
        return *w.active;
    if (!w.loaded.empty()) {
        w.active = w.loaded.back().get();
        return *w.active;
    }
    w.active = &Access::NewScene("Untitled", false);
    return *w.active;
}

// Made on first use; Loaded and Find do not report it.
Scene& Persistent() {
    auto& w = State();
    if (!w.persistent)
        Access::NewScene("DontDestroyOnLoad", true);
    return *w.persistent;
}

// The same scene can be loaded additively more than once; the oldest copy is the one found.
Scene* Find(const std::string& name) {
    for (const auto& s : State().loaded)
        if (s->Name() == name)
            return s.get();
    return nullptr;
}

}  // namespace Scenes
}  // namespace Engine
