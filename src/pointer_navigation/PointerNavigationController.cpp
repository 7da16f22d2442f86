/*
 * Drives the pointer from LateUpdate, in a fixed order: key handling, the delayed focus of an
 * input field, following the screen, and last a note of whether a field has the focus. Every
 * change of target takes one path: scan, visibility filter, choice, then SetCurrentTarget, which
 * stores the choice and places the pointer. The scanner hands out its own list by reference, so a
 * new scan overwrites what the previous one returned. hasCurrentTarget tells whether currentTarget
 * may be used; hadTarget and lastScreen outlive a lost target and decide whether the pointer snaps
 * to the nearest one or starts afresh.
 */
#include "pointer_navigation/PointerNavigationController.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Device.h"
#include "engine/scene/Find.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "pointer_navigation/PointerNavigationDebug.h"

namespace Valdrin::PointerNavigation {

using namespace Engine;
using namespace Engine::UI;
using Debug = PointerNavigationDebug;
using PointerNavigationCanvasUtility::GetEventCamera;

namespace {
Ref<PointerNavigationController>& Registered() {
    static Ref<PointerNavigationController> instance;
    return instance;
}

// Being selected is not enough: the selected object must carry an InputField that also reports the
// focus. Gives null without an event system or a selection, so callers need no checks of their
// own.
InputField* FocusedInputField() {
    EventSystem* es = EventSystem::Current();
    SceneObject* selected = es != nullptr ? es->CurrentSelectedGameObject() : nullptr;
    if (selected == nullptr)
        return nullptr;
    InputField* field = selected->GetComponent<InputField>();
    return field != nullptr && field->IsFocused() ? field : nullptr;
}
}  // namespace

// Copies the settings only. The target, the pending focus and the other running state start at
// their defaults, and the filter is held by a unique_ptr, which cannot be copied, so the copy
// makes its own.
PointerNavigationController::PointerNavigationController(const PointerNavigationController& other)
    : Cloneable<PointerNavigationController>(other),
      pointerCanvas(other.pointerCanvas),
      pointerRectTransform(other.pointerRectTransform),
      eventSystem(other.eventSystem),
      interactKey(other.interactKey),
      secondaryInteractKey(other.secondaryInteractKey),
      hidePointerWhenNoTargets(other.hidePointerWhenNoTargets),
      logNavigationDebug(other.logNavigationDebug),
      frameMargin(other.frameMargin) {}

PointerNavigationController* PointerNavigationController::Instance() {
    return FindCachedObjectOfType(Registered());
}

bool PointerNavigationController::IsTextInputFocused() {
    return FocusedInputField() != nullptr;
}

// The controller that wakes last takes over the registration. References are resolved before the
// filter is made, as the filter needs the event system; without one yet, later calls make it.
void PointerNavigationController::Awake() {
    Registered() = this;
    ResolveMissingReferences();
    DisablePointerRaycasts();
    if (CanCreateVisibilityFilter())
        CreateVisibilityFilter();
}

// Clears the registration only when it is its own: another controller may have registered since,
// and must stay reachable through Instance.
void PointerNavigationController::OnDestroy() {
    if (Registered().Get() == this)
        Registered() = nullptr;
}

// The state is class-wide, so a controller can start with the navigation already on and then goes
// straight to a first target; otherwise the pointer is hidden.
void PointerNavigationController::Start() {
    if (isEnabled)
        ActivateNavigation();
    else
        DeactivateNavigation();
}

bool PointerNavigationController::KeyPressed(Key key) {
    return Input::GetKeyDown(key) && !Input::IsKeyUsed(key);
}

void PointerNavigationController::HandleKeys() {
    if (KeysBelongToTextInput())
        return;
    // Read before the check of isEnabled, as this key has to work while the navigation is off.
    if (KeyPressed(ToggleNavigationKey))
        TryToggleNavigation();
    if (!isEnabled)
        return;
    // One chain, so a frame gives at most one action: Right and Return pressed together move the
    // pointer and use nothing.
    if (KeyPressed(Key::RightArrow))
        Navigate(PointerNavigationDirection::Right);
    else if (KeyPressed(Key::LeftArrow))
        Navigate(PointerNavigationDirection::Left);
    else if (KeyPressed(Key::UpArrow))
        Navigate(PointerNavigationDirection::Up);
    else if (KeyPressed(Key::DownArrow))
        Navigate(PointerNavigationDirection::Down);
    else if (KeyPressed(interactKey) || KeyPressed(secondaryInteractKey))
        InteractWithCurrentTarget();
}

bool PointerNavigationController::KeysBelongToTextInput() {
    InputField* field = FocusedInputField();
    if (field != nullptr && Input::GetKeyDown(Key::Tab)) {
        // Tab leaves the field keeping its text (Escape is the field's own: it restores).
        field->DeactivateInputField();
        // FocusedInputField starts from the selected object, so clearing the selection also makes
        // sure that no field is found at the end of this frame, and the navigation has its keys
        // back on the next one.
        if (EventSystem* es = EventSystem::Current())
            es->SetSelectedGameObject(nullptr);
        return true;
    }
    // A field that ended its edit on this frame's Return (or lost the focus to it) still
    // owned the key.
    return field != nullptr || textFocusAtFrameEnd;
}

void PointerNavigationController::LateUpdate() {
    // After every Update: a component that acted on a key this frame (and said so) keeps it,
    // and a field focused here sees its first keys next frame.
    HandleKeys();
    if (InputField* field = pendingFocus.Get()) {
        pendingFocus = nullptr;
        field->ActivateInputField();
    }
    FollowScreen();
    // Taken after the pending focus, so it counts a field activated just above. Example: a field
    // has the focus at the end of frame 10 and ends its edit on Return in frame 11. It is no
    // longer focused when the keys are read, but the flag still holds them back; frame 12 is free
    // again.
    textFocusAtFrameEnd = IsTextInputFocused();
}

void PointerNavigationController::TryToggleNavigation() {
    if (isEnabled) {
        isEnabled = false;
        DeactivateNavigation();
    } else {
        // Set before the activation: Navigate returns at once while the flag is off, and no first
        // target would be chosen.
        isEnabled = true;
        ActivateNavigation();
    }
}

void PointerNavigationController::ActivateNavigation() {
    ResolveMissingReferences();
    if (!visibilityFilter && CanCreateVisibilityFilter())
        CreateVisibilityFilter();
    // With the old target forgotten, the step to the right below is a wrap selection, so switching
    // on starts from the first target and not from the one left behind. If references are missing
    // now, FollowScreen makes this first step in a later frame.
    hasCurrentTarget = false;
    hadTarget = false;
    if (HasRequiredReferences())
        Navigate(PointerNavigationDirection::Right);
}

void PointerNavigationController::DeactivateNavigation() {
    hasCurrentTarget = false;
    hadTarget = false;
    currentTarget = {};
    // Hidden whatever hidePointerWhenNoTargets says: that setting is for a navigation that is on
    // but finds nothing.
    if (RectTransform* pointer = pointerRectTransform.Get())
        pointer->gameObject().SetActive(false);
}

void PointerNavigationController::ResolveMissingReferences() {
    if (!pointerCanvas && pointerRectTransform)
        pointerCanvas = FindCanvas(pointerRectTransform->gameObject());
    if (!eventSystem)
        eventSystem = EventSystem::Current();
}

bool PointerNavigationController::CanCreateVisibilityFilter() const {
    return static_cast<bool>(eventSystem);
}

void PointerNavigationController::CreateVisibilityFilter() {
    PointerNavigationVisibilityFilterCreateInfo info;
    info.EventSystem = eventSystem.Get();
    visibilityFilter = std::make_unique<PointerNavigationVisibilityFilter>(info);
}

bool PointerNavigationController::HasRequiredReferences(bool warn) {
    // The event system of the start scene lives for the run; one a scene brought goes with it.
    if (!eventSystem) {
        eventSystem = EventSystem::Current();
        if (eventSystem)
            CreateVisibilityFilter();
    }
    if (pointerCanvas && pointerRectTransform && eventSystem && visibilityFilter)
        return true;
    // FollowScreen asks on every frame and passes false, or the log would fill up for as long as
    // something is missing.
    if (warn)
        LogWarning("PointerNavigationController is missing required runtime references.");
    return false;
}

// The pointer lies over its target, so a graphic of it that took raycasts could catch the mouse
// clicks meant for the target.
void PointerNavigationController::DisablePointerRaycasts() {
    RectTransform* pointer = pointerRectTransform.Get();
    if (pointer == nullptr)
        return;
    for (Graphic* g : pointer->gameObject().GetComponentsInChildren<Graphic>(true))
        g->raycastTarget = false;
}

void PointerNavigationController::Navigate(PointerNavigationDirection direction) {
    if (!isEnabled)
        return;
    ResolveMissingReferences();
    if (!visibilityFilter && CanCreateVisibilityFilter())
        CreateVisibilityFilter();
    if (!HasRequiredReferences())
        return;
    // The debug switch is shared by the whole class and the other scanning paths turn it off, so
    // each step sets it again from this controller's setting, before BeginStep reads it.
    Debug::Enabled = logNavigationDebug;
    if (Debug::Enabled)
        Debug::BeginStep(fmt::format("[PointerNavigation] Navigate {}", DirectionName(direction)));
    std::vector<PointerNavigationTarget>& targets = scanner.Scan();
    if (Debug::Enabled)
        Debug::Log(fmt::format("[Scan] {} targets before visibility filter", targets.size()));
    visibilityFilter->Filter(targets);
    LogFilteredTargets(targets);
    if (targets.empty()) {
        ClearCurrentTarget();
        Debug::EndStep();
        return;
    }
    ResolveCurrentTarget(targets);
    LogCurrentTarget();
    PointerNavigationSelectionRequest request;
    request.Targets = &targets;
    request.CurrentTarget = currentTarget;
    request.Direction = direction;
    request.HasCurrentTarget = hasCurrentTarget;
    const PointerNavigationSelectionResult result = selector.Select(request);
    if (result.HasTarget) {
        if (Debug::Enabled)
            Debug::Log(fmt::format("[Result] Selected '{}' at {}", result.Target.Name(),
                                   Debug::Point(result.Target.GetScreenCenter())));
        // The step is written out before SetCurrentTarget, whose own report goes straight to the
        // log and so follows the step it belongs to.
        Debug::EndStep();
        SetCurrentTarget(result.Target);
    } else {
        if (Debug::Enabled)
            Debug::Log("[Result] No target selected");
        Debug::EndStep();
        ClearCurrentTarget();
    }
}

// Replaces the stored target with the matching entry of a fresh scan. Without a match only the
// flag drops, and the selector is then asked as if there were no current target.
void PointerNavigationController::ResolveCurrentTarget(
    const std::vector<PointerNavigationTarget>& targets) {
    if (!hasCurrentTarget)
        return;
    for (const PointerNavigationTarget& t : targets) {
        if (t.Matches(currentTarget)) {
            currentTarget = t;
            return;
        }
    }
    hasCurrentTarget = false;
}

// Lets the use key act only on a target that passes the scan and the filter at this moment, so a
// button hidden or disabled since the pointer reached it is not pressed.
bool PointerNavigationController::RefreshCurrentTarget() {
    ResolveMissingReferences();
    if (!visibilityFilter && CanCreateVisibilityFilter())
        CreateVisibilityFilter();
    if (!HasRequiredReferences() || !hasCurrentTarget)
        return false;
    Debug::Enabled = false;
    std::vector<PointerNavigationTarget>& targets = scanner.Scan();
    visibilityFilter->Filter(targets);
    ResolveCurrentTarget(targets);
    return hasCurrentTarget;
}

void PointerNavigationController::InteractWithCurrentTarget() {
    if (!isEnabled || !RefreshCurrentTarget())
        return;
    Object* identity = currentTarget.Identity();
    if (auto* field = dynamic_cast<InputField*>(identity)) {
        // Focused once this frame's keys are spent, so the key that focuses it is not typed
        // into it or taken as the end of the edit.
        pendingFocus = field;
        return;
    }
    // The first match wins, so the order counts: a component that is both an interactable and a
    // click handler does its own action and gets no click as well.
    if (auto* button = dynamic_cast<Button*>(identity)) {
        button->Press();
    } else if (auto* interactable = dynamic_cast<IPointerNavigationInteractable*>(identity)) {
        interactable->InteractWithPointerNavigation();
    } else if (auto* clickable = dynamic_cast<IPointerClickHandler*>(identity)) {
        // Toggles and dropdowns react to the use key as to a click.
        PointerEventData click;
        // Filled in as a complete left click, pressed and released at the target's centre, for
        // handlers that look at the button, the position or the click count.
        click.button = InputButton::Left;
        click.position = currentTarget.GetScreenCenter();
        click.pressPosition = click.position;
        click.eligibleForClick = true;
        click.clickCount = 1;
        clickable->OnPointerClick(click);
    } else {
        const auto* component = dynamic_cast<Component*>(identity);
        LogInfo(std::string("Pointer navigation interacted with custom target: ") +
                (component != nullptr ? component->Name() : currentTarget.Name()));
        return;
    }
    // The action may have hidden or removed its own target, so the pointer chooses again from
    // where it stands. Input fields and targets without an action have returned above and keep the
    // pointer as it is.
    UpdatePointerToClosestNavigationTarget();
}

void PointerNavigationController::UpdatePointerToClosestNavigationTarget() {
    ResolveMissingReferences();
    if (!visibilityFilter && CanCreateVisibilityFilter())
        CreateVisibilityFilter();
    if (!HasRequiredReferences())
        return;
    Debug::Enabled = false;
    std::vector<PointerNavigationTarget>& targets = scanner.Scan();
    visibilityFilter->Filter(targets);
    if (targets.empty()) {
        ClearCurrentTarget();
        return;
    }
    // Measured from the pointer itself and not from the stored target, which may be gone by now.
    const Vector2 q = GetPointerScreenCenter();
    const PointerNavigationTarget* best = nullptr;
    float bestDistance = 0.0f;
    for (const PointerNavigationTarget& t : targets) {
        const float d = GetSquaredDistance(t.GetScreenCenter(), q);
        // Strictly smaller, so of two equally near targets the one scanned first is kept. The
        // first pass always sets best, which is why it can be dereferenced after the loop.
        if (best == nullptr || d < bestDistance) {
            best = &t;
            bestDistance = d;
        }
    }
    SetCurrentTarget(*best);
}

void PointerNavigationController::SetCurrentTarget(const PointerNavigationTarget& target) {
    currentTarget = target;
    hasCurrentTarget = true;
    hadTarget = true;
    // Kept when the target is lost later: FollowScreen uses it to tell a target that was covered
    // from a screen that has gone.
    lastScreen = ScreenOf(target);
    if (RectTransform* pointer = pointerRectTransform.Get())
        pointer->gameObject().SetActive(true);
    MovePointerToTarget(target);
    ReportTarget(target);
}

void PointerNavigationController::ReportTarget(const PointerNavigationTarget& target) const {
    const RectTransform* rect = target.RectTransform();
    if (rect == nullptr)
        return;
    // Window pixels from the top left, as the other layout reports give them.
    const Rect screen = RectTransformUtility::ScreenRect(*rect, GetEventCamera(target.Canvas()));
    const Vector2 c = screen.Center();
    const SceneObject* parent = rect->gameObject().Parent();
    // Screen y grows upwards and the report counts from the top, so y is turned round: in a window
    // 1080 high, a centre at y 800 is reported as 280.
    LogInfo(fmt::format(
        "Pointer on {}{}{} at {},{} size {}x{}", parent != nullptr ? parent->Name() : "",
        parent != nullptr ? "/" : "", rect->gameObject().Name(), static_cast<int>(std::lround(c.x)),
        static_cast<int>(std::lround(static_cast<float>(Screen::Height()) - c.y)),
        static_cast<int>(std::lround(screen.width)), static_cast<int>(std::lround(screen.height))));
}

// Leaves hadTarget and lastScreen alone, so that FollowScreen can return to the nearest target
// once something is visible again.
void PointerNavigationController::ClearCurrentTarget() {
    hasCurrentTarget = false;
    if (hidePointerWhenNoTargets) {
        if (RectTransform* pointer = pointerRectTransform.Get())
            pointer->gameObject().SetActive(false);
    }
}

void PointerNavigationController::MovePointerToTarget(const PointerNavigationTarget& target) {
    RectTransform* pointer = pointerRectTransform.Get();
    if (pointer == nullptr || !target.IsValid())
        return;
    RectTransform* parent = pointer->ParentRectTransform();
    if (parent == nullptr) {
        pointer->SetPosition(target.GetWorldCenter());
        return;
    }
    const Camera* camera = GetEventCamera(pointerCanvas.Get());
    if (frameMargin >= 0.0f) {
        const Rect screen = RectTransformUtility::ScreenRect(*target.RectTransform(),
                                                             GetEventCamera(target.Canvas()));
        const float scale = pointerCanvas ? pointerCanvas->ScaleFactor() : 1.0f;
        // Pixels become pointer canvas units before the margin is added on both sides: a target of
        // 300x90 pixels at scale 1.5 with margin 12 gives 200 + 24 by 60 + 24, so 224x84. The size
        // delta equals the size only while the pointer's anchors coincide. This has to come before
        // the position, which depends on the new size.
        pointer->SetSizeDelta({screen.width / scale + 2.0f * frameMargin,
                               screen.height / scale + 2.0f * frameMargin});
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, target.GetScreenCenter(),
                                                                  camera, local))
        return;
    // The anchored position is measured from the anchor point in the parent's rectangle.
    const Rect parentRect = parent->GetRect();
    const Vector2 anchor = pointer->AnchorMin();
    // For a parent rectangle that starts at (-960, -540) and measures 1920x1080, an anchor of
    // (0.5, 0.5) gives (0, 0) and an anchor of (0, 0) gives (-960, -540).
    const Vector2 reference{parentRect.x + parentRect.width * anchor.x,
                            parentRect.y + parentRect.height * anchor.y};
    const Vector2 pivot = pointer->Pivot();
    const Vector2 size = pointer->GetRect().Size();
    // The anchored position places the pivot, but it is the pointer's centre that must meet the
    // target's. A pivot of (0, 0) on a 200x100 pointer shifts it by (-100, -50); a centred pivot
    // shifts nothing.
    pointer->SetAnchoredPosition(local - reference +
                                 Vector2{(pivot.x - 0.5f) * size.x, (pivot.y - 0.5f) * size.y});
}

Vector2 PointerNavigationController::GetPointerScreenCenter() const {
    const RectTransform* pointer = pointerRectTransform.Get();
    if (pointer == nullptr)
        return {};
    return RectTransformUtility::WorldToScreenPoint(GetEventCamera(pointerCanvas.Get()),
                                                    pointer->WorldCenter());
}

// Squared distances sort like real ones and need no root: offsets (30, 40) and (0, 60) give 2500
// and 3600, so the first is nearer.
float PointerNavigationController::GetSquaredDistance(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void PointerNavigationController::LogFilteredTargets(
    const std::vector<PointerNavigationTarget>& targets) {
    if (!Debug::Enabled)
        return;
    Debug::Log(fmt::format("[Filter] {} targets remain after visibility filter:", targets.size()));
    for (const PointerNavigationTarget& t : targets)
        Debug::Log(fmt::format("    '{}' at {}", t.Name(), Debug::Point(t.GetScreenCenter())));
}

void PointerNavigationController::LogCurrentTarget() {
    if (!Debug::Enabled)
        return;
    if (!hasCurrentTarget)
        Debug::Log("[Current] None — wrap selection will be used");
    else
        Debug::Log(fmt::format("[Current] '{}' at {}", currentTarget.Name(),
                               Debug::Point(currentTarget.GetScreenCenter())));
}

// The root of the hierarchy stands for the screen, as it can still be there when only the target
// or a panel round it has gone.
SceneObject* PointerNavigationController::ScreenOf(const PointerNavigationTarget& target) const {
    const RectTransform* rect = target.RectTransform();
    return rect != nullptr ? &rect->gameObject().Root() : nullptr;
}

void PointerNavigationController::FollowScreen() {
    if (!isEnabled || !HasRequiredReferences(false))
        return;
    Debug::Enabled = false;
    if (hasCurrentTarget) {
        if (visibilityFilter->IsVisible(currentTarget)) {
            MovePointerToTarget(currentTarget);
            return;
        }
        if (lastScreen) {
            // Covered, hidden or gone: the nearest visible target, when there is one.
            UpdatePointerToClosestNavigationTarget();
            return;
        }
        // Its whole screen went (a scene change): the new one starts on its first target.
        ClearCurrentTarget();
        // Without this the choice at the end could still take the new screen for the old one;
        // cleared, it leads to Navigate and a first target.
        hadTarget = false;
        currentTarget = {};
    }
    // Nothing under the pointer (the screen was covered, or another screen came): as soon as
    // something can be used again, go to it.
    std::vector<PointerNavigationTarget>& targets = scanner.Scan();
    // This scan only answers whether anything can be used. Both calls below scan again into the
    // same list, so nothing may be kept from it.
    visibilityFilter->Filter(targets);
    if (targets.empty())
        return;
    if (hadTarget && lastScreen)
        UpdatePointerToClosestNavigationTarget();
    else
        Navigate(PointerNavigationDirection::Right);
}

}  // namespace Valdrin::PointerNavigation
