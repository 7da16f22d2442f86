#pragma once
// A one-line text entry. Clicking it selects it, which focuses it; while focused, the text
// typed on the keyboard in each frame is appended (Backspace removes the last character),
// Return or Keypad Enter ends the edit, Escape ends it restoring the text from before the
// edit. Selecting something else also ends the edit. onValueChanged reports every change,
// onEndEdit the text when the edit ends.
//
// The text label shows the display form (Password: one '*' per character) and the
// placeholder is shown only while the text is empty. characterLimit counts characters (not
// bytes); 0 means no limit. Control characters in typed text are ignored.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Text;

enum class ContentType { Standard, Password, IntegerNumber, DecimalNumber };

class InputField final : public Cloneable<InputField, Selectable>, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    char asteriskChar = '*';
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    InputField() = default;
    InputField(const InputField& other);

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit and content type); raises onValueChanged when it changes.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    // What the label shows.
    std::string DisplayText() const;

    bool IsFocused() const { return focused_; }
    // Focus from code (selects it when there is an event system).
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    std::string Filter(const std::string& current, const std::string& typed) const;
    void Assign(std::string value, bool notify);
    void RefreshLabel();
    void EndEdit(bool restore);

    std::string text_;
    std::string textBeforeEdit_;
    bool focused_ = false;
};

}  // namespace Engine::UI
