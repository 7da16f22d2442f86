#pragma once
// Decides how long the window loop may sleep before the next frame.
//
// A game that shows a still picture should cost next to nothing, yet everything that runs
// over frames must still get its frames. So the loop runs at display rate while
//  - some task waits for the next frame, the end of a frame or a condition, a scene load or
//    unload is pending, or objects wait to be destroyed (the engine needs every frame);
//  - the picture changed in the last frames (an animation driven from Update, a tween);
//  - input arrived a moment ago (a click starts things a frame later);
//  - the renderer still has pictures to prepare;
// and otherwise it sleeps until the next timer of a task (game or real seconds) or input, and
// with neither for as long as it takes: a screen at rest runs no frame at all. Whatever moves
// on from Update without a task asks for its frames (World::RequestNextFrame).
//
// A frame after a sleep is handed the time slept when the sleep was planned up to a timer
// (the timer then comes due in that frame), and at most MAX_DELTA otherwise.
//
// The pacer is a pure calculation over the times it is given, so it is tested without
// sleeping.
#include <limits>
#include <optional>

namespace Engine {

// What the frame loop knows about the engine's plans.
struct EngineActivity {
    bool needsEveryFrame = false;
    // Real seconds until the earliest timed task resumes, if any task waits on a timer.
    std::optional<double> nextTimerIn;

    // Read from the world (World::Activity).
    static EngineActivity Query();
    // Something outside the world (a renderer's owed picture) wants a frame in `seconds`.
    void WakeIn(double seconds) {
        if (!nextTimerIn || seconds < *nextTimerIn)
            nextTimerIn = seconds;
    }
};

class FramePacer {
public:
    static constexpr double FRAME_INTERVAL = 1.0 / 60.0;
    // The wait with nothing to wake for but input.
    static constexpr double FOREVER = std::numeric_limits<double>::infinity();
    // How long after the last input or change of the picture the loop keeps display rate.
    static constexpr double LIVELY_AFTER_INPUT = 1.0;
    static constexpr double LIVELY_AFTER_CHANGE = 0.5;
    // Longest frame time handed to the world: after a long sleep the game does not jump.
    static constexpr float MAX_DELTA = 0.25f;

    explicit FramePacer(double frameInterval = FRAME_INTERVAL) : frameInterval_(frameInterval) {}

    void NoteInput(double now) { lastInput_ = now; }
    // `afterRest`: the frame that changed the picture came after the screen had come to rest
    // (a sleep up to a timer), with no input since. Such a change is mostly one step (a
    // clock's hand jumps, a timed message shows): the loop runs one more frame to see whether
    // anything goes on moving, and goes on only while the picture changes frame after frame
    // (or something asks for frames), without the LIVELY_AFTER_CHANGE tail. A clock ticking
    // once a second so costs two frames a second instead of half a second of frames.
    void NoteScreenChanged(double now, bool afterRest = false) {
        if (afterRest)
            lastStep_ = now;
        else
            lastChange_ = now;
    }

    // After a frame that ended at `now`: seconds to wait for input before the next frame
    // (FOREVER: until input). `busyRenderer` is true while the renderer prepares pictures
    // over several frames.
    double WaitAfterFrame(double now, const EngineActivity& activity, bool busyRenderer) const;
    // The longest frame time to hand the world after a wait planned as `plannedWait` seconds.
    static double MaxDeltaAfter(double plannedWait);
    // True when the last WaitAfterFrame answer would have been display rate.
    bool IsLively(double now, const EngineActivity& activity, bool busyRenderer) const;

    double FrameInterval() const { return frameInterval_; }

private:
    double frameInterval_;
    double lastInput_ = -1e9;
    double lastChange_ = -1e9;
    double lastStep_ = -1e9;
};

}  // namespace Engine
