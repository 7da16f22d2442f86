#pragma once
// The login screen, in the scene that also holds the main menu.
//
// Online: the person signs in with user name and password (or automatically, with the
// remembered ones), the game fetches their game accounts and opens the account chooser or,
// for the account chosen last, the main menu with that account's save. Every failure is told
// on the panel in one line (wrong user name or password, the server cannot be reached, the
// server failed) and leaves the panel usable; a remembered password the server now refuses is
// forgotten, so the game never signs in with it again. Sign out forgets the password and the
// tokens and shows the login panel again.
//
// Offline: the backend is skipped. The offline start screen's Continue takes up the offline
// save file (usable only while there is one) and New Game starts afresh; either opens the
// main menu with the player and the current save set up for the calendar.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "player/PlayerAccount.h"
#include "rest/RestCallError.h"
#include "signin/PlayerIdentifierSelection.h"

class LoginManager : public Engine::Cloneable<LoginManager> {
public:
    // The player identity of the offline game.
    static constexpr std::string_view OfflinePlayerId = "OfflinePlayer";

    // Scene references; a missing panel or button is skipped wherever it is used.
    Engine::Ref<Engine::UI::InputField> usernameInput;
    Engine::Ref<Engine::UI::InputField> passwordInput;
    Engine::Ref<Engine::UI::Button> loginButton;
    Engine::Ref<Engine::UI::Toggle> rememberMeToggel;
    Engine::Ref<PlayerIdentifierSelection> playerIdentifierSelection;
    // The line that tells why a sign-in failed, and the one that says this system cannot
    // keep a password.
    Engine::Ref<Engine::UI::Text> loginMessage;
    Engine::Ref<Engine::UI::Text> keyringNotice;
    Engine::Ref<Engine::SceneObject> loginCover;
    Engine::Ref<Engine::SceneObject> settingsPanel;
    Engine::Ref<Engine::SceneObject> userSelectionPanel;
    Engine::Ref<Engine::SceneObject> loginPanel;
    Engine::Ref<Engine::SceneObject> mainMenuPanel;
    Engine::Ref<Engine::SceneObject> offlineStartPanel;
    Engine::Ref<Engine::UI::Button> continueButton;
    Engine::Ref<Engine::UI::Button> newGameButton;
    // Asked before New Game deletes an existing save, with the step that starts the new game
    // once the player has agreed (the question may keep the save instead). Unset: New Game
    // starts at once.
    std::function<void(std::function<void()> startNewGame)> confirmNewGame;

    // True when the application settings exist and say the game runs offline.
    static bool IsOfflineVersion();

    // Online. Signs in with the two texts; nothing happens when either is missing (an empty
    // text is sent as it is).
    void Login(const std::optional<std::string>& username,
               const std::optional<std::string>& password);
    // After the account list: the remembered account's main menu, or the chooser.
    void OpenNextPanel();
    static bool PlayerIdentifierExists(const std::string& identifier);
    // The main menu's "Sign out": forgets the remembered password and the tokens, and shows
    // the login panel with the user name filled in.
    void SignOut();
    // The main menu's "Change player": the chooser with the accounts of this sign-in.
    void OpenPlayerSelection();
    // The remembered-credential values the start reads.
    static bool RemeberMe();
    static std::optional<std::string> Username();
    static std::optional<std::string> Password();

    void OpenOfflineStartScreen();
    // Sets the player's identity to OfflinePlayerId.
    static void InitializeOfflinePlayer();
    // Takes up the offline save; without a readable one only disables Continue.
    void ContinueOfflineGame();
    // New Game as pressed: asks first (confirmNewGame) when there is a save to lose.
    void RequestNewOfflineGame();
    // Deletes the offline save and starts with a fresh player and no current save.
    void StartNewOfflineGame();
    void OpenMainMenu();

    static void SetPanelActive(Engine::SceneObject* panel, bool isActive);
    // Makes `action` the button's only click handler.
    static void ConfigureButton(Engine::UI::Button* button, std::function<void()> action);

protected:
    void Start() override;

private:
    void StartOnline();
    void OnTokenFailed(const Corvex::Rest::RestCallError& error, bool remembered);
    void OnSignedIn(const std::string& username, const std::string& password);
    void OnAccountList(const std::vector<PlayerAccountInfo>& list);
    void ShowLoginPanel();
    void ShowMessage(std::string_view key);
    void SetSigningIn(bool busy);
    void OpenOnlineMainMenu();

    // The sign-in in flight was started with the remembered credentials.
    bool signingInRemembered_ = false;
    // When the sign-in began, for the log line that says how long the way to the menu took.
    std::optional<std::chrono::steady_clock::time_point> signInStarted_;
};
