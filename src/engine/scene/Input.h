#pragma once
// Keyboard, text and pointer state of the current frame. The platform (SDL back end or the
// headless driver) queues raw events at any time (a window back end best from a
// World::InputPhase() listener); everything queued is applied in the next frame's input phase,
// so within one frame every reader sees the same state.
//
// Screen coordinates everywhere in the engine: pixels, origin at the LOWER LEFT of the screen,
// x to the right, y upwards (a window back end flips its top-left mouse y before queueing).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace Engine {

enum class Key : std::uint16_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod,
    KeypadDivide,
    KeypadMultiply,
    KeypadMinus,
    KeypadPlus,
    KeypadEnter,
    KeypadEquals,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Return,
    Space,
    Escape,
    Backspace,
    Delete,
    Tab,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Period,
    Comma,
    Plus,
    Minus,
    Asterisk,
    Slash,
    Equals,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Count  // not a key: the number of entries
};

// Name of a key for logs ("Return", "Keypad5", "F12").
const char* KeyName(Key key);

// One pointer: the mouse (id MOUSE_POINTER_ID) or one touch contact (id >= 0).
struct Pointer {
    int id = 0;
    Vector2 position;       // screen pixels, origin lower left
    Vector2 delta;          // movement since the previous frame
    Vector2 pressPosition;  // where the current or last press began
    bool pressed = false;   // held down now (after this frame's events)
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

inline constexpr int MOUSE_POINTER_ID = -1;

enum class PointerEventType { Down, Move, Up };

struct PointerEvent {
    int id = MOUSE_POINTER_ID;
    PointerEventType type = PointerEventType::Move;
    Vector2 position;
};

class Input {
public:
    // --- Reading (the current frame) ---
    static bool GetKeyDown(Key key);  // pressed during this frame
    static bool GetKeyUp(Key key);    // released during this frame
    static bool GetKey(Key key);      // held now, or pressed during this frame
    static bool AnyKeyDown();         // some key was pressed during this frame
    static bool AnyKey();
    // Text typed during this frame, UTF-8.
    static const std::string& InputString();

    // A key press that something has acted on in this frame: a reader that would act on the
    // same key as well (a general one, such as a keyboard navigation, reading late in the
    // frame) leaves it alone, so one press acts once. Cleared with the frame.
    static void UseKey(Key key);
    static bool IsKeyUsed(Key key);

    // Every known pointer, mouse first, then touches in order of first contact. A touch that
    // was released stays listed for the frame of its release only.
    static const std::vector<Pointer>& Pointers();
    // The pointer of that id, or null.
    static const Pointer* GetPointer(int id);
    static Vector2 MousePosition();

    // --- Feeding (the platform) ---
    static void QueueKey(Key key, bool down);
    static void QueueText(const std::string& utf8);
    static void QueuePointer(const PointerEvent& event);

    // --- Frame loop ---
    static void BeginFrame();  // applies the queued events; World calls it
    static void Reset();       // forgets all state and queued events
};

}  // namespace Engine
