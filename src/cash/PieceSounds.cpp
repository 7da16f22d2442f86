#include "cash/PieceSounds.h"

#include <utility>

namespace Money {

namespace {
PieceSounds::Player& PickPlayer() {
    static PieceSounds::Player player;
    return player;
}
}  // namespace

void PieceSounds::SetPickPlayer(Player player) {
    PickPlayer() = std::move(player);
}

bool PieceSounds::HasPickPlayer() {
    return static_cast<bool>(PickPlayer());
}

void PieceSounds::PlayPick() {
    // A copy, so a player that replaces itself while it runs stays alive until it returns.
    if (Player player = PickPlayer())
        player();
}

}  // namespace Money
