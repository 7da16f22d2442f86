#pragma once
// Translation of SDL's input events into the engine's input queue: keys, typed text, the
// mouse and touch contacts as pointers. SDL counts pixels from the top left; the engine from
// the lower left, so every y is flipped here.
#include <SDL.h>

#include <cstdint>
#include <map>

#include "engine/scene/Input.h"

namespace Engine {

// The engine key of an SDL key, or Key::None for keys the game does not know.
Key KeyFromSdl(SDL_Keycode key);

class SdlInputTranslator {
public:
    // Window points are scaled by (pixels per window point) to the renderer's pixels.
    void SetGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Queues what the event means for the game; true when it was input (not a window event).
    bool Translate(const SDL_Event& event);

private:
    Vector2 FromWindow(float x, float y) const;
    int PointerIdOf(SDL_FingerID finger, bool release);

    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace Engine
