#pragma once
// The busy indicator: the spinner that turns wherever the game waits (a scene loading behind
// the cover, a sign-in, the game accounts or an online save on their way).
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "signin/LoginScreen.h"

namespace Launch {

// A spinner `side` units large centred at `anchor` (fractions of `parent`'s rectangle) moved
// by `offset`; shown while `parent` is. By default in the lower right corner of a cover.
Engine::UI::Image& AddBusyIndicator(Engine::SceneObject& parent,
                                    Engine::Vector2 anchor = {1.0f, 0.0f},
                                    Engine::Vector2 offset = {-96.0f, 96.0f}, float side = 96.0f);

// The sign-in's waits: below "Signing in…" on the login panel's cover (the token, the list of
// game accounts, the remembered account's save), and on the account chooser while the
// chosen account's save is fetched.
void AddSignInBusyIndicators(const SignIn::LoginScreen& screen);

}  // namespace Launch
