#pragma once
// Saves the game after every finished payment event and after the counting minigames: builds
// the current Save record from the live state and writes it to the offline file (offline
// build) or uploads it with the player's game account (online build, and whenever the
// application settings are missing). Also holds the current record, which sign-in fills and
// the calendar reads to restore a game.
//
// It lives in its own module above the player and the backend client: the player's records
// are read by the backend client, so the player module cannot also use that client.
#include <memory>

#include "player/Save.h"

class SaveManager {
public:
    SaveManager() = delete;

    // The current record: the last one built by SaveGame or taken over at sign-in; null after
    // a new offline game is started. Its Stats are the player's live statistics.
    static inline std::shared_ptr<::Save> Save;

    // Builds the record and writes or sends it:
    //  - month, day and month spending from the live calendar when one is registered, else
    //    those of the current record (none, 0 and none without one);
    //  - the player's cash as breakdown JSON ("" without cash), a copy of the achievement
    //    names, and the player's Stats object itself.
    // Offline: the offline file, then "Offline save completed". Online: the backend, then
    // "Save completed", or the error's status code logged; the record stays current either way.
    static void SaveGame();

private:
    // The player has been told that the offline file could not be written; cleared by the
    // next write that succeeds.
    static inline bool saveFailureShown = false;
};
