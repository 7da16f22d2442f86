#pragma once
// The screen flow of a payment scene for the tests: a camera with its three places, the
// full-screen cover and its fade manager, one sliding panel per screen and the panel manager,
// the transition manager over them, and the sound manager with the game's audio library.
#include "engine/scene/SceneObject.h"

namespace PaymentTest {

// Clip ids the game's audio library gives the result sounds.
inline constexpr const char* PERFECT_CLIP = "sfx_perfect";
inline constexpr const char* CORRECT_CLIP = "sfx_correct";
inline constexpr const char* FAILED_CLIP = "sfx_failed";

// `screen` is the canvas object of the payment screen; the cover is made under it.
void BuildScreenFlow(Engine::SceneObject& screen);

}  // namespace PaymentTest
