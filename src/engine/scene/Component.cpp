/*
 * Ties a component to its owner object and to the world's shared lists. Enabling goes through
 * Detail::Access, which also stops the owned tasks, and the destructor removes the component's
 * traces from WorldState.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/WorldState.h"

namespace Engine {

Component::~Component() {
    auto& w = Detail::State();
    // The slot is nulled, not erased, so the indices held by other components stay valid until the
    // list is compacted.
    if (slot_ >= 0 && slot_ < static_cast<int>(w.components.size()) &&
        w.components[slot_] == this) {
        w.components[slot_] = nullptr;
        w.componentsNeedCompaction = true;
    }
    // Entries are nulled so that no dangling pointer remains in the queue.
    for (Object*& p : w.pendingDestroy)
        if (p == this)
            p = nullptr;
    Detail::Access::StopOwnedTasks(*this);
}

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::Name() const {
    return owner_->Name();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value)
        return;
    enabled_ = value;
    // Without an owner only the flag is stored.
    if (owner_)
        Detail::Access::RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return owner_ && enabledState_ && !IsDestroyed() && owner_->ActiveInHierarchy();
}

void Component::StopAllTasks() {
    Detail::Access::StopOwnedTasks(*this);
}

}  // namespace Engine
