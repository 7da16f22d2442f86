/*
 * Turns one key press and a list of candidates into at most one target. A directional pass scores
 * the candidates lying the pressed way, and a wrapping pass runs only when that pass yields
 * nothing or there is no current target. Both passes return a pointer into the caller's list,
 * which is copied into the result before the call ends. Positions come from the filter's
 * measurements where a target carries them and are projected afresh otherwise. The only state kept
 * between calls is a scratch buffer for corners.
 */
#include "pointer_navigation/PointerNavigationSelector.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/scene/Device.h"
#include "engine/ui/RectTransform.h"
#include "pointer_navigation/PointerNavigationDebug.h"

namespace Valdrin::PointerNavigation {

using namespace Engine;
using namespace Engine::UI;
using Debug = PointerNavigationDebug;

namespace {
// Starting values for the searches below: the first finite score or coordinate replaces them, so
// no separate "nothing found yet" flag is needed.
constexpr float LARGEST = std::numeric_limits<float>::max();
constexpr std::int32_t LARGEST_ID = std::numeric_limits<std::int32_t>::max();

// The screen centre as the filter measured it in this step, else as it is now.
Vector2 CenterOf(const PointerNavigationTarget& target) {
    return target.measured ? target.measured->center : target.GetScreenCenter();
}
}  // namespace

// A null or empty list gives a result with HasTarget false. The same happens when every entry of a
// longer list is the current target itself, since both passes skip it.
PointerNavigationSelectionResult PointerNavigationSelector::Select(
    const PointerNavigationSelectionRequest& request) {
    PointerNavigationSelectionResult result;
    if (request.Targets == nullptr || request.Targets->empty())
        return result;
    const PointerNavigationTarget* chosen = nullptr;
    // A lone candidate is taken without looking at the direction, even when it is the current
    // target or lies the other way.
    if (request.Targets->size() == 1) {
        chosen = &request.Targets->front();
    } else {
        if (request.HasCurrentTarget)
            chosen = SelectDirectionalTarget(request);
        if (chosen == nullptr)
            chosen = SelectWrappedTarget(request);
    }
    if (chosen != nullptr) {
        // The result holds its own copy, measurements included, so it stays usable after the list
        // is cleared and refilled.
        result.Target = *chosen;
        result.HasTarget = true;
    }
    return result;
}

// The comparison is strict, so a target level with the current one lies in neither direction of
// that axis. Directional scoring divides by this same distance, and the threshold keeps that
// divisor above zero. With a delta of (0.005, 80), Left and Right both refuse while Up accepts.
bool PointerNavigationSelector::IsInDirection(Vector2 delta, PointerNavigationDirection direction) {
    switch (direction) {
        case PointerNavigationDirection::Left:
            return delta.x < -MinimumDirectionalDistance;
        case PointerNavigationDirection::Right:
            return delta.x > MinimumDirectionalDistance;
        case PointerNavigationDirection::Up:
            return delta.y > MinimumDirectionalDistance;
        case PointerNavigationDirection::Down:
            return delta.y < -MinimumDirectionalDistance;
    }
    return false;
}

float PointerNavigationSelector::GetDirectionalDistance(Vector2 delta,
                                                        PointerNavigationDirection direction) {
    return IsHorizontal(direction) ? std::fabs(delta.x) : std::fabs(delta.y);
}

float PointerNavigationSelector::GetPerpendicularDistance(Vector2 delta,
                                                          PointerNavigationDirection direction) {
    return IsHorizontal(direction) ? std::fabs(delta.y) : std::fabs(delta.x);
}

// Spans that overlap or merely touch have a gap of zero. For 10..30 against 50..70 the second test
// applies and gives 50 - 30 = 20; swapping the arguments gives the same number.
float PointerNavigationSelector::GetSpanGap(PerpendicularSpan first, PerpendicularSpan second) {
    if (first.Minimum > second.Maximum)
        return first.Minimum - second.Maximum;
    if (first.Maximum < second.Minimum)
        return second.Minimum - first.Maximum;
    return 0.0f;
}

// Compares field by field, and a later field counts only when the earlier ones are exactly equal.
// Overlapping targets all have ratio 0, so among them the distance travelled decides. One at ratio
// 0 and 300 pixels away still beats one at ratio 0.1 and 50 pixels away.
bool PointerNavigationSelector::IsBetterDirectionalCandidate(const DirectionalScore& score,
                                                             const DirectionalScore& best) {
    if (score.DirectionRatio != best.DirectionRatio)
        return score.DirectionRatio < best.DirectionRatio;
    if (score.DirectionalDistance != best.DirectionalDistance)
        return score.DirectionalDistance < best.DirectionalDistance;
    if (score.PerpendicularDistance != best.PerpendicularDistance)
        return score.PerpendicularDistance < best.PerpendicularDistance;
    return score.Identity < best.Identity;
}

bool PointerNavigationSelector::IsBetterWrappedCandidate(const WrappedScore& score,
                                                         const WrappedScore& best) {
    if (score.AlignmentDistance != best.AlignmentDistance)
        return score.AlignmentDistance < best.AlignmentDistance;
    // The secondary value is a plain coordinate, not a distance. Of two equally aligned targets
    // the lower one wins on a horizontal move and the left one on a vertical move.
    if (score.SecondaryDistance != best.SecondaryDistance)
        return score.SecondaryDistance < best.SecondaryDistance;
    return score.Identity < best.Identity;
}

// Wrapping enters from the opposite side: Right looks for the smallest x and Up for the smallest
// y, so those start at the largest float. Left and Down look for the largest coordinate and start
// at its negative. This must stay paired with IsBetterEdgeValue, or no candidate could ever
// replace the start value.
float PointerNavigationSelector::GetInitialEdgeValue(PointerNavigationDirection direction) {
    return direction == PointerNavigationDirection::Right ||
                   direction == PointerNavigationDirection::Up
               ? LARGEST
               : -LARGEST;
}

float PointerNavigationSelector::GetEdgeValue(Vector2 center,
                                              PointerNavigationDirection direction) {
    return IsHorizontal(direction) ? center.x : center.y;
}

bool PointerNavigationSelector::IsBetterEdgeValue(float candidate, float edge,
                                                  PointerNavigationDirection direction) {
    return direction == PointerNavigationDirection::Right ||
                   direction == PointerNavigationDirection::Up
               ? candidate < edge
               : candidate > edge;
}

// Switches to the other axis and drops the sign: Left and Right both give Up, Up and Down both
// give Right. Applying it twice to Left therefore yields Right.
PointerNavigationDirection PointerNavigationSelector::RotateDirection(
    PointerNavigationDirection direction) {
    return IsHorizontal(direction) ? PointerNavigationDirection::Up
                                   : PointerNavigationDirection::Right;
}

// Gives the target's extent across the direction of travel: its y range for a horizontal move, its
// x range for a vertical one.
PointerNavigationSelector::PerpendicularSpan PointerNavigationSelector::GetPerpendicularSpan(
    const PointerNavigationTarget& target, PointerNavigationDirection direction) {
    if (target.measured) {
        const auto& m = *target.measured;
        return IsHorizontal(direction) ? PerpendicularSpan{m.min.y, m.max.y}
                                       : PerpendicularSpan{m.min.x, m.max.x};
    }
    // The span starts inside out, so the first corner sets both ends. All four corners are needed
    // because a rotated element or a perspective camera can put the extremes at any of them.
    PerpendicularSpan span{LARGEST, -LARGEST};
    const RectTransform* rect = target.RectTransform();
    // Without an element the span shrinks to the single coordinate 0, instead of leaving the
    // inverted start values to reach the gap calculation.
    if (rect == nullptr)
        return {0.0f, 0.0f};
    Camera* camera = PointerNavigationCanvasUtility::GetEventCamera(target.Canvas());
    rect->GetWorldCorners(cornerBuffer);
    for (const Vector3& corner : cornerBuffer) {
        const Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, corner);
        const float v = IsHorizontal(direction) ? s.y : s.x;
        span.Minimum = std::fmin(span.Minimum, v);
        span.Maximum = std::fmax(span.Maximum, v);
    }
    return span;
}

Vector2 PointerNavigationSelector::GetCurrentCenter(
    const PointerNavigationSelectionRequest& request) {
    if (request.HasCurrentTarget)
        return CenterOf(request.CurrentTarget);
    // With no current target, alignment is judged from the middle of the screen, which is (960,
    // 540) at 1920 by 1080.
    return {static_cast<float>(Screen::Width()) * 0.5f,
            static_cast<float>(Screen::Height()) * 0.5f};
}

const PointerNavigationTarget* PointerNavigationSelector::SelectDirectionalTarget(
    const PointerNavigationSelectionRequest& request) {
    const PointerNavigationDirection direction = request.Direction;
    const Vector2 c = CenterOf(request.CurrentTarget);
    // Taken once, since it is the same for every candidate. It is returned by value, so later
    // calls that reuse the corner buffer do not disturb it.
    const PerpendicularSpan current = GetPerpendicularSpan(request.CurrentTarget, direction);
    DirectionalScore best{LARGEST, LARGEST, LARGEST, LARGEST_ID};
    const PointerNavigationTarget* bestTarget = nullptr;
    for (const PointerNavigationTarget& candidate : *request.Targets) {
        // The current target is recognised by its live identity. Once that identity is destroyed
        // nothing matches, and no candidate is skipped here.
        if (candidate.Matches(request.CurrentTarget))
            continue;
        const Vector2 p = CenterOf(candidate);
        const Vector2 delta = p - c;
        if (!IsInDirection(delta, direction)) {
            if (Debug::Enabled)
                Debug::Log(
                    fmt::format("[Directional] '{}' at {} rejected: not in direction {} "
                                "(delta {})",
                                candidate.Name(), Debug::Point(p), DirectionName(direction),
                                Debug::Point(delta)));
            continue;
        }
        const float gap = GetSpanGap(current, GetPerpendicularSpan(candidate, direction));
        const float directional = GetDirectionalDistance(delta, direction);
        const float perpendicular = GetPerpendicularDistance(delta, direction);
        // The ratio weighs the sideways gap against the way travelled. A gap of 20 over 40 pixels
        // scores 0.5 and the same gap over 100 pixels scores 0.2, so the farther target wins
        // because it lies closer to the pressed direction.
        const DirectionalScore score{gap / directional, directional, perpendicular,
                                     candidate.InstanceId()};
        if (Debug::Enabled)
            Debug::Log(fmt::format(
                "[Directional] '{}' at {} ratio={:.3f} directional={:.1f} perpendicular={:.1f}",
                candidate.Name(), Debug::Point(p), score.DirectionRatio, directional,
                perpendicular));
        if (IsBetterDirectionalCandidate(score, best)) {
            best = score;
            bestTarget = &candidate;
        }
    }
    if (bestTarget == nullptr && Debug::Enabled)
        Debug::Log(fmt::format("[Directional] No candidate in direction {}, falling back to wrap",
                               DirectionName(direction)));
    return bestTarget;
}

// Works in two passes, because the edge has to be known before it can be decided which candidates
// stand on it.
const PointerNavigationTarget* PointerNavigationSelector::SelectWrappedTarget(
    const PointerNavigationSelectionRequest& request) {
    const PointerNavigationDirection direction = request.Direction;
    const bool skipCurrent = request.HasCurrentTarget;
    float edge = GetInitialEdgeValue(direction);
    for (const PointerNavigationTarget& candidate : *request.Targets) {
        // The current target may itself be the outermost one. If it set the edge, the others could
        // all fall outside the tolerance and the wrap would find nothing.
        if (skipCurrent && candidate.Matches(request.CurrentTarget))
            continue;
        const float v = GetEdgeValue(CenterOf(candidate), direction);
        if (IsBetterEdgeValue(v, edge, direction))
            edge = v;
    }
    if (Debug::Enabled)
        Debug::Log(fmt::format("[Wrap] Edge value {:.1f} (tolerance 0.5)", edge));
    const Vector2 c = GetCurrentCenter(request);
    WrappedScore best{LARGEST, LARGEST, LARGEST_ID};
    const PointerNavigationTarget* bestTarget = nullptr;
    for (const PointerNavigationTarget& candidate : *request.Targets) {
        if (skipCurrent && candidate.Matches(request.CurrentTarget))
            continue;
        const Vector2 p = CenterOf(candidate);
        const float v = GetEdgeValue(p, direction);
        // Small differences in position still count as one row or column. With the edge at x =
        // 100, a centre at 100.4 stays in the running and one at 100.6 is dropped.
        if (std::fabs(v - edge) > EdgeComparisonTolerance) {
            if (Debug::Enabled)
                Debug::Log(
                    fmt::format("[Wrap] '{}' at {} rejected: edge value {:.1f} outside "
                                "tolerance",
                                candidate.Name(), Debug::Point(p), v));
            continue;
        }
        const bool horizontal = IsHorizontal(direction);
        // On a horizontal wrap from y = 300, edge candidates at y = 280 and y = 340 score 20 and
        // 40, so the first is taken.
        const WrappedScore score{horizontal ? std::fabs(p.y - c.y) : std::fabs(p.x - c.x),
                                 horizontal ? p.y : p.x, candidate.InstanceId()};
        if (Debug::Enabled)
            Debug::Log(fmt::format("[Wrap] '{}' at {} alignment={:.1f} secondary={:.1f}",
                                   candidate.Name(), Debug::Point(p), score.AlignmentDistance,
                                   score.SecondaryDistance));
        if (IsBetterWrappedCandidate(score, best)) {
            best = score;
            bestTarget = &candidate;
        }
    }
    return bestTarget;
}

}  // namespace Valdrin::PointerNavigation
