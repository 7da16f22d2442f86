/*
 * Drives World::Tick by hand at a fixed step and feeds it queued input. Input calls only queue
 * events; a later Advance call makes the world see them, and Click and Drag do both. World,
 * scenes, screen and input are shared by the whole process, so creating or destroying one driver
 * also resets the world under any other.
 */
#include "engine/scene/HeadlessDriver.h"

#include <cmath>

#include "engine/scene/Device.h"
#include "engine/scene/World.h"

namespace Engine {

HeadlessDriver::HeadlessDriver(float step, int screenWidth, int screenHeight)
    : step_(step > 0.0f ? step : DEFAULT_STEP) {
    World::Reset();
    Screen::SetSize(screenWidth, screenHeight);
}

HeadlessDriver::~HeadlessDriver() {
    World::Reset();
}

void HeadlessDriver::RegisterScene(const std::string& name, SceneBuilder builder) {
    Scenes::Register(name, std::move(builder));
}

SceneLoadOperation HeadlessDriver::LoadScene(const std::string& name, LoadSceneMode mode) {
    return Scenes::Load(name, mode);
}

bool HeadlessDriver::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    SceneLoadOperation op = Scenes::Load(name, mode);
    // Loading is only a request until frames run, so up to 10 are ticked. Whether the wait ran out
    // is not looked at; the operation's own Succeeded() decides the result.
    AdvanceUntil([&] { return op.IsDone(); }, 10);
    return op.Succeeded();
}

void HeadlessDriver::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) World::Tick(step_);
}

// At the default step, 0.5 seconds runs 30 frames, and 0.51 seconds, which is 30.6 steps, runs 31.
// The small amount subtracted keeps a quotient a hair above 30 from becoming 31.
int HeadlessDriver::AdvanceSeconds(double seconds) {
    if (seconds <= 0.0)
        return 0;
    // Round up to whole steps, forgiving the float error of the step itself.
    int frames = static_cast<int>(std::ceil(seconds / step_ - 1e-4));
    AdvanceFrames(frames);
    return frames;
}

bool HeadlessDriver::AdvanceUntil(const std::function<bool()>& condition, int maxFrames) {
    // A condition that already holds costs no frame. With maxFrames 0 this is the only check.
    if (condition())
        return true;
    for (int i = 0; i < maxFrames; ++i) {
        World::Tick(step_);
        if (condition())
            return true;
    }
    return false;
}

void HeadlessDriver::PressKey(Key key) {
    // Both events are queued with no tick between them, so the same frame receives the press and
    // the release.
    Input::QueueKey(key, true);
    Input::QueueKey(key, false);
}
void HeadlessDriver::KeyDown(Key key) {
    Input::QueueKey(key, true);
}
void HeadlessDriver::KeyUp(Key key) {
    Input::QueueKey(key, false);
}
void HeadlessDriver::TypeText(const std::string& utf8) {
    Input::QueueText(utf8);
}

void HeadlessDriver::PointerDown(Vector2 screen, int id) {
    Input::QueuePointer({id, PointerEventType::Down, screen});
}
void HeadlessDriver::PointerMove(Vector2 screen, int id) {
    Input::QueuePointer({id, PointerEventType::Move, screen});
}
void HeadlessDriver::PointerUp(Vector2 screen, int id) {
    Input::QueuePointer({id, PointerEventType::Up, screen});
}

void HeadlessDriver::Click(Vector2 screen, int id) {
    PointerDown(screen, id);
    // The tick between the two events puts press and release in separate frames.
    AdvanceFrame();
    PointerUp(screen, id);
    AdvanceFrame();
}

void HeadlessDriver::Drag(Vector2 from, Vector2 to, int steps, int id) {
    // At least one move is needed, since steps is the divisor below.
    if (steps < 1)
        steps = 1;
    PointerDown(from, id);
    AdvanceFrame();
    // Starting at 1 avoids repeating the start point, which the press already covered. Four steps
    // from x = 0 to x = 100 move to 25, 50, 75 and 100, so the pointer reaches the end before the
    // release.
    for (int i = 1; i <= steps; ++i) {
        PointerMove(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / steps), id);
        AdvanceFrame();
    }
    PointerUp(to, id);
    AdvanceFrame();
}

Event<>& HeadlessDriver::InputPhase() {
    return World::InputPhase();
}

}  // namespace Engine
