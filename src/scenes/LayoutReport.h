#pragma once
// Logs where a scene's buttons are on screen once it is laid out (and again after the window
// changes size): "Button GalleryButton at 640,404 size 280x69", in window pixels from the top
// left, then "Buttons of <object> laid out for 1280x720". Tools that drive the game with a real
// mouse read these lines.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Launch {

// Logs the place of every button under `root`, then "Buttons of <root> laid out for WxH".
void LogButtonPlaces(const Engine::SceneObject& root);

class ButtonReporter final : public Engine::Cloneable<ButtonReporter> {
protected:
    void LateUpdate() override;

private:
    int reportedWidth_ = 0;
    int reportedHeight_ = 0;
};

}  // namespace Launch
