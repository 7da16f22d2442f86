/*
 * Switches the global player state between game accounts. TakeUpAccount fills Player and
 * SaveManager from one account, and CloseSession empties them. A flag shared by both records which
 * came last, and SessionOpen reads it together with the access token.
 */
#include "signin/AccountSession.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "player/Player.h"
#include "player/Save.h"
#include "rest/RestManager.h"
#include "save/SaveManager.h"
#include "signin/GameManager.h"

namespace SignIn {

namespace {
bool sessionOpen = false;
}

bool TakeUpAccount(const std::string& identifier, const PlayerAccount& account) {
    std::shared_ptr<Save> save;
    if (!account.save.empty()) {
        // Parsed before any global state is touched, so the early return leaves the previous
        // session intact.
        try {
            save = std::make_shared<Save>(Save::FromJson(account.save));
        } catch (const std::exception& error) {
            Engine::LogError("The save of game account " + identifier +
                             " cannot be read: " + error.what());
            return false;
        }
    }
    Player::ResetSession();
    Player::ID = identifier;
    // Null when the account has an empty save text, which drops the save of the account played
    // before.
    SaveManager::Save = save;
    if (save)
        Player::LoadSave(save);
    Engine::LogInfo("Playing game account " + identifier +
                    (save ? " with its save" : " without a save"));
    sessionOpen = true;
    return true;
}

bool SessionOpen() {
    return sessionOpen && Corvex::Rest::RestManager::AccessToken().has_value();
}

void CloseSession() {
    sessionOpen = false;
    Corvex::Rest::RestManager::ForgetTokens();
    GameManager::SetPlayerAccounts({});
    Player::ResetSession();
    Player::ID.reset();
    SaveManager::Save.reset();
}

}  // namespace SignIn
