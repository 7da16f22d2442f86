/*
 * Chooses the offline or online path at start and carries out the offline one.
 * OpenOfflineStartScreen wires Continue and New Game, and both reach OpenMainMenu only after
 * setting Player and SaveManager::Save. Those two are static state, so they must be complete
 * before the menu opens.
 */
#include "signin/LoginManager.h"

#include <string>

#include "app/AppEngine.h"
#include "app/AppSettings.h"
#include "player/LocalSaveStorage.h"
#include "player/Player.h"
#include "save/SaveManager.h"

bool LoginManager::IsOfflineVersion() {
    return Corvex::Settings::IsOffline(Corvex::Framework::AppEngine::Settings());
}

void LoginManager::Start() {
    // The offline build never touches the backend or the login button.
    if (IsOfflineVersion()) {
        OpenOfflineStartScreen();
        // OpenOfflineStartScreen leaves this panel alone, so the offline start closes it here.
        SetPanelActive(userSelectionPanel.Get(), false);
        return;
    }
    StartOnline();
}

void LoginManager::OpenOfflineStartScreen() {
    InitializeOfflinePlayer();
    SetPanelActive(loginCover.Get(), false);
    SetPanelActive(loginPanel.Get(), false);
    SetPanelActive(settingsPanel.Get(), false);
    SetPanelActive(mainMenuPanel.Get(), false);
    SetPanelActive(offlineStartPanel.Get(), true);
    if (auto* button = continueButton.Get())
        button->interactable = LocalSaveStorage::SaveExists();
    // The handlers hold a weak handle: the buttons may outlive this component.
    Engine::Ref<LoginManager> self(this);
    ConfigureButton(continueButton.Get(), [self] {
        if (self)
            self->ContinueOfflineGame();
    });
    ConfigureButton(newGameButton.Get(), [self] {
        if (self)
            self->RequestNewOfflineGame();
    });
}

void LoginManager::InitializeOfflinePlayer() {
    Player::ID = std::string(OfflinePlayerId);
}

void LoginManager::ContinueOfflineGame() {
    InitializeOfflinePlayer();
    // Loaded before the reset, so a failed load leaves the session and the current save as they
    // were.
    auto save = LocalSaveStorage::Load();
    if (!save) {
        // Missing or unreadable: the start screen stays up with only New Game usable.
        if (auto* button = continueButton.Get())
            button->interactable = false;
        return;
    }
    Player::ResetSession();
    // Set again so that the identity holds whatever the reset did to it.
    InitializeOfflinePlayer();
    SaveManager::Save = save;
    Player::LoadSave(save);
    OpenMainMenu();
}

void LoginManager::RequestNewOfflineGame() {
    if (!confirmNewGame || !LocalSaveStorage::SaveExists()) {
        StartNewOfflineGame();
        return;
    }
    Engine::Ref<LoginManager> self(this);
    // The question gets the next step as a callback, so the save is not deleted until that
    // callback runs; if it never runs, the save stays.
    confirmNewGame([self] {
        if (self)
            self->StartNewOfflineGame();
    });
}

void LoginManager::StartNewOfflineGame() {
    // A file that cannot be deleted is logged there; the new game starts all the same.
    LocalSaveStorage::Clear();
    Player::ResetSession();
    InitializeOfflinePlayer();
    // Without this the previous game's save would still be the current one.
    SaveManager::Save.reset();
    OpenMainMenu();
}

void LoginManager::OpenMainMenu() {
    SetPanelActive(offlineStartPanel.Get(), false);
    SetPanelActive(settingsPanel.Get(), false);
    SetPanelActive(loginPanel.Get(), false);
    SetPanelActive(mainMenuPanel.Get(), true);
}

void LoginManager::SetPanelActive(Engine::SceneObject* panel, bool isActive) {
    if (panel != nullptr)
        panel->SetActive(isActive);
}

void LoginManager::ConfigureButton(Engine::UI::Button* button, std::function<void()> action) {
    if (button == nullptr)
        return;
    // The start screen can be opened more than once; without the removal, a second opening would
    // make one click run the action twice.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}
