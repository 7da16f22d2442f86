#pragma once
// Runs the frame loop without a window at a fixed time step, for tests. Construction and
// destruction reset the whole world, so every test starts from nothing.
//
// Injected input is queued and seen by the NEXT frame advanced. Pointer positions are screen
// pixels with the origin at the lower left.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Input.h"
#include "engine/scene/Scene.h"

namespace Engine {

class HeadlessDriver {
public:
    static constexpr float DEFAULT_STEP = 1.0f / 60.0f;

    explicit HeadlessDriver(float step = DEFAULT_STEP, int screenWidth = 1920,
                            int screenHeight = 1080);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    float Step() const { return step_; }

    void RegisterScene(const std::string& name, SceneBuilder builder);
    SceneLoadOperation LoadScene(const std::string& name,
                                 LoadSceneMode mode = LoadSceneMode::Single);
    // Requests the load and advances frames until it is done; true when it succeeded.
    bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    void AdvanceFrame() { AdvanceFrames(1); }
    void AdvanceFrames(int frames);
    // Whole frames covering at least `seconds` of real time; returns how many ran.
    int AdvanceSeconds(double seconds);
    // Advances until the condition holds after a frame (checked before the first frame too);
    // false if it did not within maxFrames.
    bool AdvanceUntil(const std::function<bool()>& condition, int maxFrames = 100000);

    // --- Keyboard ---
    void PressKey(Key key);  // down and up within the next frame: GetKeyDown is true there
    void KeyDown(Key key);
    void KeyUp(Key key);
    void TypeText(const std::string& utf8);

    // --- Pointer (queued for the next frame) ---
    void PointerDown(Vector2 screen, int id = MOUSE_POINTER_ID);
    void PointerMove(Vector2 screen, int id = MOUSE_POINTER_ID);
    void PointerUp(Vector2 screen, int id = MOUSE_POINTER_ID);
    // Down in one frame, up in the next (advances two frames).
    void Click(Vector2 screen, int id = MOUSE_POINTER_ID);
    // Down at `from`, `steps` moves spread evenly to `to`, up at `to`; one frame each
    // (advances steps + 2 frames).
    void Drag(Vector2 from, Vector2 to, int steps = 10, int id = MOUSE_POINTER_ID);

    // Listeners run at the start of every frame's input phase; what they queue is applied
    // and seen in that same frame.
    Event<>& InputPhase();

private:
    float step_;
};

}  // namespace Engine
