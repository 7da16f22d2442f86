#pragma once
// The objects that live for the whole run beside the engine object: the application-wide
// screen fade, the sound manager, the backend client, the game manager (it restores the
// interface language), the achievement checker and the keyboard pointer navigation. The
// start scene builds them; a scene opened directly from the command line builds what is
// missing, so it runs as it would after the start scene. Each of them moves itself to the
// persistent scene when it wakes, and a second copy removes itself, so building them twice is
// harmless.
#include <optional>

#include "app/AppSettings.h"
#include "engine/scene/Scene.h"

namespace Launch {

void BuildRunServices(Engine::Scene& scene);

// For scenes opened without the start scene: an engine object with `settings` (and an event
// system) when none is alive, then the run services that are missing.
void EnsureRunObjects(Engine::Scene& scene,
                      const std::optional<Corvex::Settings::AppSettings>& settings);

}  // namespace Launch
