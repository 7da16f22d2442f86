#pragma once
// The frame loop that runs every scene, and the one place all engine state hangs from.
//
// One Tick(dt), in this order:
//   1. clock: frame count + 1, delta times from dt (game time scaled by Time::TimeScale())
//   2. input phase: InputPhase() listeners (a platform polls its events and queues them),
//      then Input::BeginFrame() applies everything queued, so this frame sees it
//   3. load phase: pending scene loads and unloads (see Scene.h)
//   4. Start of every component enabled since its last chance, then Update of every started,
//      enabled component on an active object, in the order the components were created
//   5. resumes: tasks waiting for the next frame, game seconds, real milliseconds, WaitUntil
//   6. LateUpdate, same order as Update
//   7. RenderPhase() listeners (a window back end draws here)
//   8. end of frame: tasks waiting for EndOfFrame
//   9. deferred destroys: OnDisable, OnDestroy, then the memory goes
// Everything runs on the calling thread; nothing here is thread-safe.
#include "engine/core/Event.h"
#include "engine/scene/Activity.h"

namespace Engine {

class World {
public:
    // Runs one frame of `deltaSeconds` real time (must be >= 0).
    static void Tick(float deltaSeconds);
    // True while Tick runs.
    static bool InFrame();

    // Listeners run every frame; see the order above.
    static Event<>& InputPhase();
    static Event<>& RenderPhase();

    // Tears everything down for a fresh start (tests): every scene including the persistent
    // one is destroyed (OnDisable/OnDestroy run), tasks stop, scene builders, bus subscribers,
    // phase listeners, input, time, screen and audio go back to their initial state.
    static void Reset();

    // What the next frames hold (see Activity.h); meant for between frames. Tasks that have
    // ended (stopped with their owner, say) no longer count, though their waits are only
    // dropped when the next frame comes to them.
    static WorldActivity Activity();

    // Something that moves on from Update rather than from a task (an animation stepped by
    // the frame time) asks for the next frame; a frame loop at rest would otherwise sleep
    // until input or a timer. The request is for one frame: ask again in every frame that
    // should be followed by another.
    static void RequestNextFrame();

    // Live (not destroyed) components, for diagnostics and tests.
    static int ComponentCount();
    static int ObjectCount();
};

}  // namespace Engine
