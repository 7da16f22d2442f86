#pragma once
// The game account being played in the online build: taking one up after the server sent it,
// and closing the session at sign-out.
#include <string>

#include "player/PlayerAccount.h"

namespace SignIn {

// Makes `account` the one being played: a fresh player first (nothing of another account's
// cash, statistics or achievements carries over), the player's ID set to the account's
// identifier, then its save, when it has one, as the current save and loaded into the player;
// an account without a save starts with no current save. False (and nothing changed) when the
// account's save text cannot be read: playing on would overwrite it at the first payment.
bool TakeUpAccount(const std::string& identifier, const PlayerAccount& account);

// True from a taken-up account until SignOut: the main menu of a later scene opens at once.
bool SessionOpen();
// Forgets the tokens, the account list, the player and the current save.
void CloseSession();

}  // namespace SignIn
