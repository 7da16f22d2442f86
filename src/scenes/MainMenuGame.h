#pragma once
// The choices of the main menu scene, built into the menu's panel: the offline start screen
// (Continue with the offline save, usable only while there is one; New Game), and the main
// menu it opens: Play (to the game scene, through the application-wide fade), the list of
// achievements, and Quit.
#include "engine/scene/SceneObject.h"
#include "scenes/GameAssets.h"
#include "signin/LoginManager.h"

namespace Launch {

// `root` is the scene's canvas object (the start screen and the achievements view are centred
// on it); `menuPanel` is the panel the menu's buttons go on, shown once the player has chosen.
// The menu's main actions stand in one column of large buttons; the top of row `row` (from 0)
// in the menu panel's reference units.
inline constexpr float MENU_ROW_HEIGHT = 90.0f;
float MenuRowY(int row);

// The "Practice" entry at `row`: to the practice room, which leads back to the menu. When
// the practice room has just led back here, `login` opens the menu at once. Returns the
// button's object.
Engine::SceneObject& AddPracticeEntry(Engine::SceneObject& menuPanel, int row, LoginManager* login,
                                      GameAssets& assets);

void BuildMenuChoices(Engine::SceneObject& root, Engine::SceneObject& menuPanel,
                      GameAssets& assets);

}  // namespace Launch
