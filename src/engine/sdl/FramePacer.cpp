#include "engine/sdl/FramePacer.h"

#include <algorithm>

#include "engine/scene/Time.h"
#include "engine/scene/WorldState.h"

namespace Engine {

EngineActivity EngineActivity::Query() {
    // The scheduler's queues are the engine's own record of what waits for which frame; the
    // window loop is the engine's too, so it reads them directly rather than guessing.
    const Detail::WorldState& w = Detail::State();
    EngineActivity a;
    a.needsEveryFrame = !w.nextFrame.empty() || !w.endOfFrame.empty() || !w.until.empty() ||
                        !w.pendingLoads.empty() || !w.pendingUnloads.empty() ||
                        !w.pendingDestroy.empty();
    auto earliest = [&](double in) {
        if (!a.nextTimerIn || in < *a.nextTimerIn)
            a.nextTimerIn = std::max(0.0, in);
    };
    for (const auto& e : w.realTimed) earliest(e.at - w.realTime);
    const double scale = Time::TimeScale();
    if (scale > 0.0) {
        for (const auto& e : w.gameTimed) earliest((e.at - w.gameTime) / scale);
    }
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
