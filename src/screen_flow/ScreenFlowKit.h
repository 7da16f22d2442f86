#pragma once
// Builders of the application-wide screen-flow objects for scene builders: the full-screen
// fade cover with its manager, and the sound manager with the shipped audio library. Both
// are safe to put in every scene: the first of the run stays across scene changes and later
// copies remove themselves.
#include "engine/scene/Scene.h"
#include "screen_flow/AudioManager.h"
#include "screen_flow/ScreenFadeManager.h"

namespace Valdrin::General {

// A root "ScreenFade": an overlay canvas drawn above every other one, a black full-screen
// image and the canvas group the fade manager drives. The cover starts opaque, so the first
// frames of the run are uncovered by the manager's start-up fade.
ScreenFadeManager& BuildScreenFade(Engine::Scene& scene);

// A root "AudioManager" whose library is read from the asset "data/audio_library" with the
// clips of a sound bank synthesised for it.
Valdrin::Audio::AudioManager& BuildAudioManager(Engine::Scene& scene);

}  // namespace Valdrin::General
