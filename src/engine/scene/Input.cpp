/*
 * Input arrives as a queue of key, text and pointer events and is turned into one picture of the
 * keyboard and pointers for each frame. The Queue functions only append; BeginFrame clears what
 * belonged to the last frame and then replays the queue in order of arrival. The readers look at
 * the result and, apart from UseKey marking a key, change nothing. All of it lives in the single
 * state behind S(), which has no lock, so feeding, BeginFrame and reading belong on one thread.
 */
#include "engine/scene/Input.h"

#include <algorithm>
#include <bitset>
#include <variant>

namespace Engine {

namespace {
constexpr size_t KEY_COUNT = static_cast<size_t>(Key::Count);

struct KeyEvent {
    Key key;
    bool down;
};
struct TextEvent {
    std::string text;
};
using Queued = std::variant<KeyEvent, TextEvent, PointerEvent>;

// held and pointers carry over from frame to frame; down, up, used and text are emptied at the
// start of each BeginFrame.
struct InputState {
    std::bitset<KEY_COUNT> held, down, up, used;
    std::string text;
    std::vector<Pointer> pointers;
    // One queue for all three kinds of event keeps their relative order when they are replayed.
    std::vector<Queued> queue;
};

InputState& S() {
    static InputState s;
    return s;
}

// The bitsets do not check their subscript, so a value outside the enum is folded onto slot 0, the
// slot of Key::None, instead of reaching past the end.
size_t Index(Key k) {
    size_t i = static_cast<size_t>(k);
    return i < KEY_COUNT ? i : 0;
}

// Finds the pointer by id or adds it. The position matters only for a new entry, which starts with
// its press position there too; a known one is returned as it is. The reference holds only until
// the next insertion, which may move the vector's contents.
Pointer& PointerFor(int id, Vector2 position) {
    auto& ps = S().pointers;
    for (auto& p : ps)
        if (p.id == id)
            return p;
    Pointer p;
    p.id = id;
    p.position = position;
    p.pressPosition = position;
    // The mouse is listed first, touches in order of first contact.
    if (id == MOUSE_POINTER_ID) {
        ps.insert(ps.begin(), p);
        return ps.front();
    }
    ps.push_back(p);
    return ps.back();
}
}  // namespace

// Slot 0 stands for no key, so the readers turn Key::None away before they look at the bits.
bool Input::GetKeyDown(Key key) {
    return key != Key::None && S().down[Index(key)];
}
bool Input::GetKeyUp(Key key) {
    return key != Key::None && S().up[Index(key)];
}
// The down bit counts as well, so that a tap shorter than a frame is not lost: press and release
// in one batch leave held false but down and up both true, and GetKey still answers true once.
bool Input::GetKey(Key key) {
    return key != Key::None && (S().held[Index(key)] || S().down[Index(key)]);
}
bool Input::AnyKeyDown() {
    return S().down.any();
}
bool Input::AnyKey() {
    return S().held.any() || S().down.any();
}
const std::string& Input::InputString() {
    return S().text;
}
// Marking a key leaves down and held as they are. It works only for readers that ask IsKeyUsed
// themselves.
void Input::UseKey(Key key) {
    if (key != Key::None)
        S().used[Index(key)] = true;
}
bool Input::IsKeyUsed(Key key) {
    return key != Key::None && S().used[Index(key)];
}

// The reference shows the live list, which BeginFrame and Reset change; copy it to keep a frame's
// pointers for longer.
const std::vector<Pointer>& Input::Pointers() {
    return S().pointers;
}

// The result points into the vector, so it must not be kept past the next BeginFrame or Reset.
// Keep the id and ask again.
const Pointer* Input::GetPointer(int id) {
    for (const auto& p : S().pointers)
        if (p.id == id)
            return &p;
    return nullptr;
}

// The mouse has no entry until its first event arrives, and none after Reset; until then the
// answer is a default Vector2.
Vector2 Input::MousePosition() {
    const Pointer* p = GetPointer(MOUSE_POINTER_ID);
    return p ? p->position : Vector2{};
}

// None and Count are not keys. Both would land on slot 0, and AnyKeyDown would then report a press
// that no key query can name.
void Input::QueueKey(Key key, bool down) {
    if (key == Key::None || key == Key::Count)
        return;
    S().queue.push_back(KeyEvent{key, down});
}
void Input::QueueText(const std::string& utf8) {
    S().queue.push_back(TextEvent{utf8});
}
void Input::QueuePointer(const PointerEvent& event) {
    S().queue.push_back(event);
}

// The order of the steps matters: last frame's flags decide which touches go, the old positions
// are noted before any event moves a pointer, and the deltas come last, from the final positions.
void Input::BeginFrame() {
    InputState& s = S();
    s.down.reset();
    s.up.reset();
    s.used.reset();
    s.text.clear();
    // Touches released last frame are gone; the mouse stays (it still hovers somewhere).
    std::erase_if(s.pointers, [](const Pointer& p) {
        // releasedThisFrame still holds last frame's value here, so this must run before the loop
        // below clears it. A touch that was released and pressed again within that frame has
        // pressed set and stays.
        return p.id != MOUSE_POINTER_ID && !p.pressed && p.releasedThisFrame;
    });
    // Where each pointer stood at the end of the last frame, by id, since the replay may insert
    // pointers and shift the list.
    std::vector<std::pair<int, Vector2>> before;
    for (auto& p : s.pointers) {
        p.pressedThisFrame = false;
        p.releasedThisFrame = false;
        before.emplace_back(p.id, p.position);
    }

    // The batch is taken out before the replay, and the clear gives the moved-from vector a
    // definite empty state for new events.
    auto queue = std::move(s.queue);
    s.queue.clear();
    for (auto& q : queue) {
        if (auto* k = std::get_if<KeyEvent>(&q)) {
            size_t i = Index(k->key);
            if (k->down) {
                // A repeated down for a key already held, as auto-repeat sends, is not a new
                // press. Up followed by down in one batch for a held key sets both bits and leaves
                // it held.
                if (!s.held[i])
                    s.down[i] = true;
                s.held[i] = true;
            } else {
                // A release counts only for a key known to be held, so one that arrives after
                // Reset reports nothing.
                if (s.held[i])
                    s.up[i] = true;
                s.held[i] = false;
            }
        } else if (auto* t = std::get_if<TextEvent>(&q)) {
            s.text += t->text;
        } else if (auto* e = std::get_if<PointerEvent>(&q)) {
            Pointer& p = PointerFor(e->id, e->position);
            // Set for every type of event, so a press or release also moves the pointer to where
            // it happened.
            p.position = e->position;
            switch (e->type) {
                case PointerEventType::Down:
                    // A second Down without an Up between keeps the first press position, so a
                    // drag is still measured from its start.
                    if (!p.pressed) {
                        p.pressed = true;
                        p.pressedThisFrame = true;
                        p.pressPosition = e->position;
                    }
                    break;
                case PointerEventType::Up:
                    if (p.pressed) {
                        p.pressed = false;
                        p.releasedThisFrame = true;
                    }
                    break;
                case PointerEventType::Move:
                    break;
            }
        }
    }
    for (auto& p : s.pointers) {
        // The delta is the net movement of the frame, not the last step: from (10, 10) by way of
        // (14, 10) to (20, 12) gives (10, 2). A pointer that first appeared in this frame has no
        // earlier position and keeps zero.
        p.delta = {};
        for (auto& [id, pos] : before)
            if (id == p.id)
                p.delta = p.position - pos;
    }
}

// Held keys are dropped without an up being reported, and events still in the queue are never
// applied.
void Input::Reset() {
    InputState& s = S();
    s.held.reset();
    s.down.reset();
    s.up.reset();
    s.used.reset();
    s.text.clear();
    s.pointers.clear();
    s.queue.clear();
}

const char* KeyName(Key key) {
    // Indexed by the value of the key, so the names must stand in the order of the enum. The
    // assertion below compares only the number of entries; two names swapped would still compile.
    static const char* const names[] = {"None",
                                        "A",
                                        "B",
                                        "C",
                                        "D",
                                        "E",
                                        "F",
                                        "G",
                                        "H",
                                        "I",
                                        "J",
                                        "K",
                                        "L",
                                        "M",
                                        "N",
                                        "O",
                                        "P",
                                        "Q",
                                        "R",
                                        "S",
                                        "T",
                                        "U",
                                        "V",
                                        "W",
                                        "X",
                                        "Y",
                                        "Z",
                                        "Alpha0",
                                        "Alpha1",
                                        "Alpha2",
                                        "Alpha3",
                                        "Alpha4",
                                        "Alpha5",
                                        "Alpha6",
                                        "Alpha7",
                                        "Alpha8",
                                        "Alpha9",
                                        "Keypad0",
                                        "Keypad1",
                                        "Keypad2",
                                        "Keypad3",
                                        "Keypad4",
                                        "Keypad5",
                                        "Keypad6",
                                        "Keypad7",
                                        "Keypad8",
                                        "Keypad9",
                                        "KeypadPeriod",
                                        "KeypadDivide",
                                        "KeypadMultiply",
                                        "KeypadMinus",
                                        "KeypadPlus",
                                        "KeypadEnter",
                                        "KeypadEquals",
                                        "UpArrow",
                                        "DownArrow",
                                        "LeftArrow",
                                        "RightArrow",
                                        "Return",
                                        "Space",
                                        "Escape",
                                        "Backspace",
                                        "Delete",
                                        "Tab",
                                        "F1",
                                        "F2",
                                        "F3",
                                        "F4",
                                        "F5",
                                        "F6",
                                        "F7",
                                        "F8",
                                        "F9",
                                        "F10",
                                        "F11",
                                        "F12",
                                        "Period",
                                        "Comma",
                                        "Plus",
                                        "Minus",
                                        "Asterisk",
                                        "Slash",
                                        "Equals",
                                        "LeftShift",
                                        "RightShift",
                                        "LeftControl",
                                        "RightControl",
                                        "LeftAlt",
                                        "RightAlt"};
    static_assert(sizeof(names) / sizeof(names[0]) == KEY_COUNT, "a name for every key");
    size_t i = static_cast<size_t>(key);
    // Key::Count and anything above it have no entry in the table.
    return i < KEY_COUNT ? names[i] : "Unknown";
}

}  // namespace Engine
