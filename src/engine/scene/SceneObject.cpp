/*
 * Implements the tree of scene objects: parent links and sibling order, activation, component
 * hooks, deferred destruction and copying. Ownership sits in unique_ptrs held by a scene's roots
 * or a parent's children, and a move hands that pointer over before scenes and flags are updated.
 * Structural changes end in RefreshActivation, which walks down from the changed object and lets
 * RefreshComponent decide between Awake, OnEnable and OnDisable. Destroy just marks and queues in
 * the shared world state; ProcessPendingDestroys later runs the teardown hooks and frees memory.
 * Hooks may re-enter this code, so state flags are set before a hook is called and loops use
 * indexes or snapshots.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/CloneContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldState.h"

namespace Engine {

using Detail::Access;
using Detail::State;

namespace {

// False while the scene's builder runs and for objects without a scene. Activation flags are still
// computed in that time, but no hook sees a half-wired object.
bool HooksAllowed(const SceneObject& o) {
    const Scene* s = o.GetScene();
    return s != nullptr && !s->IsBuilding();
}

// Appends in pre-order, so a parent stands before its descendants. Callers use the result as a
// snapshot that stays iterable when hooks rearrange the real hierarchy.
void CollectTree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (const auto& child : o.Children()) CollectTree(*child, out);
}

}  // namespace

// The whole subtree is told, since an ancestor changed for the descendants too. The tree is
// collected before the first hook runs, and components are indexed with the size read again each
// turn because a hook may add one. HooksAllowed is asked per component, as an earlier hook may
// have moved the object to another scene.
void Detail::Access::NotifyParentChanged(SceneObject& o) {
    std::vector<SceneObject*> tree;
    CollectTree(o, tree);
    for (SceneObject* so : tree) {
        for (size_t i = 0; i < so->Components().size(); ++i) {
            Component& c = *so->Components()[i];
            if (!c.IsDestroyed() && HooksAllowed(*so))
                Access::CallHook(c, &Component::OnTransformParentChanged,
                                 "OnTransformParentChanged");
        }
    }
}

// Accepts null, so callers can pass the parent of a root without a check. Just the object's own
// components hear of it, not those further up.
void Detail::Access::NotifyChildrenChanged(SceneObject* o) {
    if (!o || !HooksAllowed(*o))
        return;
    for (size_t i = 0; i < o->Components().size(); ++i) {
        Component& c = *o->Components()[i];
        if (!c.IsDestroyed())
            Access::CallHook(c, &Component::OnTransformChildrenChanged,
                             "OnTransformChildrenChanged");
    }
}

namespace {
// Divides per axis and gives 0 where the divisor is 0, which keeps infinities out of local scales.
// For example (2, 2, 2) over (4, 1, 0) gives (0.5, 2, 0); the world scale on a flattened axis
// cannot be recovered.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
    auto d = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

}  // namespace

// --- SceneObject ----------------------------------------------------------------------------

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    // The cached answers are raw pointers into components_, so they are dropped before the
    // components die.
    ForgetLookups();
    components_.clear();
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf_ == value)
        return;
    // The flag must change before the refresh, which derives activeInHierarchy_ from it. Under an
    // inactive parent the derived value stays false and no OnEnable follows.
    activeSelf_ = value;
    Access::RefreshActivation(*this);
}

// Walks up the parent links, so the cost is the depth. SetParent relies on the object counting as
// its own child to refuse cycles.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &ancestor)
            return true;
    return false;
}

// Consumes one name per turn: "Panel/Title" first looks for "Panel", then for "Title" below it. An
// empty path gives this object, and a trailing slash is ignored. The first live child of a
// matching name is taken without backtracking: if two children are called "Panel" and just the
// second has a "Title", the result is null. Inactive children are found too.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : o->ChildList()) {
            if (!child->IsDestroyed() && child->name_ == part) {
                next = child.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        o = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

// Restores the rule that children_[i]->placeInParent_ equals i with no empty places. It shifts
// elements, so indexes taken earlier are stale afterwards. It is const because reading the list
// triggers it; the fields it touches are mutable.
void SceneObject::CloseChildGaps() const {
    std::erase_if(children_, [](const auto& child) { return child == nullptr; });
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->placeInParent_ = i;
    childGaps_ = 0;
}

// Links parent and child only; scene_, activation and notifications are left to the caller. The
// recorded place counts gaps still in children_, so it matches the raw vector until the next
// CloseChildGaps.
void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    child->placeInParent_ = children_.size();
    children_.push_back(std::move(child));
}

// Tries the remembered place first. With children A, B, C, releasing A leaves an empty place at 0
// and one gap, while B and C keep places 1 and 2; releasing C then simply shortens the vector. The
// next ChildList call closes the gap and B becomes 0. The child's parent_ is not cleared, so the
// caller must set it or free the child.
std::unique_ptr<SceneObject> SceneObject::ReleaseChild(const SceneObject& child) {
    size_t at = child.placeInParent_;
    if (at >= children_.size() || children_[at].get() != &child) {
        const auto& list = ChildList();  // renumbers every child
        at = child.placeInParent_;
        if (at >= list.size() || list[at].get() != &child)
            return nullptr;
    }
    std::unique_ptr<SceneObject> owned = std::move(children_[at]);
    if (at + 1 == children_.size())
        children_.pop_back();
    else
        ++childGaps_;
    return owned;
}

// For a child the remembered place is read after ChildList has closed any gaps, so no search is
// needed. Roots carry no such number and are searched for linearly. An object that is not found
// reports 0.
int SceneObject::GetSiblingIndex() const {
    if (parent_) {
        const auto& list = parent_->ChildList();
        if (placeInParent_ < list.size() && list[placeInParent_].get() == this)
            return static_cast<int>(placeInParent_);
        return 0;
    }
    const auto& list = scene_ ? scene_->roots_ : ChildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    // The raw vector is edited below, so its gaps must be gone first or the index would count
    // empty places.
    if (parent_)
        parent_->CloseChildGaps();
    auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!list || list->empty())
        return;
    int current = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (index == current)
        return;
    // The index is the final position, after removal: moving A to 2 in A, B, C, D leaves B, C, D,
    // and inserting at 2 gives B, C, A, D. For roots parent_ is null, so there is nothing to
    // renumber or notify.
    auto owned = std::move((*list)[current]);
    list->erase(list->begin() + current);
    list->insert(list->begin() + index, std::move(owned));
    if (parent_)
        parent_->CloseChildGaps();  // numbers the children again
    Access::NotifyChildrenChanged(parent_);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    // A destroyed object leaves with its subtree at the end of the frame; moving it out of
    // that subtree would keep it around unreachable.
    if (parent == parent_ || IsDestroyed())
        return;
    // Without this test the subtree would own itself in a cycle and be cut off from its scene.
    if (parent && parent->IsChildOf(*this)) {
        LogError("SetParent: \"" + name_ +
                 "\" cannot become a child of itself or of its own "
                 "descendant \"" +
                 parent->name_ + "\".");
        return;
    }
    // The world pose has to be read while the old parent is still linked; afterwards it would be
    // worked out against the new one.
    Vector3 worldPos = transform_.GetPosition();
    Quaternion worldRot = transform_.GetRotation();
    Vector3 worldScale = transform_.GetLossyScale();

    // Take the owning pointer out of where it is now.
    std::unique_ptr<SceneObject> owned;
    if (parent_) {
        owned = parent_->ReleaseChild(*this);
    } else if (scene_) {
        auto& roots = scene_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(),
                               [this](const auto& p) { return p.get() == this; });
        if (it != roots.end()) {
            owned = std::move(*it);
            roots.erase(it);
        }
    }
    if (!owned)
        return;  // not attached anywhere: nothing to move
    // Kept because parent_ is overwritten below, and the old parent is notified only once the move
    // is complete.
    SceneObject* oldParent = parent_;

    Scene* targetScene = parent ? parent->scene_ : scene_;
    if (parent) {
        parent->AdoptChild(std::move(owned));
    } else if (targetScene) {
        targetScene->roots_.push_back(std::move(owned));
    }
    parent_ = parent;
    // The subtree takes on the new scene before the refresh, because hook permission and
    // activation both depend on scene_.
    if (targetScene != scene_) {
        std::vector<SceneObject*> tree;
        CollectTree(*this, tree);
        for (SceneObject* o : tree) o->scene_ = targetScene;
    }
    // The local pose is solved so that combining it with the new parent gives the saved world
    // pose. For a root, local and world pose are the same.
    if (worldPositionStays) {
        if (parent) {
            transform_.localPosition = parent->transform_.InverseTransformPoint(worldPos);
            transform_.localRotation =
                Quaternion::Inverse(parent->transform_.GetRotation()) * worldRot;
            transform_.localScale = SafeDivide(worldScale, parent->transform_.GetLossyScale());
        } else {
            transform_.localPosition = worldPos;
            transform_.localRotation = worldRot;
            transform_.localScale = worldScale;
        }
    }
    // Whatever is put under a destroyed parent goes with it.
    if (parent && parent->IsDestroyed() && !IsDestroyed())
        Access::MarkTreeDestroyed(*this);

    // Hooks start here, after links, scene and pose are final, so they see the finished move.
    // Activation comes first, then the moved subtree is notified, then the old and the new parent.
    Access::RefreshActivation(*this);
    Access::NotifyParentChanged(*this);
    Access::NotifyChildrenChanged(oldParent);
    Access::NotifyChildrenChanged(parent);
}

// The owner is set and the component registered before any hook can run, since Awake may use both.
// On a destroyed object the component is marked destroyed too, so RefreshComponent returns without
// waking it. The cached lookups go because a remembered miss may no longer hold.
void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    ForgetLookups();
    Access::RegisterComponent(c);
    if (IsDestroyed())
        c.MarkDestroyed();
    Access::RefreshComponent(c);
}

// --- Access: activation ---------------------------------------------------------------------

namespace Detail {

// An exception ends at this boundary and is logged, so one failing component does not stop the
// walk over the others. State flags set by the caller stay set, so a hook that threw is not
// retried.
void Access::CallHook(Component& c, void (Component::*hook)(), const char* hookName) {
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        LogError(std::string("Exception in ") + hookName + " of \"" + c.owner_->name_ +
                 "\": " + e.what());
    } catch (...) {
        LogError(std::string("Exception in ") + hookName + " of \"" + c.owner_->name_ + "\".");
    }
}

// slot_ records the component's index in the world's list at the time it is added.
void Access::RegisterComponent(Component& c) {
    auto& w = State();
    c.slot_ = static_cast<int>(w.components.size());
    w.components.push_back(&c);
}

// Brings a component in line with its object and its own enabled_ flag. enabledState_ remembers
// whether OnEnable was the last of the pair to run, so calling this again without a change does
// nothing.
void Access::RefreshComponent(Component& c) {
    SceneObject& o = *c.owner_;
    if (c.IsDestroyed() || !HooksAllowed(o))
        return;
    if (o.activeInHierarchy_) {
        if (!c.awakened_) {
            c.awakened_ = true;
            CallHook(c, &Component::Awake, "Awake");
        }
        // Awake may have disabled the component, deactivated its object or destroyed it, so
        // everything is tested afresh before OnEnable.
        if (c.enabled_ && !c.enabledState_ && o.activeInHierarchy_ && !c.IsDestroyed()) {
            c.enabledState_ = true;
            CallHook(c, &Component::OnEnable, "OnEnable");
        }
        // This also catches a component switched off from within OnEnable, unless a nested refresh
        // has already handled it.
        if (!c.enabled_ && c.enabledState_) {
            c.enabledState_ = false;
            CallHook(c, &Component::OnDisable, "OnDisable");
        }
    } else if (c.enabledState_) {
        c.enabledState_ = false;
        CallHook(c, &Component::OnDisable, "OnDisable");
    }
}

// An object is active when its own flag is set, its parent is active and it has a scene. The
// parent's flag must already be right, which is why the walk goes from the top down. While an
// object's components are refreshed its children still hold their old flags.
void Access::RefreshActivation(SceneObject& o) {
    bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
    bool active = o.activeSelf_ && parentActive && o.scene_ != nullptr;
    o.activeInHierarchy_ = active;
    // Tasks stop before OnDisable is called, so none is still owned when that hook runs.
    if (!active) {
        for (const auto& c : o.components_) StopOwnedTasks(*c);
    }
    // Indexes, not iterators: hooks may add components or children.
    for (size_t i = 0; i < o.components_.size(); ++i) RefreshComponent(*o.components_[i]);
    // A hook may move children away (SetParent, DontDestroyOnLoad); walk a snapshot and skip
    // those that left, so none of the others is missed.
    const auto& list = o.ChildList();
    if (list.empty())
        return;
    std::vector<SceneObject*> children;
    children.reserve(list.size());
    for (const auto& child : list) children.push_back(child.get());
    // A child moved elsewhere by a hook was refreshed by that move, under its new parent.
    for (SceneObject* child : children)
        if (child->parent_ == &o)
            RefreshActivation(*child);
}

void Access::ForgetLookups(const SceneObject& o) {
    o.ForgetLookups();
}

// Sets flags, drops lookups and stops tasks, but calls no hooks and frees nothing. From here on
// lookups skip the subtree, although it stays linked until teardown.
void Access::MarkTreeDestroyed(SceneObject& o) {
    o.MarkDestroyed();
    o.ForgetLookups();
    for (const auto& c : o.components_) {
        c->MarkDestroyed();
        StopOwnedTasks(*c);
    }
    for (const auto& child : o.ChildList()) MarkTreeDestroyed(*child);
}

// --- Access: destruction --------------------------------------------------------------------

namespace {
void ForgetPending(Object* o) {
    // Entries are set to null instead of erased, because ProcessPendingDestroys may be walking the
    // same list by index. A pointer left behind would dangle once the object is freed.
    for (Object*& p : State().pendingDestroy)
        if (p == o)
            p = nullptr;
}

// OnDisable then OnDestroy of every component of the tree, each at most once.
void RunTeardownHooks(const std::vector<SceneObject*>& tree) {
    // The component list is copied before the first hook, so hooks that add components or move
    // children cannot upset the loop.
    std::vector<Component*> comps;
    for (SceneObject* o : tree)
        for (const auto& c : o->Components()) comps.push_back(c.get());
    for (Component* c : comps) Access::TearDownAndDelete(*c);
}
}  // namespace

void Access::TearDownAndDelete(Component& c) {
    // Hooks only; the caller frees the memory (the object owns its components).
    if (c.destroyHooksDone_)
        return;
    // Set before any hook runs, so a teardown reached again from inside a hook, or later through
    // the object, returns at once.
    c.destroyHooksDone_ = true;
    c.MarkDestroyed();
    c.owner_->ForgetLookups();
    StopOwnedTasks(c);
    if (c.enabledState_) {
        c.enabledState_ = false;
        CallHook(c, &Component::OnDisable, "OnDisable");
    }
    // A component that was never awakened, for example on an object that was never active, gets no
    // OnDestroy.
    if (c.awakened_)
        CallHook(c, &Component::OnDestroy, "OnDestroy");
}

// The order matters: mark, run hooks while the tree is still linked and in memory, clear queue
// entries, then detach and free. Hooks can therefore still reach their owner, parent and siblings.
void Access::TearDownAndDelete(SceneObject& o) {
    MarkTreeDestroyed(o);
    std::vector<SceneObject*> tree;
    CollectTree(o, tree);
    RunTeardownHooks(tree);
    // Hooks may have moved things; collect again what actually goes.
    tree.clear();
    CollectTree(o, tree);
    for (SceneObject* so : tree) {
        ForgetPending(so);
        for (const auto& c : so->components_) ForgetPending(c.get());
    }
    // Saved because the object is gone by the time the parent is notified.
    SceneObject* parent = o.parent_;
    std::unique_ptr<SceneObject> owned;
    if (parent) {
        owned = parent->ReleaseChild(o);
    } else if (o.scene_) {
        auto& roots = o.scene_->roots_;
        auto it =
            std::find_if(roots.begin(), roots.end(), [&o](const auto& p) { return p.get() == &o; });
        if (it != roots.end()) {
            owned = std::move(*it);
            roots.erase(it);
        }
    }
    // Frees the object with its children and components; the reference passed in is invalid from
    // here on.
    owned.reset();
    if (parent && !parent->IsDestroyed())
        Access::NotifyChildrenChanged(parent);
}

void Access::ProcessPendingDestroys() {
    auto& w = State();
    // Hooks may destroy more; the list grows while it is walked.
    for (size_t i = 0; i < w.pendingDestroy.size(); ++i) {
        // The pointer is copied out and the entry cleared first, since a hook that calls Destroy
        // may grow the vector and move its storage.
        Object* o = w.pendingDestroy[i];
        if (!o)
            continue;
        w.pendingDestroy[i] = nullptr;
        if (auto* so = dynamic_cast<SceneObject*>(o)) {
            TearDownAndDelete(*so);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            TearDownAndDelete(*c);
            SceneObject& owner = *c->owner_;
            // Looked up only after the hooks, which may have added components and shifted
            // positions. Erasing the entry frees the component.
            auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                                   [c](const auto& p) { return p.get() == c; });
            if (it != owner.components_.end())
                owner.components_.erase(it);
            owner.ForgetLookups();
        }
    }
    w.pendingDestroy.clear();
}

void Access::SetScene(SceneObject& o, Scene* scene) {
    o.scene_ = scene;
}

// Gives code outside the class's friends a way to hand over a copy. The scene must be given when
// there is no parent; scene_ of the copied objects is set separately through SetScene.
void Access::AdoptCopy(SceneObject* parent, Scene* scene, std::unique_ptr<SceneObject> owned) {
    if (parent) {
        parent->AdoptChild(std::move(owned));
    } else {
        scene->roots_.push_back(std::move(owned));
    }
}

// Does nothing for an object that has a parent, has no scene or is already in the target. The
// final refresh is needed because hooks held back by a scene under construction may be allowed in
// the new one.
void Access::MoveRootToScene(SceneObject& root, Scene& scene) {
    if (root.scene_ == &scene)
        return;
    if (root.parent_)
        return;
    auto* from = root.scene_ ? &root.scene_->roots_ : nullptr;
    if (!from)
        return;
    auto it = std::find_if(from->begin(), from->end(),
                           [&root](const auto& p) { return p.get() == &root; });
    if (it == from->end())
        return;
    auto owned = std::move(*it);
    from->erase(it);
    scene.roots_.push_back(std::move(owned));
    std::vector<SceneObject*> tree;
    CollectTree(root, tree);
    for (SceneObject* o : tree) o->scene_ = &scene;
    RefreshActivation(root);
}

}  // namespace Detail

// --- Free operations ------------------------------------------------------------------------

SceneObject& CreateObject(std::string name, SceneObject* parent) {
    // A parent without a scene is not used: the object then becomes a root of the active scene.
    if (parent && parent->GetScene())
        return parent->GetScene()->CreateObject(std::move(name), parent);
    return Scenes::Active().CreateObject(std::move(name), nullptr);
}

// Marking covers the whole subtree, so a later Destroy on a descendant returns early and just the
// top object is queued. Its memory stays valid until the queue is processed.
void Destroy(SceneObject* object) {
    if (!object || object->IsDestroyed())
        return;
    Access::MarkTreeDestroyed(*object);
    State().pendingDestroy.push_back(object);
}

void Destroy(Component* component) {
    if (!component || component->IsDestroyed())
        return;
    // Marked before lookups are dropped, so an answer computed afterwards already skips this
    // component.
    Access::MarkDestroyed(*component);
    Access::ForgetLookups(component->gameObject());
    Access::StopOwnedTasks(*component);
    State().pendingDestroy.push_back(component);
}

void DontDestroyOnLoad(SceneObject& object) {
    if (object.IsDestroyed())
        return;
    // Acts on the topmost ancestor, so calling it on a child takes the entire tree along.
    Access::MoveRootToScene(object.Root(), Scenes::Persistent());
}

// --- Instantiate ----------------------------------------------------------------------------

namespace Detail {
// Builds a detached copy: no scene, not active in the hierarchy and no hooks run. ctx records
// original and copy pairs along the way, and the caller must run FixUp when the tree is complete.
struct Cloner {
    CloneContext ctx;

    std::unique_ptr<SceneObject> Copy(const SceneObject& src) {
        std::unique_ptr<SceneObject> copy(new SceneObject(src.name_));
        ctx.Map(&src, copy.get());
        copy->tag_ = src.tag_;
        copy->layer_ = src.layer_;
        copy->activeSelf_ = src.activeSelf_;
        copy->transform_.localPosition = src.transform_.localPosition;
        copy->transform_.localRotation = src.transform_.localRotation;
        copy->transform_.localScale = src.transform_.localScale;
        for (const auto& c : src.components_) {
            // Destroyed components are left out, as are those whose Clone gives null; such a
            // component has no entry in the map.
            if (c->IsDestroyed())
                continue;
            std::unique_ptr<Component> cc = c->Clone();
            if (!cc)
                continue;
            cc->owner_ = copy.get();
            ctx.Map(c.get(), cc.get());
            Access::RegisterComponent(*cc);
            copy->components_.push_back(std::move(cc));
        }
        copy->ForgetLookups();
        for (const auto& child : src.ChildList()) {
            if (child->IsDestroyed())
                continue;
            // The recursion returns a finished subtree, and adopting in list order keeps the
            // sibling order.
            copy->AdoptChild(Copy(*child));
        }
        return copy;
    }
};
}  // namespace Detail

namespace {
// Copies `original` under `parent`; `wanted` (an object or component of the original tree)
// is translated into its copy through `wantedCopy`.
SceneObject& InstantiateImpl(const SceneObject& original, SceneObject* parent, const Object* wanted,
                             Object** wantedCopy) {
    Detail::Cloner cloner;
    std::unique_ptr<SceneObject> copy = cloner.Copy(original);
    // Runs after the whole tree is copied, because a component may refer to an object further down
    // that had no copy yet when the component was cloned.
    cloner.ctx.FixUp();
    if (wantedCopy)
        *wantedCopy = cloner.ctx.CopyOf(wanted);

    // The object stays at the same address when its owning pointer moves, so this reference
    // outlives the hand-over of copy.
    SceneObject& root = *copy;
    Scene* scene = parent && parent->GetScene() ? parent->GetScene() : &Scenes::Active();
    std::vector<SceneObject*> tree;
    CollectTree(root, tree);
    // Scene and parent are set before the refresh, which would otherwise find no scene and leave
    // the copy inactive.
    for (SceneObject* o : tree) Access::SetScene(*o, scene);
    Access::AdoptCopy(parent, scene, std::move(copy));
    if (parent && parent->IsDestroyed())
        Access::MarkTreeDestroyed(root);
    Access::RefreshActivation(root);
    Access::NotifyChildrenChanged(parent);
    return root;
}
}  // namespace

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent,
                         bool worldPositionStays) {
    // Read before copying, since hooks of the copy run inside Instantiate and could move the
    // original.
    Vector3 pos = original.transform().GetPosition();
    Quaternion rot = original.transform().GetRotation();
    Vector3 scale = original.transform().GetLossyScale();
    SceneObject& copy = Instantiate(original, parent);
    // Applied after Awake and OnEnable may have run, so those hooks still see the pose that comes
    // from the copied local values.
    if (worldPositionStays) {
        copy.transform().SetPosition(pos);
        copy.transform().SetRotation(rot);
        Transform* p = copy.transform().Parent();
        copy.transform().localScale = p ? SafeDivide(scale, p->GetLossyScale()) : scale;
    }
    return copy;
}

namespace Detail {
Component* InstantiateComponent(const Component& original, SceneObject* parent) {
    Object* copy = nullptr;
    // The original component is passed as the wanted object, and the map built while cloning
    // yields its counterpart in the new tree.
    InstantiateImpl(original.gameObject(), parent, &original, &copy);
    if (!copy)
        throw std::logic_error("Instantiate: the component cannot be copied (Clone gave none).");
    return static_cast<Component*>(copy);
}
}  // namespace Detail

}  // namespace Engine
