#include "pointer_navigation/PointerNavigationVisibilityFilter.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/scene/Device.h"
#include "engine/scene/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "pointer_navigation/PointerNavigationDebug.h"

namespace Valdrin::PointerNavigation {

using namespace Engine;
using namespace Engine::UI;

PointerNavigationVisibilityFilter::PointerNavigationVisibilityFilter(
    const PointerNavigationVisibilityFilterCreateInfo& createInfo)
    : eventSystem(createInfo.EventSystem) {
    pointerEventData.pointerId = MOUSE_POINTER_ID;
    raycastResults.reserve(16);
}

void PointerNavigationVisibilityFilter::Filter(std::vector<PointerNavigationTarget>& targets) {
    for (int i = static_cast<int>(targets.size()) - 1; i >= 0; --i) {
        if (IsVisible(targets[static_cast<size_t>(i)]))
            continue;
        LogRemoval(targets[static_cast<size_t>(i)]);
        targets.erase(targets.begin() + i);
    }
}

bool PointerNavigationVisibilityFilter::IsVisible(const PointerNavigationTarget& target) {
    rejectionReason.clear();
    if (!target.IsValid() || !eventSystem) {
        rejectionReason = "invalid target or missing EventSystem";
        return false;
    }
    if (!IsCanvasGroupVisible(*target.RectTransform())) {
        rejectionReason = "hidden by a parent CanvasGroup";
        return false;
    }
    if (!HasScreenExtent(target)) {
        rejectionReason = "collapsed to less than a pixel on screen";
        return false;
    }
    const int n = CountVisibleCorners(target);
    if (n >= RequiredVisibleCorners)
        return true;
    if (PointerNavigationDebug::Enabled)
        rejectionReason =
            fmt::format("only {}/{} corners visible —{}", n, CornerCount, cornerDetail);
    return false;
}

bool PointerNavigationVisibilityFilter::HasScreenExtent(const PointerNavigationTarget& target) {
    Camera* camera = PointerNavigationCanvasUtility::GetEventCamera(target.Canvas());
    target.RectTransform()->GetWorldCorners(corners);
    Vector2 low{0.0f, 0.0f}, high{0.0f, 0.0f};
    for (int i = 0; i < CornerCount; ++i) {
        const Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, corners[size_t(i)]);
        low = i == 0 ? s : Vector2{std::fmin(low.x, s.x), std::fmin(low.y, s.y)};
        high = i == 0 ? s : Vector2{std::fmax(high.x, s.x), std::fmax(high.y, s.y)};
    }
    // Not-a-number (a degenerate projection) fails the comparison as well.
    return high.x - low.x >= MinimumScreenExtent && high.y - low.y >= MinimumScreenExtent;
}

int PointerNavigationVisibilityFilter::CountVisibleCorners(const PointerNavigationTarget& target) {
    Camera* camera = PointerNavigationCanvasUtility::GetEventCamera(target.Canvas());
    cornerDetail.clear();
    target.RectTransform()->GetWorldCorners(corners);
    Vector3 centre{};
    for (const Vector3& c : corners) centre = centre + c;
    centre = centre * (1.0f / static_cast<float>(CornerCount));
    int count = 0;
    for (int i = 0; i < CornerCount; ++i) {
        const Vector3& corner = corners[static_cast<size_t>(i)];
        const Vector3 p = corner + (centre - corner) * CornerInsetFraction;
        const Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, p);
        if (!IsInsideScreen(s))
            AppendCornerDetail({i, s, "off-screen"});
        else if (IsTopRaycastTarget(target, s))
            ++count;
        else if (PointerNavigationDebug::Enabled)
            AppendCornerDetail({i, s, "blocked by '" + lastTopHitName + "'"});
    }
    return count;
}

bool PointerNavigationVisibilityFilter::IsTopRaycastTarget(const PointerNavigationTarget& target,
                                                           Vector2 screenPosition) {
    pointerEventData.position = screenPosition;
    raycastResults.clear();
    eventSystem->RaycastAll(pointerEventData, raycastResults);
    if (raycastResults.empty()) {
        lastTopHitName = "nothing";
        return false;
    }
    const SceneObject* hit = raycastResults.front().gameObject.Get();
    if (hit == nullptr) {
        lastTopHitName = "nothing";
        return false;
    }
    if (PointerNavigationDebug::Enabled)
        lastTopHitName = hit->Name();
    const SceneObject& element = target.RectTransform()->gameObject();
    return hit->IsChildOf(element) || element.IsChildOf(*hit);
}

bool PointerNavigationVisibilityFilter::IsInsideScreen(Vector2 s) {
    return s.x >= 0.0f && s.x <= static_cast<float>(Screen::Width()) && s.y >= 0.0f &&
           s.y <= static_cast<float>(Screen::Height());
}

bool PointerNavigationVisibilityFilter::IsCanvasGroupVisible(const RectTransform& rectTransform) {
    for (const SceneObject* o = &rectTransform.gameObject(); o != nullptr; o = o->Parent()) {
        if (!o->ActiveInHierarchy())
            continue;
        const RectTransform* rect = RectTransform::Of(*o);
        const CanvasGroup* group = rect != nullptr ? rect->GroupHere() : nullptr;
        if (group == nullptr || IsAbsent(group) || !group->Enabled())
            continue;
        if (group->alpha <= HiddenCanvasAlpha || !group->interactable || !group->blocksRaycasts)
            return false;
        if (group->ignoreParentGroups)
            return true;
    }
    return true;
}

void PointerNavigationVisibilityFilter::AppendCornerDetail(const CornerDetailEntry& entry) {
    if (!PointerNavigationDebug::Enabled)
        return;
    cornerDetail += fmt::format(" corner {} at {} {};", entry.CornerIndex,
                                PointerNavigationDebug::Point(entry.ScreenPosition), entry.Reason);
}

void PointerNavigationVisibilityFilter::LogRemoval(const PointerNavigationTarget& target) {
    if (!PointerNavigationDebug::Enabled)
        return;
    const bool gone = target.RectTransform() == nullptr;
    PointerNavigationDebug::Log(fmt::format(
        "[Filter] Removed '{}' at {}: {}", target.Name(),
        gone ? std::string("?") : PointerNavigationDebug::Point(target.GetScreenCenter()),
        rejectionReason));
}

}  // namespace Valdrin::PointerNavigation
