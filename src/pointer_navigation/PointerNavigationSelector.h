#pragma once
// Picks the target an arrow key moves to. First the best target lying in the pressed
// direction from the current one (directional selection): the one whose extent across the
// direction overlaps the current target's, or comes closest to it for the way travelled; then
// the nearest along the direction, then across it. Without one, or without a current target,
// the pointer wraps: among the targets on the far edge of the screen it takes the one best
// aligned with the current target (or with the screen centre). Every comparison ends in the
// instance identifiers, so the list's order never changes the answer.
//
// Positions are screen pixels, origin lower left, y upwards.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "pointer_navigation/PointerNavigationTarget.h"

namespace Valdrin::PointerNavigation {

struct PointerNavigationSelectionRequest {
    const std::vector<PointerNavigationTarget>* Targets = nullptr;
    PointerNavigationTarget CurrentTarget;
    PointerNavigationDirection Direction = PointerNavigationDirection::Right;
    bool HasCurrentTarget = false;
};

struct PointerNavigationSelectionResult {
    PointerNavigationTarget Target;
    bool HasTarget = false;
};

class PointerNavigationSelector {
public:
    static constexpr float MinimumDirectionalDistance = 0.01f;
    static constexpr float EdgeComparisonTolerance = 0.5f;
    static constexpr int CornerCount = 4;

    struct PerpendicularSpan {
        float Minimum = 0.0f;
        float Maximum = 0.0f;
    };
    struct DirectionalScore {
        float DirectionRatio;
        float DirectionalDistance;
        float PerpendicularDistance;
        std::int32_t Identity;
    };
    struct WrappedScore {
        float AlignmentDistance;
        float SecondaryDistance;
        std::int32_t Identity;
    };

    PointerNavigationSelectionResult Select(const PointerNavigationSelectionRequest& request);

    // The pieces of the choice, each a pure function of its arguments.
    static bool IsInDirection(Engine::Vector2 delta, PointerNavigationDirection direction);
    static float GetDirectionalDistance(Engine::Vector2 delta,
                                        PointerNavigationDirection direction);
    static float GetPerpendicularDistance(Engine::Vector2 delta,
                                          PointerNavigationDirection direction);
    static float GetSpanGap(PerpendicularSpan first, PerpendicularSpan second);
    static bool IsBetterDirectionalCandidate(const DirectionalScore& score,
                                             const DirectionalScore& bestScore);
    static bool IsBetterWrappedCandidate(const WrappedScore& score, const WrappedScore& bestScore);
    static float GetInitialEdgeValue(PointerNavigationDirection direction);
    static float GetEdgeValue(Engine::Vector2 center, PointerNavigationDirection direction);
    static bool IsBetterEdgeValue(float candidateEdgeValue, float edgeValue,
                                  PointerNavigationDirection direction);
    static PointerNavigationDirection RotateDirection(PointerNavigationDirection direction);

private:
    const PointerNavigationTarget* SelectDirectionalTarget(
        const PointerNavigationSelectionRequest& request);
    const PointerNavigationTarget* SelectWrappedTarget(
        const PointerNavigationSelectionRequest& request);
    PerpendicularSpan GetPerpendicularSpan(const PointerNavigationTarget& target,
                                           PointerNavigationDirection direction);
    static Engine::Vector2 GetCurrentCenter(const PointerNavigationSelectionRequest& request);

    std::array<Engine::Vector3, CornerCount> cornerBuffer{};
};

}  // namespace Valdrin::PointerNavigation
