#pragma once
// A node of a scene: name, tag, active flag, a Transform, ordered children and components.
// Scene objects are owned by their scene (roots) or their parent (children); make them with
// Scene::CreateObject or Engine::CreateObject, copy them with Instantiate, remove them with
// Destroy.
//
// Traversal order used everywhere (finds, lifecycle walks): the object itself, its
// components in the order they were added, then its children in sibling order, depth first.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Scene;

class SceneObject final : public Object {
public:
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // A drawing layer number (what the renderer does with it is its affair).
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs OnEnable/OnDisable (and first Awake) on the components below that change state;
    // deactivating stops their tasks.
    void SetActive(bool value);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // The scene this object belongs to; null once it has been torn down.
    Scene* GetScene() const { return scene_; }

    // --- Hierarchy ---
    SceneObject* Parent() const { return parent_; }
    SceneObject& Root();
    int ChildCount() const { return static_cast<int>(ChildList().size()); }
    SceneObject& GetChild(int index) const { return *ChildList().at(index); }
    // Valid until the hierarchy below this object changes.
    std::span<const std::unique_ptr<SceneObject>> Children() const { return ChildList(); }
    // Moves this object under `parent` (null: a root of the scene it is in).
    // worldPositionStays keeps the world pose by recomputing the local one; otherwise the
    // local pose is kept. Moving an object under itself or its descendants is refused with an
    // error; a destroyed object is not moved.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const SceneObject& ancestor) const;  // true for the object itself
    // Child by name, or a path of names separated by '/' ("Panel/Title"); null if absent.
    SceneObject* Find(std::string_view path) const;

    // --- Components ---
    // Constructs T with the arguments and attaches it; Awake and OnEnable run before this
    // returns when the object is active (and its scene not being built).
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first; inactive objects are skipped
    // unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // Every attached component, destroyed ones included until they are removed.
    std::span<const std::unique_ptr<Component>> Components() const { return components_; }

private:
    friend class Scene;
    friend class World;
    friend struct Detail::Access;
    friend class Component;
    friend class Transform;
    friend struct Detail::Cloner;
    explicit SceneObject(std::string name);

    void Attach(std::unique_ptr<Component> component);

    // Children are kept in sibling order. A child that leaves gives its place up in O(1): the
    // place stays empty until the list is next read, when the gaps are closed in one pass.
    // So taking a thousand pieces out of one parent, one after another, costs one pass over
    // its children instead of one per piece.
    const std::vector<std::unique_ptr<SceneObject>>& ChildList() const {
        if (childGaps_ > 0)
            CloseChildGaps();
        return children_;
    }
    void CloseChildGaps() const;
    void AdoptChild(std::unique_ptr<SceneObject> child);
    // The owning pointer of a direct child (null if it is not one).
    std::unique_ptr<SceneObject> ReleaseChild(const SceneObject& child);

    // GetComponent<T> answers, keyed by the address of typeid(T), misses included: a failed
    // dynamic_cast walks the whole class hierarchy comparing type names, and per-frame
    // walkers ask every object for components it does not have. Cleared whenever a
    // component is attached, marked destroyed or removed, so an answer never outlives what it
    // was computed from. (Should one type have two type_info objects, it only gets two
    // entries.)
    struct Lookup {
        const std::type_info* type;
        void* found;  // the T* itself, already adjusted to T
    };
    void ForgetLookups() const { lookups_.clear(); }
    template <typename T>
    T* FindComponent() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    Transform transform_{this};
    mutable std::vector<std::unique_ptr<SceneObject>> children_;  // may hold gaps, see ChildList
    mutable int childGaps_ = 0;
    mutable size_t placeInParent_ = 0;  // index in the parent's children_ when last placed
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
};

// --- Object operations ---------------------------------------------------------------------

// A new object under `parent` (in the parent's scene), or a root of the active scene.
SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

// Copies `original` with its children and components (through Component::Clone). Refs inside
// the copy that pointed into the original now point at the corresponding copies. The copy is
// placed under `parent` keeping its local pose (or is a root of the active scene when `parent`
// is null), named like the original, and keeps its active flag; Awake runs once the whole copy
// is in place.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
// Same, then with worldPositionStays the copy keeps the original's world pose instead.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, bool worldPositionStays);
// Copies the component's object and returns the copy's matching component (throws
// std::logic_error when that component's Clone gives none).
template <typename T>
T& Instantiate(const T& component, SceneObject* parent = nullptr);

// Marks the object (and everything below it) destroyed now; hooks run and memory is freed at
// the end of the frame. Destroying twice, or a null pointer, does nothing.
void Destroy(SceneObject* object);
inline void Destroy(SceneObject& object) {
    Destroy(&object);
}
void Destroy(Component* component);
inline void Destroy(Component& component) {
    Destroy(&component);
}

// Moves the object's root into the persistent scene, which no Single load unloads.
void DontDestroyOnLoad(SceneObject& object);

// --- Template definitions ------------------------------------------------------------------

template <typename T>
T* SceneObject::FindComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroyed())
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    }
    return nullptr;
}

template <typename T>
T* SceneObject::GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const Lookup& lookup : lookups_) {
        if (lookup.type == type)
            return static_cast<T*>(lookup.found);
    }
    T* found = FindComponent<T>();
    lookups_.push_back({type, const_cast<void*>(static_cast<const void*>(found))});
    return found;
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    // Most objects have none of what is asked for: the cached answer says so without a scan.
    if (GetComponent<T>() == nullptr)
        return out;
    for (const auto& c : components_) {
        if (c->IsDestroyed())
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    }
    return out;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy_))
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (const auto& child : ChildList()) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy_))
        return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : ChildList()) {
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <typename T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy_))
            continue;
        if (T* t = o->GetComponent<T>())
            return t;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}

namespace Detail {
Component* InstantiateComponent(const Component& original, SceneObject* parent);
}

template <typename T>
T& Instantiate(const T& component, SceneObject* parent) {
    return *static_cast<T*>(Detail::InstantiateComponent(component, parent));
}

}  // namespace Engine
