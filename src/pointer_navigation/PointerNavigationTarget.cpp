#include "pointer_navigation/PointerNavigationTarget.h"

#include <algorithm>
#include <unordered_set>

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
// The targets in the order they came, and a set to answer "already there" at once: a wallet
// of a thousand pieces shown and hidden again registers every piece, and a search of the whole
// list for each would cost a thousand times a thousand.
std::vector<IPointerNavigationTarget*>& Registered() {
    static std::vector<IPointerNavigationTarget*> all;
    return all;
}
std::unordered_set<const IPointerNavigationTarget*>& Members() {
    static std::unordered_set<const IPointerNavigationTarget*> members;
    return members;
}
}  // namespace

void Register(IPointerNavigationTarget& target) {
    if (Members().insert(&target).second)
        Registered().push_back(&target);
}

void Unregister(IPointerNavigationTarget& target) {
    if (Members().erase(&target) == 0)
        return;
    // Each target is there once: the first match is the one.
    auto& all = Registered();
    all.erase(std::find(all.begin(), all.end(), &target));
}

const std::vector<IPointerNavigationTarget*>& All() {
    return Registered();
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
