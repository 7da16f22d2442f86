/*
 * Slides a group of UI elements between two anchored positions, a step per frame. Showing or
 * hiding all starts one Slide for each panel and waits for the whole set, while the sequential way
 * awaits them one by one. The shown flag is written after the waiting, so during a slide it still
 * holds the old state.
 */
#include "screen_flow/PanelController.h"

#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"

using Engine::Ref;
using Engine::Task;
using Engine::UI::RectTransform;

namespace {

// The reference is resolved afresh at every use, since the element can be destroyed between two
// frames. Do not keep the returned reference across a co_await.
RectTransform& Require(const Ref<RectTransform>& target) {
    RectTransform* rt = target.Get();
    if (rt == nullptr)
        throw std::runtime_error("The panel to slide no longer exists.");
    return *rt;
}

}  // namespace

Engine::Vector3 PanelController::GetTargetPosition(const PanelData& panelData,
                                                   bool isMoveOnScreen) {
    return isMoveOnScreen ? panelData.OnScreenPosition : panelData.OffScreenPosition;
}

Task<> PanelController::MovePanel(Ref<RectTransform> target, Engine::Vector3 position) {
    // The slide does not touch the controller, so it may outlive it safely.
    return Slide(std::move(target), {position.x, position.y}, animationDuration);
}

Task<> PanelController::Slide(Ref<RectTransform> target, Engine::Vector2 goal, float duration) {
    const Engine::Vector2 start = Require(target).AnchoredPosition();
    if (duration > 0.0f) {
        float elapsed = 0.0f;
        while (elapsed < duration) {
            elapsed += Engine::Time::DeltaTime();
            const float t = Engine::Mathf::Clamp01(elapsed / duration);
            // Smoothstep: slow at both ends. With a duration of 0.5 and 0.125 elapsed, t is 0.25
            // and s is 0.0625 * 2.5 = 0.15625, so a slide from -400 to 0 stands at -337.5.
            const float s = Engine::Mathf::Clamp01(t * t * (3.0f - 2.0f * t));
            Require(target).SetAnchoredPosition(start + (goal - start) * s);
            co_await Engine::NextFrame();
        }
    }
    // Sets the exact goal; for a duration of 0 or less this is the whole move.
    Require(target).SetAnchoredPosition(goal);
}

Task<> PanelController::MoveAll(bool isMoveOnScreen) {
    std::vector<Engine::TaskHandle> slides;
    for (const PanelData& panel : panels)
        slides.push_back(Engine::Tasks::Start(
            MovePanel(panel.Target, GetTargetPosition(panel, isMoveOnScreen))));
    Ref<PanelController> self(this);
    co_await Engine::WhenAll(std::move(slides));
    if (self)
        *self->isShown = isMoveOnScreen;
}

Task<> PanelController::ShowPanel() {
    return MoveAll(true);
}

Task<> PanelController::HidePanel() {
    return MoveAll(false);
}

Task<> PanelController::ShowPanelSequentialy(int delay) {
    // The loop runs over a copy because `panels` may change, or go away with the controller,
    // during the waits.
    const std::vector<PanelData> ordered = panels;
    Ref<PanelController> self(this);
    for (const PanelData& panel : ordered) {
        // Once the controller is gone the duration becomes 0, so the remaining panels jump into
        // place.
        co_await Slide(panel.Target, {panel.OnScreenPosition.x, panel.OnScreenPosition.y},
                       self ? self->animationDuration : 0.0f);
        co_await Engine::WaitForRealMilliseconds(delay);
    }
    if (self)
        *self->isShown = true;
}
