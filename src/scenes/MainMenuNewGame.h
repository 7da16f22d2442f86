#pragma once
// The question New Game asks when there is a saved game: it names what would be lost (the
// month, the cash, the achievements) and offers "Keep my game", the default (selected first,
// also Escape), and "Start a new game", which deletes the save.
#include "engine/scene/SceneObject.h"
#include "scenes/GameAssets.h"
#include "signin/LoginManager.h"

namespace Launch {

// Builds the question over `root` (hidden) and sets it as the login manager's confirmNewGame.
void BuildNewGameQuestion(Engine::SceneObject& root, LoginManager& login, GameAssets& assets);

}  // namespace Launch
