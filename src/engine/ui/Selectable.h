#pragma once
// The base of every control (buttons, toggles, input fields, dropdowns): the interactable
// flag, the colour block that tints the target graphic by state, hover/press/selection
// tracking from pointer events, and the list of all enabled controls (what the keyboard
// pointer navigation scans).
//
// Tints switch at once (fadeDuration is kept for palettes and renderers that fade).
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace Engine::UI {

class Graphic;
class RectTransform;

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    static ColorBlock Default() { return {}; }
};

enum class Transition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    // Whether a keyboard navigation may move to it (a transparent blocker behind an open list,
    // say, is clicked beside the list but never pointed at).
    bool navigable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // when unset, the graphic on the same object

    // The own flag and every canvas group above allowing interaction.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    // The colour the target graphic is multiplied with now.
    Color CurrentTint() const;
    // Pushes the current tint to the target graphic (done on every state change and frame).
    void ApplyTint();

    // Makes this the event system's selection.
    void Select();
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }
    bool HasSelection() const { return hasSelection_; }

    RectTransform& rectTransform() const;

    // Enabled controls on active objects, in the order they were enabled.
    static const std::vector<Selectable*>& AllSelectables();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    Selectable() = default;
    // Copies settings; the copy starts without hover, press or selection.
    Selectable(const Selectable& other);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    Graphic* TargetGraphic() const;

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

// A push button. Clicks (a press and release over it) raise onClick while it is interactable.
// A copy made by Instantiate starts without listeners: they usually capture the original.
class Button final : public Cloneable<Button, Selectable>, public IPointerClickHandler {
public:
    Event<> onClick;

    Button() = default;
    Button(const Button& other);

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks it from code (as a keyboard submit would); ignored when not interactable.
    void Press();
};

}  // namespace Engine::UI
