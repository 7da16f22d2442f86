#pragma once
// Keeps a sliding panel out of the picture while it rests at its off-screen place. Hidden
// panels lie just outside their place's canvas, where the camera never looks, but the
// renderer draws a world-space canvas together with everything that sticks out of it, so a
// resting hidden panel would still cost a larger picture every frame. The panel carries a
// nested canvas of its own, which this component switches off while the panel rests there
// (drawing and hits alike) and on again as soon as it moves.
#include "engine/scene/Component.h"
#include "screen_flow/PanelController.h"

namespace Launch {

class OffstagePanel final : public Engine::Cloneable<OffstagePanel> {
public:
    // The controller whose panels this object's canvas hides; set in the scene.
    Engine::Ref<PanelController> controller;

protected:
    void LateUpdate() override;
};

}  // namespace Launch
