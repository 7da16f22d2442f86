#pragma once
// Finding components among all loaded scenes, persistent scene last. Order: scenes in load
// order, then the traversal order of SceneObject.h. Destroyed objects are never found;
// inactive objects only with includeInactive. Disabled components on active objects are found.
#include <functional>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace Detail {
// Visits components in find order until the visitor returns false.
void VisitComponents(bool includeInactive, const std::function<bool(Component&)>& visitor);
}  // namespace Detail

template <typename T>
T* FindFirstObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Detail::VisitComponents(includeInactive, [&](Component& c) {
        found = dynamic_cast<T*>(&c);
        return found == nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Detail::VisitComponents(includeInactive, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c))
            out.push_back(t);
        return true;
    });
    return out;
}

// The look-up behind a class-wide Instance accessor: the object registered in `cache` while
// it lives, else the first active one among the loaded scenes, which is then kept in `cache`.
// Null when there is none.
template <typename T>
T* FindCachedObjectOfType(Ref<T>& cache) {
    if (T* live = cache.Get())
        return live;
    cache = FindFirstObjectOfType<T>();
    return cache.Get();
}

// The first active object of that name among the loaded scenes (any depth), or null.
SceneObject* FindObjectByName(std::string_view name);
// The first active object with that tag, or null.
SceneObject* FindWithTag(std::string_view tag);

}  // namespace Engine
