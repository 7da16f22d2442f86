/*
 * Turns SDL key, text, mouse and touch events into entries of the engine's input queue. The window
 * loop hands each event to Translate, which looks keys up through KeyFromSdl and turns positions
 * into renderer pixels with y pointing up. Those positions rest on the sizes last given to
 * SetGeometry, so it has to run before the first pointer event and again after a resize. Touch ids
 * last from a finger's first event to its release.
 */
#include "engine/sdl/SdlInput.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Engine {

Key KeyFromSdl(SDL_Keycode key) {
    // The four runs below need the engine's keys to be consecutive and in SDL's order: SDLK_c is 2
    // past SDLK_a, so it becomes Key::A + 2.
    if (key >= SDLK_a && key <= SDLK_z)
        return Key(int(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return Key(int(Key::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return Key(int(Key::F1) + (key - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it can't join this run and has a row in the table.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return Key(int(Key::Keypad1) + (key - SDLK_KP_1));
    // The size must match the rows: too many don't compile, too few leave zeroed pairs that
    // SDLK_UNKNOWN (0) would match.
    static const std::array<std::pair<SDL_Keycode, Key>, 33> table{{
        {SDLK_KP_0, Key::Keypad0},
        {SDLK_KP_PERIOD, Key::KeypadPeriod},
        {SDLK_KP_DIVIDE, Key::KeypadDivide},
        {SDLK_KP_MULTIPLY, Key::KeypadMultiply},
        {SDLK_KP_MINUS, Key::KeypadMinus},
        {SDLK_KP_PLUS, Key::KeypadPlus},
        {SDLK_KP_ENTER, Key::KeypadEnter},
        {SDLK_KP_EQUALS, Key::KeypadEquals},
        {SDLK_UP, Key::UpArrow},
        {SDLK_DOWN, Key::DownArrow},
        {SDLK_LEFT, Key::LeftArrow},
        {SDLK_RIGHT, Key::RightArrow},
        {SDLK_RETURN, Key::Return},
        {SDLK_RETURN2, Key::Return},
        {SDLK_SPACE, Key::Space},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_DELETE, Key::Delete},
        {SDLK_TAB, Key::Tab},
        {SDLK_PERIOD, Key::Period},
        {SDLK_COMMA, Key::Comma},
        {SDLK_PLUS, Key::Plus},
        {SDLK_MINUS, Key::Minus},
        {SDLK_ASTERISK, Key::Asterisk},
        {SDLK_SLASH, Key::Slash},
        {SDLK_EQUALS, Key::Equals},
        {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_RSHIFT, Key::RightShift},
        {SDLK_LCTRL, Key::LeftControl},
        {SDLK_RCTRL, Key::RightControl},
        {SDLK_LALT, Key::LeftAlt},
        {SDLK_RALT, Key::RightAlt},
        {SDLK_KP_COMMA, Key::Comma},
    }};
    for (const auto& [sdl, engine] : table) {
        if (sdl == key)
            return engine;
    }
    return Key::None;
}

void SdlInputTranslator::SetGeometry(int windowWidth, int windowHeight, int pixelWidth,
                                     int pixelHeight) {
    pixelWidth_ = std::max(pixelWidth, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
    // A window 800 points wide drawn with 1600 pixels gives 2; a window size of zero falls back to
    // 1 instead of dividing by it.
    scaleX_ = windowWidth > 0 ? float(pixelWidth_) / float(windowWidth) : 1.0f;
    scaleY_ = windowHeight > 0 ? float(pixelHeight_) / float(windowHeight) : 1.0f;
}

Vector2 SdlInputTranslator::FromWindow(float x, float y) const {
    // With 1200 pixels of height and a scale of 2, y = 100 from the top becomes 1200 - 200 = 1000
    // from the bottom.
    return {x * scaleX_, float(pixelHeight_) - y * scaleY_};
}

int SdlInputTranslator::PointerIdOf(SDL_FingerID finger, bool release) {
    auto it = fingers_.find(finger);
    int id = 0;
    if (it != fingers_.end()) {
        id = it->second;
    } else {
        // The lowest id not in use, so ids stay small as touch ids are elsewhere.
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const auto& entry) { return entry.second == id; }))
            ++id;
        fingers_[finger] = id;
    }
    // Erased only after the id is read, so the release still carries the id of its press; the next
    // new finger may then reuse it.
    if (release)
        fingers_.erase(finger);
    return id;
}

bool SdlInputTranslator::Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat)
                return true;  // held keys are state, not new presses
            const Key key = KeyFromSdl(e.key.keysym.sym);
            // A key without an engine counterpart queues nothing but still counts as input.
            if (key != Key::None)
                Input::QueueKey(key, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT:
            Input::QueueText(e.text.text);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return true;  // the touch events below carry it
            Input::QueuePointer({MOUSE_POINTER_ID, PointerEventType::Move,
                                 FromWindow(float(e.motion.x), float(e.motion.y))});
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            Input::QueuePointer(
                {MOUSE_POINTER_ID,
                 e.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up,
                 FromWindow(float(e.button.x), float(e.button.y))});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions of the window, so they are multiplied by the
            // pixel size directly, without the window scale: y = 0.25 of 1200 pixels becomes 900.
            const Vector2 p{e.tfinger.x * float(pixelWidth_),
                            (1.0f - e.tfinger.y) * float(pixelHeight_)};
            const PointerEventType type = e.type == SDL_FINGERDOWN ? PointerEventType::Down
                                          : e.type == SDL_FINGERUP ? PointerEventType::Up
                                                                   : PointerEventType::Move;
            Input::QueuePointer({PointerIdOf(e.tfinger.fingerId, e.type == SDL_FINGERUP), type, p});
            return true;
        }
        default:
            return false;
    }
}

}  // namespace Engine
