#pragma once
// One key of the calculator: its label and the keyboard keys that press it.
//
// `keycode` is the key of the button; `otherKeys` more keys that press it too (the numeric
// keypad's twin, Enter beside Return); `characters` the typed characters that press it, so
// that a key that needs Shift on one layout and not on another ("+", "*") works on both.
// A key of the main block that types a character counts only without Shift or AltGr: held
// down with them it types another character, which then speaks for itself.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Input.h"

class ButtonSetup : public Engine::Cloneable<ButtonSetup> {
public:
    // --- Set in the scene ---
    std::string buttonText;
    Engine::Key keycode = Engine::Key::None;
    std::vector<Engine::Key> otherKeys;
    std::string characters;

    // True when one of the button's keys went down in this frame.
    bool KeyWentDown() const;
    // True when `c` is one of the characters that press it.
    bool AnswersCharacter(char32_t c) const;

protected:
    // The label is kept on the child object named "Text".
    void Start() override { ShowLabel(); }
    void Update() override { ShowLabel(); }

private:
    void ShowLabel();
};
