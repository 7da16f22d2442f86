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
    // A step after a rest asks for the very next frame only: half a frame interval tells the
    // frame that made the step (0 s ago) from the one after it.
    return activity.needsEveryFrame || busyRenderer || now - lastInput_ < LIVELY_AFTER_INPUT ||
           now - lastChange_ < LIVELY_AFTER_CHANGE || now - lastStep_ < frameInterval_ * 0.5;
}

double FramePacer::WaitAfterFrame(double now, const EngineActivity& activity,
                                  bool busyRenderer) const {
    if (IsLively(now, activity, busyRenderer))
        return frameInterval_;
    if (!activity.nextTimerIn)
        return FOREVER;
    // Wake for the timer's frame, not a whole frame after it.
    return std::max(*activity.nextTimerIn, frameInterval_);
}

double FramePacer::MaxDeltaAfter(double plannedWait) {
    if (!(plannedWait < FOREVER))
        return MAX_DELTA;
    // Up to the timer and a frame more for lateness: the timer is due in the frame that wakes.
    return std::max(double(MAX_DELTA), plannedWait + FRAME_INTERVAL);
}

}  // namespace Engine
