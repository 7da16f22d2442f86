#pragma once
// An on/off control. A click flips it; onValueChanged reports the new state. Its check mark
// graphic is shown (tint alpha 1) while on and hidden (alpha 0) while off. In a ToggleGroup
// at most one toggle is on; without allowSwitchOff the one that is on cannot be clicked off.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class ToggleGroup;

class Toggle final : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // the check mark
    Event<bool> onValueChanged;

    Toggle() = default;
    Toggle(const Toggle& other);

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);  // raises onValueChanged when the state changes
    void SetIsOnWithoutNotify(bool value);

    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool value, bool notify);
    void ShowCheckMark();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup final : public Cloneable<ToggleGroup> {
public:
    bool allowSwitchOff = false;

    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other);

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // those that are on
    void SetAllTogglesOff(bool notify = true);

    // Toggles call these.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Engine::UI
