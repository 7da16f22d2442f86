#include "scenes/PlaceView.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Device.h"

#include "engine/ui/RectTransform.h"

namespace Launch {

using Engine::UI::RenderMode;

namespace {

// The view the place canvases were sized for: 60 degrees high at 16:9.
constexpr float BASE_FIELD_OF_VIEW = 60.0f;
constexpr float BASE_ASPECT = 16.0f / 9.0f;

bool Near(Engine::Vector3 a, Engine::Vector3 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f &&
           std::abs(a.z - b.z) < 1e-4f;
}
}  // namespace

void PlaceView::FitView(Engine::Camera& cam) {
    const float w = static_cast<float>(Engine::Screen::Width());
    const float h = static_cast<float>(Engine::Screen::Height());
    if (w <= 0.0f || h <= 0.0f)
        return;
    // A window narrower than the places widens the view upwards and downwards until a place's
    // whole width is seen, as its camera canvas shows it at rest; a wider one sees more of the
    // room beside it.
    const float stretch = std::max(1.0f, BASE_ASPECT / (w / h));
    const float half = std::atan(std::tan(BASE_FIELD_OF_VIEW * 0.5f * Engine::Mathf::Deg2Rad) *
                                 stretch);
    cam.fieldOfView = 2.0f * half * Engine::Mathf::Rad2Deg;
}

void PlaceView::Update() {
    auto* cam = camera.Get();
    if (cam == nullptr)
        return;
    FitView(*cam);
    const Engine::Vector3 at = cam->transform().GetPosition();
    for (const Place& place : places) {
        auto* canvas = place.canvas.Get();
        const auto* stand = place.cameraPlace.Get();
        if (canvas == nullptr || stand == nullptr)
            continue;
        // A camera standing at a place rests there, even while a move to that same place
        // runs (the way back to the calendar at a month's start): the room's picture and its
        // surround then stay as they are instead of blinking for the move's duration.
        const bool resting = Near(at, stand->transform().GetPosition());
        const RenderMode wanted = resting ? RenderMode::ScreenSpaceCamera : RenderMode::WorldSpace;
        if (canvas->renderMode == wanted)
            continue;
        canvas->renderMode = wanted;
        // At rest the place and the room around it cover a neighbour that a wide window
        // would otherwise show beside it.
        canvas->sortingOrder = resting ? RESTING_SORTING_ORDER : 0;
        if (auto* surround = place.surround.Get())
            surround->SetActive(resting);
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
