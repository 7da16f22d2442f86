#pragma once
// The login screen, in the scene that also holds the main menu. The offline build skips the
// backend: it shows the offline start screen, whose Continue takes up the offline save file
// (usable only while there is one) and whose New Game starts afresh; either opens the main
// menu with the player and the current save set up for the calendar.
#include <functional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"

class LoginManager : public Engine::Cloneable<LoginManager> {
public:
    // The player identity of the offline game.
    static constexpr std::string_view OfflinePlayerId = "OfflinePlayer";

    // Scene references; a missing panel or button is skipped wherever it is used.
    Engine::Ref<Engine::SceneObject> loginCover;
    Engine::Ref<Engine::SceneObject> settingsPanel;
    Engine::Ref<Engine::SceneObject> userSelectionPanel;
    Engine::Ref<Engine::SceneObject> loginPanel;
    Engine::Ref<Engine::SceneObject> mainMenuPanel;
    Engine::Ref<Engine::SceneObject> offlineStartPanel;
    Engine::Ref<Engine::UI::Button> continueButton;
    Engine::Ref<Engine::UI::Button> newGameButton;

    // True when the application settings exist and say the game runs offline.
    static bool IsOfflineVersion();

    void OpenOfflineStartScreen();
    // Sets the player's identity to OfflinePlayerId.
    static void InitializeOfflinePlayer();
    // Takes up the offline save; without a readable one only disables Continue.
    void ContinueOfflineGame();
    // Deletes the offline save and starts with a fresh player and no current save.
    void StartNewOfflineGame();
    void OpenMainMenu();

    static void SetPanelActive(Engine::SceneObject* panel, bool isActive);
    // Makes `action` the button's only click handler.
    static void ConfigureButton(Engine::UI::Button* button, std::function<void()> action);

protected:
    void Start() override;
};
