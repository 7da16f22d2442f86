/*
 * Keeps a UTF-8 string, filters what is typed into it and mirrors it to a label and a placeholder.
 * Changes pass through Assign, which refreshes the label before it raises the change event. Focus
 * goes by way of the event system: a click selects the object, OnSelect then sets the focus, and
 * losing the selection or being disabled ends the edit. EndEdit is the common way out of an edit.
 */
#include "engine/ui/InputField.h"

#include "engine/scene/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

namespace {
int CodePoints(const std::string& s) {
    int n = 0;
    // Continuation bytes look like 10xxxxxx; counting the other bytes counts the characters.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        // Bytes go from the back until a lead byte has gone, so a three-byte character disappears
        // whole.
        if ((c & 0xC0) != 0x80)
            break;
    }
}

// The UTF-8 sequences of a text, one per character.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length. A stray byte counts as one, and substr shortens a
        // sequence cut off at the end.
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 1;
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}
}  // namespace

InputField::InputField(const InputField& other)
    : Cloneable<InputField, Selectable>(other),
      IPointerClickHandler(),
      textComponent(other.textComponent),
      placeholder(other.placeholder),
      contentType(other.contentType),
      characterLimit(other.characterLimit),
      asteriskChar(other.asteriskChar),
      text_(other.text_) {}

void InputField::Start() {
    RefreshLabel();
}

std::string InputField::Filter(const std::string& current, const std::string& typed) const {
    std::string result = current;
    int count = CodePoints(current);
    for (const std::string& ch : Characters(typed)) {
        // The text already there is kept even when it exceeds the limit; only additions stop.
        if (characterLimit > 0 && count >= characterLimit)
            break;
        unsigned char c = static_cast<unsigned char>(ch[0]);
        if (c < 0x20 || c == 0x7F)
            continue;
        if (contentType == ContentType::IntegerNumber) {
            bool sign = ch == "-" && result.empty();
            if (!sign && !(c >= '0' && c <= '9'))
                continue;
        } else if (contentType == ContentType::DecimalNumber) {
            bool sign = ch == "-" && result.empty();
            // One separator per number, point or comma: "-1.5,2" typed into an empty field gives
            // "-1.52".
            bool point =
                (ch == "." || ch == ",") && result.find_first_of(".,") == std::string::npos;
            if (!sign && !point && !(c >= '0' && c <= '9'))
                continue;
        }
        result += ch;
        ++count;
    }
    return result;
}

void InputField::Assign(std::string value, bool notify) {
    if (value == text_) {
        // The label may still be out of step with an unchanged text, so it is refreshed, but no
        // event is raised.
        RefreshLabel();
        return;
    }
    text_ = std::move(value);
    RefreshLabel();
    if (notify)
        onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& value) {
    Assign(Filter("", value), true);
}
void InputField::SetTextWithoutNotify(const std::string& value) {
    Assign(Filter("", value), false);
}

std::string InputField::DisplayText() const {
    if (contentType == ContentType::Password)
        return std::string(static_cast<size_t>(CodePoints(text_)), asteriskChar);
    return text_;
}

void InputField::RefreshLabel() {
    if (Text* label = textComponent.Get()) {
        label->richText = false;  // typed '<' must show as typed
        label->text = DisplayText();
    }
    if (Graphic* p = placeholder.Get())
        p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    EventSystem* es = EventSystem::Current();
    // OnSelect calls this method again and must find the object already selected by then, to reach
    // the focusing below.
    if (es && es->CurrentSelectedGameObject() != &gameObject()) {
        es->SetSelectedGameObject(&gameObject());  // OnSelect focuses
        return;
    }
    if (!focused_) {
        focused_ = true;
        // Taken only when focus begins, so a second click during an edit does not move the point
        // Escape returns to.
        textBeforeEdit_ = text_;
    }
}

void InputField::DeactivateInputField() {
    EndEdit(false);
}

void InputField::EndEdit(bool restore) {
    if (!focused_)
        return;
    // Cleared first: dropping the selection below leads to OnDeselect and back here, and that call
    // must return at once or onEndEdit would be raised twice.
    focused_ = false;
    if (restore)
        Assign(textBeforeEdit_, true);
    onEndEdit.Invoke(text_);
    EventSystem* es = EventSystem::Current();
    if (es && es->CurrentSelectedGameObject() == &gameObject())
        es->SetSelectedGameObject(nullptr);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left)
        return;
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    EndEdit(false);
}

void InputField::OnDisable() {
    EndEdit(false);
    Selectable::OnDisable();
}

void InputField::Update() {
    if (!focused_ || !IsInteractable())
        return;
    std::string typed = Input::InputString();
    if (!typed.empty())
        Assign(Filter(text_, typed), true);
    // Runs after the typed text was added, so with both in one frame Backspace removes the newest
    // character.
    if (Input::GetKeyDown(Key::Backspace) && !text_.empty()) {
        std::string shorter = text_;
        PopCodePoint(shorter);
        Assign(shorter, true);
    }
    if (Input::GetKeyDown(Key::Escape)) {
        EndEdit(true);
    } else if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter)) {
        EndEdit(false);
    }
}

}  // namespace Engine::UI
