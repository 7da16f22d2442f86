#include "scenes/BusyIndicator.h"

#include "engine/ui/RectTransform.h"
#include "props/SmallBehaviours.h"
#include "scenes/SceneKit.h"

namespace Launch {

Engine::UI::Image& AddBusyIndicator(Engine::SceneObject& cover) {
    Engine::UI::Image& spinner = Kit::AddImage(cover, "BusySpinner", "busy_spinner");
    Engine::UI::RectTransform& rect = spinner.rectTransform();
    rect.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({96.0f, 96.0f});
    rect.SetAnchoredPosition({-96.0f, 96.0f});
    spinner.raycastTarget = false;
    spinner.gameObject().AddComponent<RotatingImage>();
    return spinner;
}

}  // namespace Launch
