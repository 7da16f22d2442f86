#pragma once
// The loaded scenes drawn by the game's renderer on a software surface of the screen's size
// (Engine::Screen), after one more frame; kept as a PNG in $EB_KEEP_SCREENSHOTS when set, else
// in `fallbackFolder`.
#include <filesystem>
#include <string>

#include "engine/paint/RgbaImage.h"
#include "engine/scene/HeadlessDriver.h"
#include "scenes/GameAssets.h"

namespace GameTest {

Engine::RgbaImage ShootScreen(Engine::HeadlessDriver& driver, Launch::GameAssets& assets,
                              const std::filesystem::path& fallbackFolder, const std::string& name);

// The same on a surface of the given size.
Engine::RgbaImage ShootScreenAt(int width, int height, Engine::HeadlessDriver& driver,
                                Launch::GameAssets& assets,
                                const std::filesystem::path& fallbackFolder,
                                const std::string& name);

}  // namespace GameTest
