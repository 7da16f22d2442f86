#pragma once
// Builds the popup layer of a scene: the dimming backdrop, the large and the small container
// (each with its title, body list, item templates and two buttons) and the popup manager
// wired to them. Scene builders call it once under their top canvas; tests use the same
// layer, so they see what the game shows.
//
// Object names (for finding them in tests and by pointer navigation): "PopupBackdrop",
// "LargePopup", "SmallPopup", under each container "Title", "Content", "LeftButton",
// "RightButton" (their labels "Label"), and the inactive templates "TextItemTemplate",
// "ImageItemTemplate".
#include "engine/scene/SceneObject.h"
#include "popup/PopupManager.h"

namespace Popup {

struct PopupLayer {
    PopupManager* manager = nullptr;
    PopupContainer* large = nullptr;
    PopupContainer* small = nullptr;
};

// `parent` is a canvas object (or a full-screen element below one). The layer is built last
// under it, so it draws above the scene's other elements.
PopupLayer BuildPopupLayer(Engine::SceneObject& parent);

}  // namespace Popup
