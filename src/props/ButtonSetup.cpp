/*
 * Tells whether a button is pressed from the keyboard, by a key going down or by a typed
 * character, and keeps its label up to date. The two tests know nothing of each other, so a caller
 * using both must guard against counting one keystroke twice.
 */
#include "props/ButtonSetup.h"

#include "engine/ui/Text.h"

using Engine::Input;
using Engine::Key;

namespace {

// Keys whose character depends on Shift and AltGr on some layout.
bool TypesCharacter(Key key) {
    // Depends on the order of the Key enum: both ranges must hold just the character keys.
    return (key >= Key::A && key <= Key::Alpha9) ||
           (key >= Key::Period && key <= Key::Equals);
}

bool Down(Key key) {
    if (key == Key::None || !Input::GetKeyDown(key))
        return false;
    // With Shift held, an 8 that types "*" must not enter 8; the typed "*" is matched by
    // AnswersCharacter instead.
    if (TypesCharacter(key) &&
        (Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift) ||
         Input::GetKey(Key::RightAlt)))
        return false;
    return true;
}

}  // namespace

bool ButtonSetup::KeyWentDown() const {
    if (Down(keycode))
        return true;
    for (Key key : otherKeys) {
        if (Down(key))
            return true;
    }
    return false;
}

bool ButtonSetup::AnswersCharacter(char32_t c) const {
    // Only ASCII gets through, so the cast to char below loses nothing.
    if (c == 0 || c > 0x7f)
        return false;
    return characters.find(static_cast<char>(c)) != std::string::npos;
}

void ButtonSetup::ShowLabel() {
    Engine::SceneObject* child = gameObject().Find("Text");
    if (child == nullptr)
        return;
    // Runs in every Update, so the text is assigned only when it differs.
    if (auto* label = child->GetComponent<Engine::UI::Text>(); label && label->text != buttonText)
        label->text = buttonText;
}
