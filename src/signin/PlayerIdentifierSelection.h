#pragma once
// The account chooser: a dropdown of the signed-in user's game account identifiers, the first
// and last name of the selected one beside it, and an enter button that fetches the chosen
// account, takes up its save and opens the main menu. Choosing in the dropdown only shows the
// names; nothing is fetched and the player does not change until the enter button is pressed.
// A failed fetch says so on the chooser and leaves it usable.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "player/PlayerAccount.h"

class PlayerIdentifierSelection : public Engine::Cloneable<PlayerIdentifierSelection> {
public:
    Engine::Ref<Engine::UI::Dropdown> identifierDropdown;
    Engine::Ref<Engine::UI::Text> firstNameText;
    Engine::Ref<Engine::UI::Text> lastNameText;
    Engine::Ref<Engine::UI::Button> enterButton;
    // The panel that holds the chooser, and the main menu it opens.
    Engine::Ref<Engine::SceneObject> settingsPanel;
    Engine::Ref<Engine::SceneObject> mainMenuPanel;
    // The line that tells why an account could not be fetched (may be unset).
    Engine::Ref<Engine::UI::Text> messageText;
    // Shown while the chosen account is on its way (may be unset).
    Engine::Ref<Engine::SceneObject> busyIndicator;

    // Raised once the chosen account has been taken up and the main menu opened.
    Engine::Event<> onPlayerChosen;

    // Fills the dropdown with the accounts' identifiers in list order and selects the stored
    // "PlayerIdentifier" (the first entry when none is stored or it is not in the list).
    void PopulateDropdown(const std::vector<PlayerAccountInfo>& players);
    // Shows the names of the account at `index`; an index outside the list changes nothing.
    void UpdateDisplayedPlayer(int index);
    void OnDropdownChanged(int index);
    // The enter button: stores the choice, fetches the account and takes it up.
    void ChangePlayer();

    const std::vector<PlayerAccountInfo>& CurrentPlayers() const { return currentPlayers; }
    std::int32_t CurrentPlayerIndex() const { return currentPlayerIndex; }

protected:
    void Awake() override;

private:
    void ShowMessage(std::string_view key);
    void SetFetching(bool fetching);

    std::vector<PlayerAccountInfo> currentPlayers;
    std::int32_t currentPlayerIndex = 0;
};
