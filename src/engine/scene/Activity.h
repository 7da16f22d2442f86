#pragma once
// What the world has planned, read between frames by a frame loop that would rather sleep
// than spin while nothing moves. Get it with World::Activity().
#include <optional>

namespace Engine {

struct WorldActivity {
    // The very next frame has work: a task waits for the next frame, the end of a frame or a
    // condition (checked once per frame), a scene load or unload was requested, destroyed
    // objects wait for the end of a frame to be torn down, or something asked for the next
    // frame (World::RequestNextFrame).
    bool needsNextFrame = false;
    // Real seconds until the earliest waiting timer is due (0 when it is already due): real
    // milliseconds as they are, game seconds divided by the time scale. While game time
    // stands still (scale 0) its timers never come due and are left out. Empty when no task
    // waits on a timer.
    std::optional<double> nextTimerIn;
};

}  // namespace Engine
