#include "scenes/PlaceView.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Launch {

using Engine::UI::RenderMode;

namespace {
bool Near(Engine::Vector3 a, Engine::Vector3 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f &&
           std::abs(a.z - b.z) < 1e-4f;
}
}  // namespace

void PlaceView::Update() {
    const auto* cam = camera.Get();
    const auto* mover = moves.Get();
    if (cam == nullptr)
        return;
    const bool moving = mover != nullptr && mover->IsMoving();
    const Engine::Vector3 at = cam->transform().GetPosition();
    for (const Place& place : places) {
        auto* canvas = place.canvas.Get();
        const auto* stand = place.cameraPlace.Get();
        if (canvas == nullptr || stand == nullptr)
            continue;
        const bool resting = !moving && Near(at, stand->transform().GetPosition());
        const RenderMode wanted = resting ? RenderMode::ScreenSpaceCamera : RenderMode::WorldSpace;
        if (canvas->renderMode == wanted)
            continue;
        canvas->renderMode = wanted;
        if (!resting) {
            // Back into the room at its own place and size.
            auto& transform = canvas->gameObject().transform();
            transform.localPosition = place.centre;
            transform.localRotation = Engine::Quaternion::Identity();
            transform.localScale = {place.scale, place.scale, place.scale};
            canvas->rectTransform().SetSizeDelta(canvas->referenceResolution);
        }
        Engine::UI::Canvas::ForceUpdateCanvases();
    }
}

}  // namespace Launch
