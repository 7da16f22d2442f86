#pragma once
// The scenes of the program, registered by name with the engine:
//   "Start"     the engine object (settings, version label, scene manager with its fade
//               overlay, the event system) and the start-up step, over a title card;
//   "MainMenu"  the title over the menu backdrop, with Gallery and Quit;
//   "PracticeRoom" the three money minigames (PracticeRoom.h);
//   "Gallery"   every note and coin to drag onto a tray that counts them, every event icon,
//               medal and picture, and the backdrops (a development scene).
#include <optional>
#include <string>

#include "app/AppSettings.h"
#include "scenes/GameAssets.h"

namespace Launch {

inline constexpr const char* START_SCENE = "Start";
inline constexpr const char* MAIN_MENU_SCENE = "MainMenu";
inline constexpr const char* GALLERY_SCENE = "Gallery";

// `assets` must outlive every scene; `settings` goes to the engine object of the start scene
// (nothing: the engine object has no settings, and the start-up step logs why it stops).
void RegisterScenes(GameAssets& assets, std::optional<Corvex::Settings::AppSettings> settings);

void BuildStartScene(Engine::Scene& scene, GameAssets& assets,
                     const std::optional<Corvex::Settings::AppSettings>& settings);
void BuildMainMenuScene(Engine::Scene& scene, GameAssets& assets);
void BuildGalleryScene(Engine::Scene& scene, GameAssets& assets);

}  // namespace Launch
