#pragma once
// A picture of the loaded scenes as the renderer draws them on a software surface of the
// reference size, after one more frame. Kept in EB_KEEP_SCREENSHOTS when that names a folder
// (for a look), else in `fallbackFolder`.
#include <filesystem>
#include <string>

#include "engine/paint/RgbaImage.h"
#include "engine/scene/HeadlessDriver.h"
#include "ScreenShot.h"
#include "engine/ui/UiDriver.h"
#include "scenes/GameAssets.h"

namespace GameTest {

inline constexpr int SHOT_WIDTH = 1920;
inline constexpr int SHOT_HEIGHT = 1080;

inline Engine::RgbaImage ShootScene(Launch::GameAssets& assets, Engine::HeadlessDriver& driver,
                                    const std::filesystem::path& fallbackFolder,
                                    const std::string& name) {
    return ShootScreenAt(SHOT_WIDTH, SHOT_HEIGHT, driver, assets, fallbackFolder, name);
}

// The picture's colour at a point of a named element; fx and fy are fractions of the element
// from its lower left corner.
inline Engine::Rgba8 ColourAt(const Engine::RgbaImage& image, const std::string& element,
                              float fx = 0.5f, float fy = 0.5f) {
    const auto rect = *Engine::UI::UiDriver::ScreenRect(*Engine::UI::UiDriver::Find(element));
    return image.At(static_cast<int>(rect.x + rect.width * fx),
                    static_cast<int>(SHOT_HEIGHT - (rect.y + rect.height * fy)));
}

}  // namespace GameTest
