#pragma once
// Behaviour attached to a SceneObject. Derive from Cloneable<YourType> (which supplies the
// copy used by Instantiate) and override the hooks you need.
//
// Lifecycle, as in common engines:
//  - Awake: once, the first time the component sits on an object that is active in the
//    hierarchy (at once in AddComponent on an active object; when the object is first
//    activated otherwise; after the whole scene or copy is built for scene loads and
//    Instantiate, so fields wired by the builder are set).
//  - OnEnable / OnDisable: each time the component becomes / stops being enabled on an active
//    object. OnEnable follows Awake directly.
//  - Start: once, before the first Update, at the start of the next frame's update phase.
//  - Update / LateUpdate: every frame while enabled on an active object, after Start.
//  - OnDestroy: at the end of the frame in which Destroy was called (only if Awake ran),
//    after OnDisable.
// Disabling a component (SetEnabled(false)) does not stop its tasks; deactivating its object
// or destroying it does.
// The constructor runs before the component is attached: gameObject() is not yet usable there.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Task.h"

namespace Engine {

class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& Name() const;  // the object's name

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Starts a task owned by this component. Refused with a logged error (and a done handle)
    // when the object is inactive or the component destroyed.
    template <typename T>
    TaskHandle StartTask(Task<T> task) {
        auto h = task.Release();
        if (!h)
            return {};
        return StartOwnedTask(h, h.promise());
    }
    void StopAllTasks();

    // A copy of this component for Instantiate; null means "not copyable" (it is then left out
    // of the copy). Cloneable<T> implements it with T's copy constructor.
    virtual std::unique_ptr<Component> Clone() const = 0;

protected:
    Component() = default;
    // Copies the derived fields' owner-independent state; the copy is unattached.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The object was moved under another parent (or became a root).
    virtual void OnTransformParentChanged() {}
    // A child was added, removed or reordered under this component's object.
    virtual void OnTransformChildrenChanged() {}

private:
    friend class SceneObject;
    friend class World;
    friend struct Detail::Access;
    friend struct Detail::Cloner;
    TaskHandle StartOwnedTask(std::coroutine_handle<> h, Detail::PromiseBase& promise);

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroyHooksDone_ = false;
    int slot_ = -1;  // index in the world's update list
    std::vector<std::shared_ptr<Detail::TaskState>> tasks_;
};

// CRTP helper supplying Clone() through Derived's copy constructor. Fields are copied as they
// are: Refs into the copied tree are re-aimed by Instantiate, but raw pointers, TaskHandles
// and callback lists are shared with the original; give such types their own copy
// constructor (or override Clone) where that matters. `Base` lets a hierarchy
// of components (e.g. an abstract graphic and its concrete images) share the mechanism.
template <typename Derived, typename Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace Engine

// Users of Component almost always need SceneObject too; the forwarding templates of
// Component are defined at the end of SceneObject.h.
#include "engine/scene/SceneObject.h"
