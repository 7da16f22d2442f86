#pragma once
// "Reset settings" in the main menu's settings panel: a button that opens a confirmation
// ("This forgets your language and sign-in. Your saved game is kept.") over the panel. Reset
// forgets every stored setting (language, sign-in, chosen player) and goes back to the start
// screen in the game's first language; Cancel (or Escape) leaves everything as it was. The
// saved game is in files of its own and stays.
//
// Object names: "ResetSettingsButton", "ResetConfirmation", "ResetConfirmButton",
// "ResetCancelButton".
#include "scenes/GameAssets.h"

namespace Launch {

class SettingsPanel;

void AddResetSettings(SettingsPanel& panel, GameAssets& assets);

}  // namespace Launch
