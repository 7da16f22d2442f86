#pragma once
// The online build's section of the settings panel: "Change player" opens the account chooser
// again, "Sign out" forgets the remembered password and the tokens and shows the login panel.
// Both are usable only while an account is being played.
#include "scenes/MainMenuSettings.h"
#include "signin/LoginManager.h"

namespace Launch {

// Adds nothing in the offline build.
void AddOnlineSettings(SettingsPanel& panel, LoginManager& login);

}  // namespace Launch
