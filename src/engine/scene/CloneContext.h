#pragma once
// Internal: while Instantiate copies a tree, every Ref made or assigned by the copy registers
// here, so the Refs pointing into the original can be re-aimed at the copies afterwards.
#include <unordered_map>
#include <unordered_set>

#include "engine/scene/Object.h"

namespace Engine::Detail {

class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Active();

    void Map(const Object* original, Object* copy) { map_[original] = copy; }
    Object* CopyOf(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    // Re-aims the registered Refs; ends registration.
    void FixUp();
    void Register(RefBase* r) { refs_.insert(r); }
    void Unregister(RefBase* r) { refs_.erase(r); }

private:
    std::unordered_map<const Object*, Object*> map_;
    std::unordered_set<RefBase*> refs_;
    CloneContext* outer_;
};

}  // namespace Engine::Detail
