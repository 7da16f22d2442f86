/*
 * Lets the player pick one of the listed accounts and loads it. PopulateDropdown takes a copy of
 * the list, and later steps turn a dropdown index into an account through that copy, so options
 * and copy must keep the same order. ChangePlayer stores the identifier, fetches the account and,
 * once its save is taken up, switches panels and raises onPlayerChosen. Until PopulateDropdown has
 * supplied accounts, ChangePlayer does nothing.
 */
#include "signin/PlayerIdentifierSelection.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "localisation/LocalisationManager.h"
#include "rest/RestManager.h"
#include "signin/AccountSession.h"
#include "signin/SignInMessages.h"
#include "signin/StoredCredentials.h"

void PlayerIdentifierSelection::Awake() {
    Engine::Ref<PlayerIdentifierSelection> self(this);
    if (auto* button = enterButton.Get())
        button->onClick.AddListener([self] {
            if (self)
                self->ChangePlayer();
        });
    if (auto* dropdown = identifierDropdown.Get()) {
        // Clears earlier handlers, so a change of value runs this one alone.
        dropdown->onValueChanged.RemoveAllListeners();
        dropdown->onValueChanged.AddListener([self](int index) {
            if (self)
                self->OnDropdownChanged(index);
        });
    }
}

void PlayerIdentifierSelection::PopulateDropdown(const std::vector<PlayerAccountInfo>& players) {
    currentPlayers = players;
    ShowMessage({});
    const std::string stored = Engine::SettingsStore::Shared().GetString(
        SignIn::StoredCredentials::PLAYER_IDENTIFIER_KEY, "");
    currentPlayerIndex = 0;
    std::vector<std::string> identifiers;
    for (std::size_t i = 0; i < players.size(); ++i) {
        identifiers.push_back(players[i].identifier);
        // With "B" stored and the list A, B, C, the index becomes 1. When nothing matches it stays
        // at 0, the first entry.
        if (!stored.empty() && currentPlayerIndex == 0 && players[i].identifier == stored)
            currentPlayerIndex = static_cast<std::int32_t>(i);
    }
    if (auto* dropdown = identifierDropdown.Get()) {
        dropdown->ClearOptions();
        dropdown->AddOptions(identifiers);
        // Follows AddOptions because the index refers to the new options. No change event is
        // raised, so the names are refreshed by the direct call below.
        dropdown->SetValueWithoutNotify(currentPlayerIndex);
        dropdown->RefreshShownValue();
    }
    UpdateDisplayedPlayer(currentPlayerIndex);
}

void PlayerIdentifierSelection::UpdateDisplayedPlayer(int index) {
    // Also covers an empty list, where index 0 is already out of range. The size is cast to int so
    // that a negative index compares correctly.
    if (index < 0 || index >= static_cast<int>(currentPlayers.size()))
        return;
    const PlayerAccountInfo& player = currentPlayers[static_cast<std::size_t>(index)];
    if (auto* text = firstNameText.Get())
        text->text = player.firstName;
    if (auto* text = lastNameText.Get())
        text->text = player.lastName;
}

// currentPlayerIndex is not changed here; it keeps the entry PopulateDropdown selected, and
// ChangePlayer asks the dropdown for the current one.
void PlayerIdentifierSelection::OnDropdownChanged(int index) {
    UpdateDisplayedPlayer(index);
}

void PlayerIdentifierSelection::ChangePlayer() {
    if (currentPlayers.empty())
        return;
    const int index = identifierDropdown ? identifierDropdown->Value() : currentPlayerIndex;
    if (index < 0 || index >= static_cast<int>(currentPlayers.size()))
        return;
    // A copy, because the list may be refilled before the answer arrives.
    const PlayerAccountInfo selected = currentPlayers[static_cast<std::size_t>(index)];
    // Stored before the fetch, so the choice is kept even when the fetch fails and is preselected
    // the next time the list is filled.
    Engine::SettingsStore::Shared().SetString(SignIn::StoredCredentials::PLAYER_IDENTIFIER_KEY,
                                              selected.identifier);
    // Disables the enter button so that a second press cannot start another fetch; both callbacks
    // enable it again.
    SetFetching(true);
    ShowMessage({});

    Engine::Ref<PlayerIdentifierSelection> self(this);
    Corvex::Rest::RestManager::GetAccount(
        selected.identifier,
        [self, selected](const PlayerAccount& account) {
            if (!self)
                return;
            self->SetFetching(false);
            if (!SignIn::TakeUpAccount(selected.identifier, account)) {
                self->ShowMessage(SignIn::Messages::AccountFailed);
                return;
            }
            if (auto* panel = self->settingsPanel.Get())
                panel->SetActive(false);
            if (auto* panel = self->mainMenuPanel.Get())
                panel->SetActive(true);
            // Raised last, with the panels already switched; LoginManager answers it with
            // OpenOnlineMainMenu.
            self->onPlayerChosen.Invoke();
        },
        [self](const Corvex::Rest::RestCallError& error) {
            Engine::LogInfo("The game account could not be fetched: status " +
                            std::to_string(error.Code));
            if (!self)
                return;
            self->SetFetching(false);
            self->ShowMessage(SignIn::AccountMessage(error));
        });
}

void PlayerIdentifierSelection::SetFetching(bool fetching) {
    if (auto* button = enterButton.Get())
        button->interactable = !fetching;
    if (auto* busy = busyIndicator.Get())
        busy->SetActive(fetching);
}

void PlayerIdentifierSelection::ShowMessage(std::string_view key) {
    if (auto* text = messageText.Get())
        text->text =
            key.empty() ? std::string() : Corvex::Localisation::LocalisationManager::T(key);
}
