/*
 * Gives access to the frame clock kept in the shared State(); the getters read the current values
 * and nothing here advances time.
 */
#include "engine/scene/Time.h"

#include "engine/scene/WorldState.h"

namespace Engine::Time {

std::int64_t FrameCount() {
    return Detail::State().frameCount;
}
float DeltaTime() {
    return Detail::State().deltaTime;
}
float UnscaledDeltaTime() {
    return Detail::State().unscaledDeltaTime;
}
double GameTime() {
    return Detail::State().gameTime;
}
double UnscaledTime() {
    return Detail::State().realTime;
}
double RealtimeSinceStartup() {
    return Detail::State().realTime;
}
float TimeScale() {
    return Detail::State().timeScale;
}
void SetTimeScale(float scale) {
    // The greater-than test also turns NaN into 0, just as it does -2.
    Detail::State().timeScale = scale > 0.0f ? scale : 0.0f;
}
void HoldRealTimers(bool held) {
    Detail::State().realTimersHeld = held;
}
bool RealTimersHeld() {
    return Detail::State().realTimersHeld;
}

}  // namespace Engine::Time
