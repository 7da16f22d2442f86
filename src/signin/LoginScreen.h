#pragma once
// Builds the sign-in screens under a UI element of the login scene, with the login manager
// wired to them and to the scene's main menu panel:
//  - the offline start screen: the game's name and the buttons "Continue" and "New Game";
//  - the login panel: user name, password, "Remember me", "Sign in", a line for what went
//    wrong and one that says when this system cannot keep a password; the cover shown over
//    it while a sign-in runs;
//  - the account chooser: the dropdown of game accounts, the first and last name of the
//    selected one, the button that plays it and a line for a failed fetch.
// The manager shows the ones its build uses.
//
// Object names: "OfflineStartPanel", "ContinueButton", "NewGameButton" (labels "Label"),
// "LoginPanel", "UsernameInput", "PasswordInput", "RememberMeToggle", "LoginButton",
// "LoginMessage", "KeyringNotice", "LoginCover", "AccountChooserPanel", "AccountDropdown",
// "FirstNameText", "LastNameText", "EnterButton", "AccountMessage", "LoginManager".
#include <vector>

#include "engine/scene/SceneObject.h"
#include "signin/LoginManager.h"
#include "signin/PlayerIdentifierSelection.h"

namespace SignIn {

struct LoginScreen {
    LoginManager* manager = nullptr;
    Engine::SceneObject* offlineStartPanel = nullptr;
    Engine::UI::Button* continueButton = nullptr;
    Engine::UI::Button* newGameButton = nullptr;
    Engine::SceneObject* loginPanel = nullptr;
    Engine::UI::Button* loginButton = nullptr;
    Engine::SceneObject* chooserPanel = nullptr;
    PlayerIdentifierSelection* chooser = nullptr;
    // Every control of the login panel and the chooser, for the layout report.
    std::vector<Engine::SceneObject*> onlineControls;
};

// `parent` is a UI element whose rectangle the panels fill; `mainMenuPanel` is opened when the
// player has chosen (may be null).
LoginScreen BuildLoginScreen(Engine::SceneObject& parent, Engine::SceneObject* mainMenuPanel);

}  // namespace SignIn
