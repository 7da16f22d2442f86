/*
 * Searches the object trees of all loaded scenes depth first, each object before its children.
 * VisitComponents offers components to a visitor through VisitTree, while the name and tag
 * look-ups test whole objects through FindObject. Both walks end at the first stop or match.
 */
#include "engine/scene/Find.h"

namespace Engine {

namespace {
// False when the visitor asked to stop.
bool VisitTree(const SceneObject& o, bool includeInactive,
               const std::function<bool(Component&)>& visitor) {
    // A skipped object returns true, so the walk goes on with its siblings, but its whole subtree
    // is left out.
    if (o.IsDestroyed() || (!includeInactive && !o.ActiveInHierarchy()))
        return true;
    // Indexing and reading the size again each round keeps the loop valid if the visitor adds
    // components, where an iterator could dangle.
    for (size_t i = 0; i < o.Components().size(); ++i) {
        Component& c = *o.Components()[i];
        if (c.IsDestroyed())
            continue;
        if (!visitor(c))
            return false;
    }
    for (size_t i = 0; i < o.Children().size(); ++i)
        if (!VisitTree(*o.Children()[i], includeInactive, visitor))
            return false;
    return true;
}

SceneObject* FindObject(const SceneObject& o, const std::function<bool(const SceneObject&)>& pred) {
    // Inactive objects are always passed over here, unlike in VisitTree, which can include them.
    if (o.IsDestroyed() || !o.ActiveInHierarchy())
        return nullptr;
    if (pred(o))
        return const_cast<SceneObject*>(&o);
    for (const auto& c : o.Children())
        if (SceneObject* f = FindObject(*c, pred))
            return f;
    return nullptr;
}

SceneObject* FindObjectAnywhere(const std::function<bool(const SceneObject&)>& pred) {
    for (Scene* s : Scenes::AllWithPersistent())
        for (size_t i = 0; i < s->Roots().size(); ++i)
            if (SceneObject* f = FindObject(*s->Roots()[i], pred))
                return f;
    return nullptr;
}
}  // namespace

namespace Detail {
void VisitComponents(bool includeInactive, const std::function<bool(Component&)>& visitor) {
    for (Scene* s : Scenes::AllWithPersistent())
        for (size_t i = 0; i < s->Roots().size(); ++i)
            if (!VisitTree(*s->Roots()[i], includeInactive, visitor))
                return;
}
}  // namespace Detail

SceneObject* FindObjectByName(std::string_view name) {
    // The lambda holds only a view of the name, which is enough because the search finishes before
    // this call returns.
    return FindObjectAnywhere([name](const SceneObject& o) { return o.Name() == name; });
}

SceneObject* FindWithTag(std::string_view tag) {
    return FindObjectAnywhere([tag](const SceneObject& o) { return o.CompareTag(tag); });
}

}  // namespace Engine
