#pragma once
// F11: the window into full screen and back, laid out for its new size at once.
//
// Going full screen, the window first takes the whole display and only then asks for full
// screen: a window manager makes it full screen, and without one (a kiosk, a bare X server)
// the window already covers the display, so the size the game lays out for is the size on
// screen either way. Coming back, the window takes its earlier size and place again
// explicitly: a bare X server never changed it, and the size the window system remembers
// would otherwise still be the display's.
#include <SDL.h>

namespace Engine {

class FullScreenSwitch {
public:
    // `windowedWidth` x `windowedHeight`: the size to come back to when the game started in
    // full screen.
    FullScreenSwitch(SDL_Window* window, int windowedWidth, int windowedHeight);

    void Toggle();

private:
    SDL_Window* window_;
    SDL_Rect windowed_;  // place and size in a window; x and y centred until first known
};

}  // namespace Engine
