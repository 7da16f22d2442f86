/*
 * Carries out the toggle's state changes and the group's rule that turning one on turns the others
 * off. Clicks and both setters go through Toggle::Set, which stores the state, repaints the mark,
 * tells the group and then raises the event. The group calls back into the other toggles' setters,
 * so Set runs nested and the order of its steps matters. A toggle enters its group's list on
 * OnEnable or SetGroup and leaves it on OnDisable.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace Engine::UI {

// The copy keeps the graphic, state and group but starts without listeners, and it is not yet in
// the group's list: OnEnable puts it there.
Toggle::Toggle(const Toggle& other)
    : Cloneable<Toggle, Selectable>(other),
      IPointerClickHandler(),
      graphic(other.graphic),
      isOn_(other.isOn_),
      group_(other.group_) {}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get())
        g->RegisterToggle(*this);
    ShowCheckMark();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get())
        g->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get())
        old->UnregisterToggle(*this);
    group_ = group;
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn_)
            group->NotifyToggleOn(*this, true);
    }
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn_)
        return;
    ToggleGroup* g = group_.Get();
    if (!value && g && !g->allowSwitchOff && IsActiveAndEnabled()) {
        // The only one on in its group stays on.
        auto on = g->ActiveToggles();
        if (on.size() == 1 && on.front() == this)
            return;
    }
    // Stored before the group hears of it. With A on and B being turned on, ActiveToggles() then
    // gives both, so A's own Set(false) is not refused by the size-1 test above.
    isOn_ = value;
    ShowCheckMark();
    if (value && g)
        g->NotifyToggleOn(*this, notify);
    if (notify)
        onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheckMark() {
    if (Graphic* check = graphic.Get())
        check->SetTint(Color::White().WithAlpha(isOn_ ? 1.0f : 0.0f));
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left)
        return;
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!isOn_);
}

ToggleGroup::ToggleGroup(const ToggleGroup& other)
    : Cloneable<ToggleGroup>(other), allowSwitchOff(other.allowSwitchOff) {}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (const auto& t : toggles_)
        if (t.Get() == &toggle)
            return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Walks a copy, since onValueChanged listeners may register or unregister toggles while the
    // loop runs.
    auto snapshot = toggles_;
    for (const auto& t : snapshot) {
        Toggle* other = t.Get();
        if (!other || other == &toggle || !other->IsOn())
            continue;
        if (notify) {
            other->SetIsOn(false);
        } else {
            other->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& t : toggles_)
        if (Toggle* toggle = t.Get(); toggle && toggle->IsOn())
            on.push_back(toggle);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Without this the last toggle still on would refuse to go off in Set.
    allowSwitchOff = true;
    auto snapshot = toggles_;
    for (const auto& t : snapshot) {
        if (Toggle* toggle = t.Get()) {
            if (notify) {
                toggle->SetIsOn(false);
            } else {
                toggle->SetIsOnWithoutNotify(false);
            }
        }
    }
    allowSwitchOff = old;
}

}  // namespace Engine::UI
