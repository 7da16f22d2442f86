#pragma once
// Builds the offline start screen under a UI element of the login scene: a panel with the
// game's name and the two buttons "Continue" and "New Game" (labels through the dictionary),
// and the login manager wired to it and to the scene's main menu panel. The online sign-in
// panels are added by the online build.
//
// Object names: "OfflineStartPanel", "ContinueButton", "NewGameButton" (labels "Label"),
// "LoginManager".
#include "engine/scene/SceneObject.h"
#include "signin/LoginManager.h"

namespace SignIn {

struct LoginScreen {
    LoginManager* manager = nullptr;
    Engine::SceneObject* offlineStartPanel = nullptr;
    Engine::UI::Button* continueButton = nullptr;
    Engine::UI::Button* newGameButton = nullptr;
};

// `parent` is a UI element whose rectangle the panel fills; `mainMenuPanel` is opened when the
// player has chosen (may be null).
LoginScreen BuildLoginScreen(Engine::SceneObject& parent, Engine::SceneObject* mainMenuPanel);

}  // namespace SignIn
