#pragma once
// The frame clock. Game time is scaled by TimeScale(); real time is not. In the headless loop
// real time advances by the same fixed step as everything else (never the wall clock), so a
// test of "wait 6000 ms" is exact and instant.
#include <cstdint>

namespace Engine::Time {

std::int64_t FrameCount();      // frames begun so far (1 during the first frame)
float DeltaTime();              // scaled seconds of this frame
float UnscaledDeltaTime();      // real seconds of this frame
double GameTime();              // scaled seconds since start (sum of DeltaTime)
double UnscaledTime();          // real seconds since start (sum of UnscaledDeltaTime)
double RealtimeSinceStartup();  // real seconds since start; same clock as UnscaledTime
float TimeScale();
void SetTimeScale(float scale);  // negative values count as 0
// While held, waits on real milliseconds do not run down: each frame moves their deadlines on
// by the frame's real time. With a time scale of 0 this stands the game still (a pause) while
// the frame loop, input and unscaled animations go on.
void HoldRealTimers(bool held);
bool RealTimersHeld();

}  // namespace Engine::Time
