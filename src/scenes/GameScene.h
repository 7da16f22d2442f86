#pragma once
// The game scene: one desk seen by one camera at three places, the calendar on the wall, the
// laptop with the grocery order and the door with the payment screens, with the popups and
// their dimming backdrop over everything (see GameDesk.h for the places).
//
// Opened without the start scene (--scene Game) it builds the engine object and the run
// services itself, with `settings`.
#include <optional>

#include "app/AppSettings.h"
#include "engine/scene/Scene.h"
#include "scenes/GameAssets.h"

namespace Launch {

inline constexpr const char* GAME_SCENE = "Game";

void BuildGameScene(Engine::Scene& scene, GameAssets& assets,
                    const std::optional<Corvex::Settings::AppSettings>& settings);

}  // namespace Launch
