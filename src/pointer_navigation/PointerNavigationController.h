#pragma once
// Turns key presses into pointer moves and actions. K switches the navigation on and off
// (the state is class-wide, so it carries over to every scene); while it is on, a pointer
// sits on the current target, each arrow key scans the screen, keeps the visible targets and
// moves to the one the selector picks in that direction, and Return or Space uses the current
// target: a button is clicked, a toggle flipped, a dropdown opened, an input field focused,
// and a game component that implements IPointerNavigationInteractable does its own action.
//
// Beyond the key presses the pointer follows the screen: it moves with its target when the
// target moves (a camera travel, a sliding panel), and when the target is hidden, covered or
// gone it snaps to the visible target nearest to where it was; on a new screen (a scene
// loaded) it starts on the first target a wrap to the right gives, once anything is visible.
//
// While a text field has the keyboard focus, K, the arrows, Space and Return belong to the
// field (typing a name with a "k" does not switch the navigation); Escape or Tab leave it.
// One key press acts once: the frame in which a field ends its edit on Return does not use
// the current target as well, and a key another component acted on in its Update (the
// calculator's Return for "=", say, marked with Input::UseKey) is left to it: the controller
// reads the keys in LateUpdate.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "pointer_navigation/PointerNavigationScanner.h"
#include "pointer_navigation/PointerNavigationSelector.h"
#include "pointer_navigation/PointerNavigationVisibilityFilter.h"

namespace Valdrin::PointerNavigation {

class PointerNavigationController final : public Engine::Cloneable<PointerNavigationController> {
public:
    static constexpr Engine::Key ToggleNavigationKey = Engine::Key::K;

    // Class-wide: false at application start.
    static bool IsEnabled() { return isEnabled; }
    // The controller alive now (the one registered last), or null.
    static PointerNavigationController* Instance();

    Engine::Ref<Engine::UI::Canvas> pointerCanvas;
    Engine::Ref<Engine::UI::RectTransform> pointerRectTransform;
    Engine::Ref<Engine::UI::EventSystem> eventSystem;
    Engine::Key interactKey = Engine::Key::Return;
    Engine::Key secondaryInteractKey = Engine::Key::Space;
    bool hidePointerWhenNoTargets = true;
    bool logNavigationDebug = false;
    // Grows the pointer's frame to the target's size plus this margin on every side (pointer
    // canvas units); a pointer without a frame keeps its size when this is negative.
    float frameMargin = 12.0f;

    PointerNavigationController() = default;
    PointerNavigationController(const PointerNavigationController& other);

    bool HasCurrentTarget() const { return hasCurrentTarget; }
    const PointerNavigationTarget& CurrentTarget() const { return currentTarget; }
    // A text field has the keyboard focus (the navigation keys are the field's).
    static bool IsTextInputFocused();

    // Switches the class-wide state back off (a fresh start in tests).
    static void ResetClassState() { isEnabled = false; }

    // One step as an arrow key gives it: scan, filter, select, move the pointer. Nothing
    // while the navigation is off.
    void Navigate(PointerNavigationDirection direction);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void TryToggleNavigation();
    void ActivateNavigation();
    void DeactivateNavigation();
    void InteractWithCurrentTarget();

    void ResolveMissingReferences();
    bool CanCreateVisibilityFilter() const;
    void CreateVisibilityFilter();
    bool HasRequiredReferences(bool warn = true);
    void DisablePointerRaycasts();

    void ResolveCurrentTarget(const std::vector<PointerNavigationTarget>& targets);
    bool RefreshCurrentTarget();
    void UpdatePointerToClosestNavigationTarget();
    void SetCurrentTarget(const PointerNavigationTarget& target);
    // "Pointer on Parent/Name at x,y size WxH" in window pixels, for tools that drive the game
    // with real keys.
    void ReportTarget(const PointerNavigationTarget& target) const;
    void ClearCurrentTarget();
    void MovePointerToTarget(const PointerNavigationTarget& target);
    Engine::Vector2 GetPointerScreenCenter() const;
    static float GetSquaredDistance(Engine::Vector2 firstPosition, Engine::Vector2 secondPosition);
    void LogFilteredTargets(const std::vector<PointerNavigationTarget>& targets);
    void LogCurrentTarget();

    // Keeps the pointer on a visible target as the screen changes (see above).
    void FollowScreen();
    // Leaves a text field on Tab; true while the keys belong to a field.
    bool KeysBelongToTextInput();
    void HandleKeys();
    // Went down this frame and nothing else acted on it (Input::UseKey).
    static bool KeyPressed(Engine::Key key);
    Engine::SceneObject* ScreenOf(const PointerNavigationTarget& target) const;

    static inline bool isEnabled = false;

    PointerNavigationScanner scanner;
    PointerNavigationSelector selector;
    std::unique_ptr<PointerNavigationVisibilityFilter> visibilityFilter;
    PointerNavigationTarget currentTarget;
    bool hasCurrentTarget = false;

    // The root object of the screen the pointer was last on: when it is gone, a scene change
    // took the pointer's screen away and the new screen starts from its first target.
    Engine::Ref<Engine::SceneObject> lastScreen;
    bool hadTarget = false;
    // A text field focused at the end of the last frame: this frame's keys were typed into it.
    bool textFocusAtFrameEnd = false;
    // A field the use key focuses once this frame's keys are spent.
    Engine::Ref<Engine::UI::InputField> pendingFocus;
};

}  // namespace Valdrin::PointerNavigation
