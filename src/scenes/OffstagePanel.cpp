/*
 * Compares each listed panel with its off-screen place after the frame's updates, and switches
 * this object's canvas off only when none of them is away from it.
 */
#include "scenes/OffstagePanel.h"

#include <cmath>

#include "engine/ui/Canvas.h"

namespace Launch {

void OffstagePanel::LateUpdate() {
    const PanelController* panels = controller.Get();
    auto* canvas = gameObject().GetComponent<Engine::UI::Canvas>();
    if (panels == nullptr || canvas == nullptr)
        return;
    // An empty list counts as not resting, so the canvas stays on.
    bool resting = !panels->panels.empty();
    for (const auto& panel : panels->panels) {
        const auto* rect = panel.Target.Get();
        if (rect == nullptr)
            continue;
        const Engine::Vector2 at = rect->AnchoredPosition();
        // The small tolerance absorbs rounding left by the slide.
        if (std::abs(at.x - panel.OffScreenPosition.x) > 0.01f ||
            std::abs(at.y - panel.OffScreenPosition.y) > 0.01f)
            resting = false;
    }
    // Writes only when the state has to change.
    if (canvas->Enabled() == resting)
        canvas->SetEnabled(!resting);
}

}  // namespace Launch
