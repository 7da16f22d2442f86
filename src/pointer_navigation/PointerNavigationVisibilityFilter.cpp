/*
 * Reduces a candidate list to the targets that can be seen and hit on the screen, and records
 * where each survivor stands. A target passes through validity, its parent canvas groups, its
 * projected size, and finally hit tests near its corners. These steps hand results on through
 * member fields: the size test leaves the corners that the hit tests and the recorded geometry
 * use, so their order matters. Filtering a list tests hits against one snapshot built at the
 * start, while a visibility query outside it raycasts through the event system.
 */
#include "pointer_navigation/PointerNavigationVisibilityFilter.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/scene/Device.h"
#include "engine/scene/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "pointer_navigation/PointerNavigationDebug.h"

namespace Valdrin::PointerNavigation {

using namespace Engine;
using namespace Engine::UI;

// The pointer data and result list serve the event system raycasts only. Reserving 16 entries
// avoids the first few growths of that list.
PointerNavigationVisibilityFilter::PointerNavigationVisibilityFilter(
    const PointerNavigationVisibilityFilterCreateInfo& createInfo)
    : eventSystem(createInfo.EventSystem) {
    pointerEventData.pointerId = MOUSE_POINTER_ID;
    raycastResults.reserve(16);
}

// Changes the caller's list in place and keeps the survivors in their original order.
void PointerNavigationVisibilityFilter::Filter(std::vector<PointerNavigationTarget>& targets) {
    // The snapshot must be built before the flag is raised, since from then on each hit test reads
    // it. Building it once lets all targets be judged against the same screen.
    snapshot.Build();
    useSnapshot = true;
    keep.assign(targets.size(), 1);
    // Last to first, as removals are logged; the survivors are then closed up in one pass.
    for (int i = static_cast<int>(targets.size()) - 1; i >= 0; --i) {
        PointerNavigationTarget& target = targets[static_cast<size_t>(i)];
        if (IsVisible(target)) {
            // The screen corners and centre are scratch fields that the next visibility test
            // overwrites, so they have to be copied into the target now.
            Vector2 low = screenCorners[0], high = screenCorners[0];
            for (const Vector2& c : screenCorners) {
                low = {std::fmin(low.x, c.x), std::fmin(low.y, c.y)};
                high = {std::fmax(high.x, c.x), std::fmax(high.y, c.y)};
            }
            target.measured = PointerNavigationTarget::ScreenGeometry{screenCentre, low, high};
            continue;
        }
        keep[static_cast<size_t>(i)] = 0;
        // The rejection reason likewise belongs to the latest test, so it is logged before moving
        // on.
        LogRemoval(target);
    }
    size_t kept = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!keep[i])
            continue;
        // Survivors slide down over the gaps: with keep flags 1, 0, 1 the third target moves to
        // index 1 and the list is cut to two. The test avoids moving a target onto itself.
        if (kept != i)
            targets[kept] = std::move(targets[i]);
        ++kept;
    }
    targets.resize(kept);
    // Later direct queries must not be answered from a snapshot that may have aged.
    useSnapshot = false;
}

// The validity test comes first because the following steps dereference the element. On success
// the rejection reason is left empty.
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

// Projects the element and requires its screen bounds to reach the minimum in both width and
// height, so a long but flattened element fails. It also fills the corner and centre fields for
// its callers.
bool PointerNavigationVisibilityFilter::HasScreenExtent(const PointerNavigationTarget& target) {
    Camera* camera = PointerNavigationCanvasUtility::GetEventCamera(target.Canvas());
    // One placement of the element for its corners and its centre alike.
    const RectTransform& rect = *target.RectTransform();
    const Rect local = rect.GetRect();
    const Matrix4x4 toWorld = rect.gameObject().transform().LocalToWorldMatrix();
    // The order is lower left, upper left, upper right, lower right in the element's own space.
    // Corner numbers 0 to 3 in the debug text follow it.
    const Vector3 localCorners[CornerCount] = {{local.XMin(), local.YMin(), 0.0f},
                                               {local.XMin(), local.YMax(), 0.0f},
                                               {local.XMax(), local.YMax(), 0.0f},
                                               {local.XMax(), local.YMin(), 0.0f}};
    for (int i = 0; i < CornerCount; ++i)
        corners[size_t(i)] = toWorld.MultiplyPoint3x4(localCorners[i]);
    screenCentre = RectTransformUtility::WorldToScreenPoint(
        camera, toWorld.MultiplyPoint3x4({local.Center().x, local.Center().y, 0.0f}));
    Vector2 low{0.0f, 0.0f}, high{0.0f, 0.0f};
    for (int i = 0; i < CornerCount; ++i) {
        const Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, corners[size_t(i)]);
        screenCorners[size_t(i)] = s;
        // The first corner seeds the bounds. Starting from (0, 0) would stretch them to the screen
        // origin and make a collapsed element look large.
        low = i == 0 ? s : Vector2{std::fmin(low.x, s.x), std::fmin(low.y, s.y)};
        high = i == 0 ? s : Vector2{std::fmax(high.x, s.x), std::fmax(high.y, s.y)};
    }
    // Not-a-number (a degenerate projection) fails the comparison as well.
    return high.x - low.x >= MinimumScreenExtent && high.y - low.y >= MinimumScreenExtent;
}

int PointerNavigationVisibilityFilter::CountVisibleCorners(const PointerNavigationTarget& target) {
    Camera* camera = PointerNavigationCanvasUtility::GetEventCamera(target.Canvas());
    cornerDetail.clear();
    // The corners were taken by HasScreenExtent just before.
    Vector3 centre{};
    for (const Vector3& c : corners) centre = centre + c;
    centre = centre * (1.0f / static_cast<float>(CornerCount));
    int count = 0;
    for (int i = 0; i < CornerCount; ++i) {
        const Vector3& corner = corners[static_cast<size_t>(i)];
        // Each probe point is pulled from the corner towards the centre, so that the hit test
        // lands within the element and not on its border. With a fraction of 0.1, a corner at x =
        // 0 and a centre at x = 50 would be probed at x = 5.
        const Vector3 p = corner + (centre - corner) * CornerInsetFraction;
        const Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, p);
        // Points off the screen are settled without a hit test.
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
    const SceneObject* hit = nullptr;
    if (useSnapshot) {
        hit = snapshot.Topmost(screenPosition);
    } else {
        pointerEventData.position = screenPosition;
        raycastResults.clear();
        eventSystem->RaycastAll(pointerEventData, raycastResults);
        if (!raycastResults.empty())
            hit = raycastResults.front().gameObject.Get();
    }
    if (hit == nullptr) {
        lastTopHitName = "nothing";
        return false;
    }
    if (PointerNavigationDebug::Enabled)
        lastTopHitName = hit->Name();
    const SceneObject& element = target.RectTransform()->gameObject();
    // A hit below the element counts, such as a label on a button, and so does a hit on one of its
    // ancestors. An object from another branch lying on top blocks the corner.
    return hit->IsChildOf(element) || element.IsChildOf(*hit);
}

// The borders are inclusive, and a not-a-number coordinate fails the comparisons and counts as
// outside.
bool PointerNavigationVisibilityFilter::IsInsideScreen(Vector2 s) {
    return s.x >= 0.0f && s.x <= static_cast<float>(Screen::Width()) && s.y >= 0.0f &&
           s.y <= static_cast<float>(Screen::Height());
}

// Walks from the element to the root, and the first enabled group that is hidden, not interactable
// or not blocking raycasts rejects it. Each group's alpha is judged alone and not multiplied with
// the others.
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
        // Tested only after the group has passed its own checks. It ends the walk, so a hidden
        // group further up no longer matters.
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
    // Without its element a target would report the projection of the world origin, so the log
    // shows "?" for the position.
    const bool gone = target.RectTransform() == nullptr;
    PointerNavigationDebug::Log(fmt::format(
        "[Filter] Removed '{}' at {}: {}", target.Name(),
        gone ? std::string("?") : PointerNavigationDebug::Point(target.GetScreenCenter()),
        rejectionReason));
}

}  // namespace Valdrin::PointerNavigation
