/*
 * Reports, without changing the world, whether the next frame has work and how many real seconds
 * remain until the earliest timer. Both answers come from the shared WorldState: RequestNextFrame
 * sets a flag in it, and Activity combines that flag with the task lists and pending queues.
 */
#include <algorithm>

#include "engine/scene/World.h"
#include "engine/scene/WorldState.h"

namespace Engine {

namespace {
// An entry whose root is null or no longer running does not count, so finished tasks left in a
// list cannot keep the loop awake.
bool Waiting(const Detail::TimedEntry& e) {
    return e.root && e.root->status == Detail::TaskState::Status::Running;
}

bool AnyWaiting(const std::vector<Detail::TimedEntry>& list) {
    return std::any_of(list.begin(), list.end(), Waiting);
}
}  // namespace

void World::RequestNextFrame() {
    Detail::State().frameRequested = true;
}

WorldActivity World::Activity() {
    const Detail::WorldState& w = Detail::State();
    WorldActivity a;
    // pendingDestroy is searched for a non-null entry because ~Component nulls its entries in
    // place, so a list that isn't empty may hold no work.
    a.needsNextFrame = w.frameRequested || AnyWaiting(w.nextFrame) || AnyWaiting(w.endOfFrame) ||
                       AnyWaiting(w.until) || !w.pendingLoads.empty() ||
                       !w.pendingUnloads.empty() ||
                       std::any_of(w.pendingDestroy.begin(), w.pendingDestroy.end(),
                                   [](const Object* o) { return o != nullptr; });
    auto earliest = [&a](double in) {
        in = std::max(0.0, in);
        if (!a.nextTimerIn || in < *a.nextTimerIn)
            a.nextTimerIn = in;
    };
    for (const auto& e : w.realTimed)
        if (Waiting(e) && !w.realTimersHeld)
            earliest(e.at - w.realTime);
    const double scale = w.timeScale;
    // Guards the division below. At scale 0.5, a timer due at game time 12 when it is now 10 is 4
    // real seconds away.
    if (scale > 0.0) {
        for (const auto& e : w.gameTimed)
            if (Waiting(e))
                earliest((e.at - w.gameTime) / scale);
    }
    return a;
}

}  // namespace Engine
