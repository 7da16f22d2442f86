#pragma once
// Removes from a scanned list every target the player cannot see and click now: hidden by a
// canvas group (faded out, not interactable, letting hits through), slid off the screen, or
// covered (behind a panel, under a popup). Four points a tenth of the way in from the
// target's corners are sampled; a point counts when it is on the screen and the topmost
// element hit there is the target, one of its descendants or one of its ancestors. Three of
// the four must count. A target shrunk to less than a pixel across (a popup scaled away) is
// no target either, though all four samples fall on the one point where it still is. With the
// step log on, each removal is logged with its reason.
//
// The buffers are made once and reused: one filter serves one caller at a time. A whole
// Filter pass answers its topmost questions from one snapshot of the screen (the same answers
// as the event system's raycast, without a walk of every canvas per sample).
#include <array>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RaycastSnapshot.h"
#include "pointer_navigation/PointerNavigationTarget.h"

namespace Engine::UI {
class EventSystem;
}

namespace Valdrin::PointerNavigation {

struct PointerNavigationVisibilityFilterCreateInfo {
    Engine::UI::EventSystem* EventSystem = nullptr;
};

class PointerNavigationVisibilityFilter {
public:
    static constexpr int CornerCount = 4;
    static constexpr int RequiredVisibleCorners = 3;
    static constexpr float HiddenCanvasAlpha = 0.001f;
    static constexpr float CornerInsetFraction = 0.1f;
    // Screen pixels a target must measure across, both ways.
    static constexpr float MinimumScreenExtent = 1.0f;

    struct CornerDetailEntry {
        int CornerIndex = 0;
        Engine::Vector2 ScreenPosition;
        std::string Reason;
    };

    explicit PointerNavigationVisibilityFilter(
        const PointerNavigationVisibilityFilterCreateInfo& createInfo);

    // Removes the targets IsVisible rejects; the others keep their order.
    void Filter(std::vector<PointerNavigationTarget>& targets);
    bool IsVisible(const PointerNavigationTarget& target);
    // Why the last target IsVisible rejected was rejected.
    const std::string& RejectionReason() const { return rejectionReason; }

private:
    int CountVisibleCorners(const PointerNavigationTarget& target);
    // Projects the element's corners (into `corners` and `screenCorners`); true when they
    // span at least MinimumScreenExtent both ways.
    bool HasScreenExtent(const PointerNavigationTarget& target);
    bool IsTopRaycastTarget(const PointerNavigationTarget& target, Engine::Vector2 screenPosition);
    static bool IsInsideScreen(Engine::Vector2 screenPosition);
    static bool IsCanvasGroupVisible(const Engine::UI::RectTransform& rectTransform);
    void AppendCornerDetail(const CornerDetailEntry& entry);
    void LogRemoval(const PointerNavigationTarget& target);

    Engine::Ref<Engine::UI::EventSystem> eventSystem;
    Engine::UI::PointerEventData pointerEventData;
    std::vector<Engine::UI::RaycastResult> raycastResults;
    std::array<Engine::Vector3, CornerCount> corners{};
    std::array<Engine::Vector2, CornerCount> screenCorners{};
    Engine::Vector2 screenCentre;
    std::vector<char> keep;
    std::string cornerDetail;
    std::string rejectionReason;
    std::string lastTopHitName;
    // A whole pass asks the same screen many times: one snapshot of it answers them all.
    Engine::UI::RaycastSnapshot snapshot;
    bool useSnapshot = false;
};

}  // namespace Valdrin::PointerNavigation
