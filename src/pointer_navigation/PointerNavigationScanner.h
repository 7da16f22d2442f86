#pragma once
// Collects every candidate target of the moment: first the usable controls, then the game
// components that offer themselves. Which of them the player can really see is the
// visibility filter's question.
#include <vector>

#include "pointer_navigation/PointerNavigationTarget.h"

namespace Valdrin::PointerNavigation {

class PointerNavigationScanner {
public:
    // Clears and refills the same list, which the caller may change in place.
    std::vector<PointerNavigationTarget>& Scan();
    std::vector<PointerNavigationTarget>& Targets() { return targets; }

private:
    void AddSelectableTargets();
    void AddCustomTargets();
    bool ContainsIdentity(const Engine::Object* identity) const;

    std::vector<PointerNavigationTarget> targets;
};

}  // namespace Valdrin::PointerNavigation
