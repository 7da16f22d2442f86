#pragma once
// The sound a money piece makes when it is picked up or put down. The game's audio manager
// lives in the screen flow, which sits beside this folder rather than below it, so the pieces
// do not call it directly: whoever owns the game's sounds installs the player once at
// start-up (for the game, one that plays the PICK clip of the audio manager). Without a
// player installed the pieces are silent.
#include <functional>

namespace Money {

class PieceSounds {
public:
    using Player = std::function<void()>;

    // Replaces the player (an empty one: silent again).
    static void SetPickPlayer(Player player);
    static bool HasPickPlayer();
    static void PlayPick();
};

}  // namespace Money
