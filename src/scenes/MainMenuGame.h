#pragma once
// The choices of the main menu scene, built into the menu's panel: the offline start screen
// (Continue with the offline save, usable only while there is one; New Game), and the main
// menu it opens: Play (to the game scene, through the application-wide fade), the list of
// achievements, and Quit.
#include "engine/scene/SceneObject.h"
#include "scenes/GameAssets.h"

namespace Launch {

// `root` is the scene's canvas object (the start screen and the achievements view are centred
// on it); `menuPanel` is the panel the menu's buttons go on, shown once the player has chosen.
void BuildMenuChoices(Engine::SceneObject& root, Engine::SceneObject& menuPanel,
                      GameAssets& assets);

}  // namespace Launch
