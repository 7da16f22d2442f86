#pragma once
// What the keyboard pointer navigation works with: the four directions, the target record
// (an element standing for something the player can use, the thing itself, and the canvas its
// screen place is seen through), and the two interfaces through which a game component offers
// itself as a target and reacts to the use key. The money pieces implement both.
//
// Controls (buttons, toggles, input fields, dropdowns) are targets by themselves; a game
// component that implements IPointerNavigationTarget joins the scan by registering while it
// is enabled (PointerNavigationTargets). Anything under an object carrying
// PointerNavigationExcluded is left out.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Camera;
}

namespace Valdrin::PointerNavigation {

enum class PointerNavigationDirection : std::int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

inline bool IsHorizontal(PointerNavigationDirection direction) {
    return static_cast<std::int32_t>(direction) < 2;
}
// "Left", "Right", "Up", "Down".
const char* DirectionName(PointerNavigationDirection direction);

class IPointerNavigationTarget {
public:
    virtual ~IPointerNavigationTarget() = default;
    // The element whose area stands for the target.
    virtual Engine::UI::RectTransform* PointerNavigationRectTransform() const = 0;
    // The object compared and used, as a rule the component itself.
    virtual Engine::Object* PointerNavigationIdentity() = 0;
    // Whether it may be a target now.
    virtual bool IsPointerNavigationTargetEligible() const = 0;
};

class IPointerNavigationInteractable {
public:
    virtual ~IPointerNavigationInteractable() = default;
    // The use key was pressed while this was the current target.
    virtual void InteractWithPointerNavigation() = 0;
};

// The custom targets the scanner asks, in the order they registered. A component registers
// when it is enabled and leaves when it is disabled (which also runs before it is destroyed).
namespace PointerNavigationTargets {
void Register(IPointerNavigationTarget& target);
void Unregister(IPointerNavigationTarget& target);
const std::vector<IPointerNavigationTarget*>& All();
}  // namespace PointerNavigationTargets

// Marks an object whose controls (and custom targets), itself and below, the pointer never
// goes to: decorations that happen to be buttons, or a control the screen reaches otherwise.
class PointerNavigationExcluded final : public Engine::Cloneable<PointerNavigationExcluded> {
public:
    // True when the object or one of its ancestors carries an enabled marker.
    static bool Applies(const Engine::SceneObject& object);
};

struct PointerNavigationTarget {
    Engine::Ref<Engine::UI::RectTransform> rectTransform;
    Engine::Ref<Engine::Object> identity;
    Engine::Ref<Engine::UI::Canvas> canvas;

    // Where the target stood on the screen when the visibility filter passed it: its screen
    // centre and the bounds of its four projected corners. A navigation step reads these
    // instead of placing every element again; the screen does not change within a step.
    struct ScreenGeometry {
        Engine::Vector2 center;
        Engine::Vector2 min;
        Engine::Vector2 max;
    };
    std::optional<ScreenGeometry> measured;

    PointerNavigationTarget() = default;
    PointerNavigationTarget(Engine::UI::RectTransform* rectTransform, Engine::Object* identity,
                            Engine::UI::Canvas* canvas);

    Engine::UI::RectTransform* RectTransform() const { return rectTransform.Get(); }
    Engine::Object* Identity() const { return identity.Get(); }
    Engine::UI::Canvas* Canvas() const { return canvas.Get(); }
    // All three present and none destroyed.
    bool IsValid() const;

    // The centre of the element's rectangle in world space, and seen on the screen through
    // the canvas's event camera (pixels, origin lower left).
    Engine::Vector3 GetWorldCenter() const;
    Engine::Vector2 GetScreenCenter() const;
    // The same live identity.
    bool Matches(const PointerNavigationTarget& other) const;
    // The identity's instance identifier (the last tie-break of every choice).
    std::int32_t InstanceId() const;
    // The name of the element's scene object, or "<destroyed>".
    const char* Name() const;
};

namespace PointerNavigationCanvasUtility {
// No camera for an absent canvas or one drawn as a screen-space overlay; otherwise the
// camera that canvas is seen through.
Engine::Camera* GetEventCamera(const Engine::UI::Canvas* canvas);
// The nearest canvas at or above the element, when it is enabled on an active object.
Engine::UI::Canvas* GetActiveCanvas(const Engine::UI::RectTransform* element);
}  // namespace PointerNavigationCanvasUtility

}  // namespace Valdrin::PointerNavigation
