/*
 * Keeps hover, press and selection in three flags and turns them into a tint for the control's
 * graphic. The state is worked out afresh from the flags and the interactable check whenever it is
 * asked for, so no stored state can go stale. Event handlers push the tint at once; LateUpdate
 * pushes it again to catch changes that raise no event here, such as an edited colour block.
 * Enabled controls also sit in one shared list.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> all;
    return all;
}
}  // namespace

// Settings are listed by hand: a field added to the class must be added here too, or copies get
// its default.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      ISelectHandler(other),
      IDeselectHandler(other),
      interactable(other.interactable),
      navigable(other.navigable),
      transition(other.transition),
      colors(other.colors),
      targetGraphic(other.targetGraphic) {}

// This is the live list, so enabling or disabling a control while looping over it invalidates the
// loop's iterators.
const std::vector<Selectable*>& Selectable::AllSelectables() {
    return Registry();
}

void Selectable::Awake() {
    if (!RectTransform::Of(gameObject()))
        gameObject().AddComponent<RectTransform>();
}

void Selectable::OnEnable() {
    Registry().push_back(this);
    ApplyTint();
}

void Selectable::OnDisable() {
    std::erase(Registry(), this);
    pointerInside_ = false;
    pointerDown_ = false;
    if (hasSelection_) {
        // The event system is cleared only if it still points here, so a selection that has
        // already moved to another object survives.
        if (EventSystem* es = EventSystem::Current();
            es && es->CurrentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);
        hasSelection_ = false;
    }
    ApplyTint();
}

void Selectable::LateUpdate() {
    ApplyTint();
}

// Although const, this adds the component to the object when none is found.
RectTransform& Selectable::rectTransform() const {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt)
        rt = &gameObject().AddComponent<RectTransform>();
    return *rt;
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable())
        return SelectionState::Disabled;
    // Press needs both flags: dragging off a selected control with the button held shows Selected,
    // and coming back shows Pressed again.
    if (pointerDown_ && pointerInside_)
        return SelectionState::Pressed;
    if (hasSelection_)
        return SelectionState::Selected;
    if (pointerInside_)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
    if (transition != Transition::ColorTint)
        return Color::White();
    Color c;
    switch (CurrentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    return c * colors.colorMultiplier;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get())
        return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    // Changing the transition to None at run time pushes nothing, so the last tint stays on the
    // graphic.
    if (transition != Transition::ColorTint)
        return;
    if (Graphic* g = TargetGraphic())
        g->SetTint(CurrentTint());
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Current())
        es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    pointerDown_ = true;
    Select();
    ApplyTint();
}

// Unlike the press, the release is taken without an interactable check, so a control disabled
// while held down does not stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    ApplyTint();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    ApplyTint();
}

Button::Button(const Button& other)
    : Cloneable<Button, Selectable>(other), IPointerClickHandler() {}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left)
        return;
    Press();
}

void Button::Press() {
    // Checked here rather than in OnPointerClick, so clicks from code obey the same rule.
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Invoke();
}

}  // namespace Engine::UI
