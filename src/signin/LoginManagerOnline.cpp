// The online path of the login screen: sign-in, remembered credentials, the account list and
// the way on to the chooser or the main menu, and sign-out.
#include <fmt/format.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "localisation/LocalisationManager.h"
#include "player/Player.h"
#include "rest/RestManager.h"
#include "signin/AccountSession.h"
#include "signin/GameManager.h"
#include "signin/LoginManager.h"
#include "signin/SignInMessages.h"
#include "signin/StoredCredentials.h"

using Corvex::Rest::RestCallError;
using Corvex::Rest::RestManager;
using SignIn::StoredCredentials;

bool LoginManager::RemeberMe() {
    return StoredCredentials::RemeberMe();
}

std::optional<std::string> LoginManager::Username() {
    return StoredCredentials::Username();
}

std::optional<std::string> LoginManager::Password() {
    return StoredCredentials::Password();
}

// Wires the login button and the chooser before the session check, because the early return skips
// the rest and SignOut can still bring the login panel back later. The callbacks hold a Ref and
// test it, so one that runs after the manager is gone does nothing.
void LoginManager::StartOnline() {
    SetPanelActive(offlineStartPanel.Get(), false);
    Engine::Ref<LoginManager> self(this);
    ConfigureButton(loginButton.Get(), [self] {
        if (!self)
            return;
        // A typed sign-in must not count as a remembered one, or OnTokenFailed would erase the
        // stored password over a typing mistake.
        self->signingInRemembered_ = false;
        self->Login(self->usernameInput ? self->usernameInput->text() : std::string(),
                    self->passwordInput ? self->passwordInput->text() : std::string());
    });
    if (auto* chooser = playerIdentifierSelection.Get())
        chooser->onPlayerChosen.AddListener([self] {
            if (self)
                self->OpenOnlineMainMenu();
        });

    // Back in the menu from the game while signed in: the account is still being played.
    if (SignIn::SessionOpen()) {
        OpenOnlineMainMenu();
        return;
    }
    ShowLoginPanel();
    if (auto* toggle = rememberMeToggel.Get())
        toggle->SetIsOnWithoutNotify(RemeberMe());
    if (auto* notice = keyringNotice.Get())
        notice->text = StoredCredentials::CanKeepPasswords()
                           ? std::string()
                           : Corvex::Localisation::LocalisationManager::T(
                                 SignIn::Messages::NoKeyring);
    // The automatic sign-in needs both values, and the password is looked up only when a user name
    // is stored. With either missing, the login panel waits for input. The flag goes up before
    // Login, which copies it.
    if (RemeberMe()) {
        const auto username = Username();
        const auto password = username ? Password() : std::nullopt;
        if (username && password) {
            signingInRemembered_ = true;
            Login(username, password);
        }
    }
}

// Starts the chain that runs through OnSignedIn and OnAccountList to OpenNextPanel, driven by the
// server's answers. A missing value ends it here without a message; an empty string is a value and
// does go to the server.
void LoginManager::Login(const std::optional<std::string>& username,
                         const std::optional<std::string>& password) {
    if (!username || !password)
        return;
    SetSigningIn(true);
    ShowMessage({});
    signInStarted_ = std::chrono::steady_clock::now();
    Engine::Ref<LoginManager> self(this);
    // Copied for the failure callback, so a later change of the member cannot alter how this
    // attempt is judged.
    const bool remembered = signingInRemembered_;
    RestManager::GetAccessToken(
        *username, *password,
        [self, user = *username, pass = *password] {
            if (self)
                self->OnSignedIn(user, pass);
        },
        [self, remembered](const RestCallError& error) {
            if (self)
                self->OnTokenFailed(error, remembered);
        });
}

// Uncovers the form so the person can try again. The stored password is dropped only if it was the
// one sent and the server refused it: an attempt without an answer has Code 0, counts as
// Unreachable and keeps it, while an answer with "invalid_grant" erases it.
void LoginManager::OnTokenFailed(const RestCallError& error, bool remembered) {
    Engine::LogInfo(fmt::format("Sign-in failed: status {}", error.Code));
    SetSigningIn(false);
    ShowLoginPanel();
    if (remembered && SignIn::SignInFailure(error) == SignIn::Failure::WrongCredentials) {
        // The server no longer takes the remembered password: it is never tried again.
        StoredCredentials::ForgetPassword();
    }
    ShowMessage(SignIn::SignInMessage(error));
}

// The credentials are stored here, after the server has accepted them, so a refused password does
// not reach the store. The cover raised by Login stays up until the account list arrives or fails.
void LoginManager::OnSignedIn(const std::string& username, const std::string& password) {
    Engine::Ref<LoginManager> self(this);
    RestManager::GetAccountList(
        [self](const std::vector<PlayerAccountInfo>& list) {
            if (self)
                self->OnAccountList(list);
        },
        [self](const RestCallError& error) {
            Engine::LogInfo(fmt::format("The game accounts could not be listed: status {}",
                                        error.Code));
            if (!self)
                return;
            self->SetSigningIn(false);
            self->ShowMessage(SignIn::AccountsMessage(error));
        });
    const bool rememberMe = rememberMeToggel ? rememberMeToggel->IsOn() : false;
    const bool kept = StoredCredentials::RememberSignIn(username, password, rememberMe);
    if (auto* notice = keyringNotice.Get())
        notice->text =
            kept ? std::string()
                 : Corvex::Localisation::LocalisationManager::T(SignIn::Messages::NoKeyring);
    if (auto* button = loginButton.Get())
        button->interactable = true;
}

// The accounts go to GameManager first, because PlayerIdentifierExists and OpenPlayerSelection
// read them from there. An empty list matches no stored identifier and so ends at the chooser.
void LoginManager::OnAccountList(const std::vector<PlayerAccountInfo>& list) {
    GameManager::SetPlayerAccounts(list);
    if (auto* chooser = playerIdentifierSelection.Get())
        chooser->PopulateDropdown(list);
    SetPanelActive(loginCover.Get(), false);
    OpenNextPanel();
}

bool LoginManager::PlayerIdentifierExists(const std::string& identifier) {
    for (const PlayerAccountInfo& account : GameManager::PlayerAccounts())
        if (account.identifier == identifier)
            return true;
    return false;
}

// Skips the chooser when the stored identifier is still in the account list, and fetches that
// account directly. With none stored, or one that is no longer listed, the player has to choose.
void LoginManager::OpenNextPanel() {
    auto& settings = Engine::SettingsStore::Shared();
    if (settings.HasKey(StoredCredentials::PLAYER_IDENTIFIER_KEY)) {
        const std::string identifier =
            settings.GetString(StoredCredentials::PLAYER_IDENTIFIER_KEY);
        Player::ID = identifier;
        if (PlayerIdentifierExists(identifier)) {
            SetPanelActive(loginCover.Get(), true);
            Engine::Ref<LoginManager> self(this);
            RestManager::GetAccount(
                identifier,
                [self, identifier](const PlayerAccount& account) {
                    if (!self)
                        return;
                    self->SetSigningIn(false);
                    if (!SignIn::TakeUpAccount(identifier, account)) {
                        // The account is there but its save is not readable: another one
                        // can be chosen.
                        self->OpenPlayerSelection();
                        // Set after OpenPlayerSelection, which may refill the dropdown and thereby
                        // clear this line.
                        if (auto* chooser = self->playerIdentifierSelection.Get())
                            if (auto* text = chooser->messageText.Get())
                                text->text = Corvex::Localisation::LocalisationManager::T(
                                    SignIn::Messages::AccountFailed);
                        return;
                    }
                    self->OpenOnlineMainMenu();
                },
                [self](const RestCallError& error) {
                    Engine::LogInfo(fmt::format("The game account could not be fetched: status {}",
                                                error.Code));
                    if (!self)
                        return;
                    self->SetSigningIn(false);
                    // The login panel is still the one showing, so the message goes there and not
                    // to the chooser.
                    self->ShowMessage(SignIn::AccountMessage(error));
                });
            return;
        }
    }
    OpenPlayerSelection();
}

void LoginManager::OpenPlayerSelection() {
    // Refills only when the lists differ, since PopulateDropdown puts the selection back to the
    // stored identifier and clears the chooser's message.
    if (auto* chooser = playerIdentifierSelection.Get())
        if (chooser->CurrentPlayers() != GameManager::PlayerAccounts())
            chooser->PopulateDropdown(GameManager::PlayerAccounts());
    SetPanelActive(mainMenuPanel.Get(), false);
    SetPanelActive(loginPanel.Get(), false);
    SetPanelActive(settingsPanel.Get(), true);
}

// Clears the password from the store and from the field, so the next sign-in needs it typed again.
// Text in the user name field is left alone.
void LoginManager::SignOut() {
    StoredCredentials::ForgetPassword();
    SignIn::CloseSession();
    if (auto* input = passwordInput.Get())
        input->SetTextWithoutNotify("");
    ShowLoginPanel();
    ShowMessage({});
}

void LoginManager::OpenOnlineMainMenu() {
    SetSigningIn(false);
    OpenMainMenu();
    // Empty when the menu opens without a sign-in, as on the way back from the game. The span
    // includes time spent at the chooser: 2 s of requests and 5 s of choosing log about 7000 ms.
    // The reset keeps a later opening from being measured against this sign-in.
    if (signInStarted_) {
        const auto took = std::chrono::steady_clock::now() - *signInStarted_;
        Engine::LogInfo(fmt::format(
            "Main menu {} ms after the sign-in began",
            std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        signInStarted_.reset();
    }
}

void LoginManager::ShowLoginPanel() {
    SetPanelActive(mainMenuPanel.Get(), false);
    SetPanelActive(settingsPanel.Get(), false);
    SetPanelActive(loginPanel.Get(), true);
    // Fills only an empty field, so a name typed before a failed attempt stays.
    if (auto* input = usernameInput.Get())
        if (input->text().empty())
            if (const auto username = Username())
                input->SetTextWithoutNotify(*username);
}

// An empty key clears the line and is neither logged nor looked up.
void LoginManager::ShowMessage(std::string_view key) {
    if (!key.empty())
        Engine::LogInfo(fmt::format("Login panel says: {}", key));
    if (auto* text = loginMessage.Get())
        text->text = key.empty() ? std::string() : Corvex::Localisation::LocalisationManager::T(key);
}

void LoginManager::SetSigningIn(bool busy) {
    SetPanelActive(loginCover.Get(), busy);
    if (auto* button = loginButton.Get())
        button->interactable = !busy;
}
