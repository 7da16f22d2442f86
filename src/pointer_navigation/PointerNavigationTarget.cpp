#include "pointer_navigation/PointerNavigationTarget.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Valdrin::PointerNavigation {

using namespace Engine;
using namespace Engine::UI;

const char* DirectionName(PointerNavigationDirection direction) {
    switch (direction) {
        case PointerNavigationDirection::Left:
            return "Left";
        case PointerNavigationDirection::Right:
            return "Right";
        case PointerNavigationDirection::Up:
            return "Up";
        case PointerNavigationDirection::Down:
            return "Down";
    }
    return "?";
}

namespace PointerNavigationTargets {
namespace {
// The targets in the order they came, with each one's place in that list: a wallet of a
// thousand pieces shown and hidden again registers and unregisters every piece, oldest first,
// and neither a search of the list nor closing it up at each one may cost a thousand times a
// thousand. A target that leaves leaves an empty place, and the places are closed in one
// pass when the list is next read.
struct Targets {
    std::vector<IPointerNavigationTarget*> order;
    std::unordered_map<const IPointerNavigationTarget*, size_t> place;
    size_t gaps = 0;

    void Close() {
        std::erase(order, nullptr);
        for (size_t i = 0; i < order.size(); ++i) place[order[i]] = i;
        gaps = 0;
    }
};
Targets& Registered() {
    static Targets targets;
    return targets;
}
}  // namespace

void Register(IPointerNavigationTarget& target) {
    Targets& targets = Registered();
    if (targets.place.emplace(&target, targets.order.size()).second)
        targets.order.push_back(&target);
}

void Unregister(IPointerNavigationTarget& target) {
    Targets& targets = Registered();
    auto it = targets.place.find(&target);
    if (it == targets.place.end())
        return;
    const size_t at = it->second;
    targets.place.erase(it);
    if (at + 1 == targets.order.size()) {
        targets.order.pop_back();
    } else {
        targets.order[at] = nullptr;
        ++targets.gaps;
    }
}

const std::vector<IPointerNavigationTarget*>& All() {
    Targets& targets = Registered();
    if (targets.gaps > 0)
        targets.Close();
    return targets.order;
}
}  // namespace PointerNavigationTargets

bool PointerNavigationExcluded::Applies(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        const auto* marker = o->GetComponent<PointerNavigationExcluded>();
        if (marker != nullptr && marker->Enabled())
            return true;
    }
    return false;
}

PointerNavigationTarget::PointerNavigationTarget(UI::RectTransform* rectTransform_,
                                                 Object* identity_, UI::Canvas* canvas_)
    : rectTransform(rectTransform_), identity(identity_), canvas(canvas_) {}

bool PointerNavigationTarget::IsValid() const {
    return rectTransform && identity && canvas;
}

Vector3 PointerNavigationTarget::GetWorldCenter() const {
    const UI::RectTransform* rect = rectTransform.Get();
    return rect != nullptr ? rect->WorldCenter() : Vector3{};
}

Vector2 PointerNavigationTarget::GetScreenCenter() const {
    return RectTransformUtility::WorldToScreenPoint(
        PointerNavigationCanvasUtility::GetEventCamera(canvas.Get()), GetWorldCenter());
}

bool PointerNavigationTarget::Matches(const PointerNavigationTarget& other) const {
    const Object* mine = identity.Get();
    return mine != nullptr && mine == other.identity.Get();
}

std::int32_t PointerNavigationTarget::InstanceId() const {
    const Object* o = identity.Get();
    return o != nullptr ? o->InstanceId() : 0;
}

const char* PointerNavigationTarget::Name() const {
    const UI::RectTransform* rect = rectTransform.Get();
    return rect != nullptr ? rect->gameObject().Name().c_str() : "<destroyed>";
}

namespace PointerNavigationCanvasUtility {

Camera* GetEventCamera(const UI::Canvas* canvas) {
    if (IsAbsent(canvas) || canvas->EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    return canvas->EventCamera();
}

UI::Canvas* GetActiveCanvas(const UI::RectTransform* element) {
    if (IsAbsent(element))
        return nullptr;
    UI::Canvas* canvas = FindCanvas(element->gameObject());
    if (IsAbsent(canvas) || !canvas->IsActiveAndEnabled())
        return nullptr;
    return canvas;
}

}  // namespace PointerNavigationCanvasUtility

}  // namespace Valdrin::PointerNavigation
