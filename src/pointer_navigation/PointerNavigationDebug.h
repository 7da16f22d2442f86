#pragma once
// The navigation's optional step log: the lines of one key press gathered and written as one
// information entry. Off, every call does nothing (and callers build no texts for it).
#include <string>
#include <string_view>

#include "engine/math/Vector.h"

namespace Valdrin::PointerNavigation {

class PointerNavigationDebug {
public:
    static inline bool Enabled = false;

    // Empties the buffer and starts it with `header`.
    static void BeginStep(std::string_view header);
    static void Log(std::string_view message);
    // Writes the buffer as one entry, when there is anything in it, and empties it.
    static void EndStep();

    // A screen point as "(x, y)" with one decimal each.
    static std::string Point(Engine::Vector2 point);

private:
    static std::string& Builder();
};

}  // namespace Valdrin::PointerNavigation
