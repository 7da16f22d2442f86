#pragma once
// The busy indicator: the spinner turning in the lower right corner of a cover while the game
// waits behind it (a scene loading, a sign-in on its way).
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace Launch {

Engine::UI::Image& AddBusyIndicator(Engine::SceneObject& cover);

}  // namespace Launch
