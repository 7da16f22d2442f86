#pragma once
// A choice among text options. The caption label shows the chosen option. A click opens a
// list of the options above everything on the root canvas, with a transparent blocker behind
// it; clicking an option chooses it and closes the list, clicking the blocker just closes it.
// onValueChanged reports a changed value (also when set from code with SetValue).
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Text;

class Dropdown final : public Cloneable<Dropdown, Selectable>, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::string image;  // sprite id, may be empty
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    Event<int> onValueChanged;
    float itemHeight = 30.0f;
    Color listColor = Color::White();
    Color itemTextColor = Color::Black();

    Dropdown() = default;
    Dropdown(const Dropdown& other);

    int Value() const { return value_; }
    // Clamped to the options; raises onValueChanged when it changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void RefreshShownValue();

    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);

    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The open list's item objects, in option order (empty while closed).
    std::vector<SceneObject*> ListItems() const;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    int value_ = 0;
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
};

}  // namespace Engine::UI
