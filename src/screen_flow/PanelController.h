#pragma once
// One group of on-screen panels that slide together between an on-screen and an off-screen
// anchored position. Screens are opened through the PanelManager; panels move only through
// their controllers.
//
// Every operation here runs over frames and returns a task: `co_await` it to wait for the
// end, or start it and go on.
#include <vector>

#include "app/Transient.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

class PanelController : public Engine::Cloneable<PanelController> {
public:
    struct PanelData {
        // The element that slides; its anchored position moves.
        Engine::Ref<Engine::UI::RectTransform> Target;
        // Anchored positions when shown and hidden; z is not used.
        Engine::Vector3 OnScreenPosition;
        Engine::Vector3 OffScreenPosition;
    };

    // --- Set in the scene ---
    std::vector<PanelData> panels;
    // Seconds per slide.
    float animationDuration = 0.5f;

    // True from creation until the first HidePanel has ended; changes only once every slide
    // of an operation has ended.
    bool IsShown() const { return *isShown; }

    // Slides one element to the anchored position along a smoothstep curve. With a duration
    // of 0 or less it jumps at once, without waiting a frame. Fails when the element is gone.
    Engine::Task<> MovePanel(Engine::Ref<Engine::UI::RectTransform> target,
                             Engine::Vector3 position);
    // All panels in at once.
    Engine::Task<> ShowPanel();
    // The panels in one after another in array order, with a real-time pause of `delay`
    // milliseconds after each one (the last included).
    Engine::Task<> ShowPanelSequentialy(int delay);
    // All panels out at once.
    Engine::Task<> HidePanel();
    static Engine::Vector3 GetTargetPosition(const PanelData& panelData, bool isMoveOnScreen);

private:
    static Engine::Task<> Slide(Engine::Ref<Engine::UI::RectTransform> target, Engine::Vector2 goal,
                                float duration);
    Engine::Task<> MoveAll(bool isMoveOnScreen);

    Corvex::Utils::Transient<bool> isShown{true};
};
