#include "engine/sdl/FramePacer.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace Engine {

EngineActivity EngineActivity::Query() {
    const WorldActivity world = World::Activity();
    EngineActivity a;
    a.needsEveryFrame = world.needsNextFrame;
    a.nextTimerIn = world.nextTimerIn;
    return a;
}

bool FramePacer::IsLively(double now, const EngineActivity& activity, bool busyRenderer) const {
    return activity.needsEveryFrame || busyRenderer || now - lastInput_ < LIVELY_AFTER_INPUT ||
           now - lastChange_ < LIVELY_AFTER_CHANGE;
}

double FramePacer::WaitAfterFrame(double now, const EngineActivity& activity,
                                  bool busyRenderer) const {
    if (IsLively(now, activity, busyRenderer))
        return frameInterval_;
    double wait = IDLE_INTERVAL;
    if (activity.nextTimerIn) {
        // Wake for the timer's frame, not a whole frame after it.
        wait = std::min(wait, std::max(*activity.nextTimerIn, 0.0));
    }
    return std::max(wait, frameInterval_);
}

}  // namespace Engine
