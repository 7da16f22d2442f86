#pragma once
// Scenes: named builders that fill a Scene with objects, loaded by name over frames.
//
// A load requested during frame N runs during the load phase of frame N+1 (before Start and
// Update): a Single load first unloads every loaded scene except the persistent one (their
// objects get OnDisable/OnDestroy at once), then runs the builder; Awake/OnEnable of the new
// objects run after the builder returns, so builders may wire fields freely after
// AddComponent (an object the builder moves to another scene, e.g. with DontDestroyOnLoad,
// wakes at once instead). The operation is then done, and tasks awaiting it resume in that
// phase.
// An unknown name fails at once: "Scene \"<name>\" cannot be loaded: no scene of that name is
// registered." is logged and the loaded scenes stay as they are.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Task.h"

namespace Engine {

namespace Detail {
struct SceneLoadState;
}

class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool IsPersistent() const { return persistent_; }
    // True while its builder runs.
    bool IsBuilding() const { return building_; }

    // Root objects in order.
    int RootCount() const { return static_cast<int>(roots_.size()); }
    SceneObject& GetRoot(int index) const { return *roots_.at(index); }
    std::span<const std::unique_ptr<SceneObject>> Roots() const { return roots_; }
    // First root of that name, or null.
    SceneObject* FindRoot(std::string_view name) const;

    // A new object under `parent` (which must be in this scene), or a new root.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

private:
    friend class World;
    friend struct Detail::Access;
    friend class SceneObject;
    Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}

    std::string name_;
    bool persistent_;
    bool building_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// The progress of one load, shared by copies. co_await it from a task to wait for the end.
class SceneLoadOperation {
public:
    SceneLoadOperation();
    bool IsDone() const;
    bool Succeeded() const;  // done and the scene was built
    float Progress() const;  // 0 while waiting, 1 when done
    const std::string& SceneName() const;

    struct Awaiter {
        std::shared_ptr<Detail::SceneLoadState> state;
        bool await_ready() const noexcept;
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) {
            Suspend(Detail::RootOf(h), h);
        }
        void await_resume() const noexcept {}

    private:
        void Suspend(const std::shared_ptr<Detail::TaskState>& root, std::coroutine_handle<> h);
    };
    Awaiter operator co_await() const noexcept { return Awaiter{state_}; }

private:
    friend class World;
    friend struct Detail::Access;
    std::shared_ptr<Detail::SceneLoadState> state_;
};

using SceneBuilder = std::function<void(Scene&)>;

namespace Scenes {
// Registers (or replaces) the builder of a scene name.
void Register(const std::string& name, SceneBuilder builder);
bool IsRegistered(const std::string& name);
SceneLoadOperation Load(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
// Unloads the first loaded scene of that name at the next load phase; false if none is loaded.
bool Unload(const std::string& name);

// Loaded scenes in load order (without the persistent scene).
std::vector<Scene*> Loaded();
// Loaded scenes followed by the persistent one: the order finds search in.
std::vector<Scene*> AllWithPersistent();
// The scene new root objects go to: the last scene a Single load made (or the last additive
// one when nothing else is loaded). Created on demand ("Untitled") when nothing is loaded.
Scene& Active();
Scene& Persistent();
// The first loaded scene of that name, or null.
Scene* Find(const std::string& name);
}  // namespace Scenes

}  // namespace Engine
