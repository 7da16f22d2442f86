#pragma once
// The keyboard pointer as the game shows it, and its controller, on a canvas of their own
// above every screen (below the scene-change fade). The pointer is a bright frame with a dark
// rim round the current target, so it shows on light and dark grounds alike, and an arrow at
// its lower right corner pointing at the target.
//
// Built once with the objects that live for the whole run; every screen after that is
// navigable without wiring: its controls and money pieces are found on their own.
#include "engine/scene/Scene.h"

namespace Valdrin::PointerNavigation {

class PointerNavigationController;

inline constexpr int POINTER_SORTING_ORDER = 950;

// A new pointer and controller in `scene`, moved to the persistent scene.
PointerNavigationController& BuildPointerNavigation(Engine::Scene& scene);
// The same unless a controller is alive already.
void EnsurePointerNavigation(Engine::Scene& scene);

}  // namespace Valdrin::PointerNavigation
