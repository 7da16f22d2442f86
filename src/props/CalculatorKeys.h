#pragma once
// The calculator's key set, row by row as it is laid out: the label of each key, the
// keyboard keys and typed characters that press it, and what it does.
//
//   MC  MR  M+  M−  CE        CE: Escape      C: Backspace or Delete
//   7   8   9   ÷   C         digits: the digit keys, the numeric keypad
//   4   5   6   ×   %         + − × ÷: the main keys or the keypad (+ - * /)
//   1   2   3   −   √         =: Return, Enter, =        point: . or , (either layout)
//   0   .   ±   +   =         ±: F9
//   OK (the whole row)
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Input.h"

class Calculator;

struct CalculatorKey {
    std::string name;   // the button object's name ("Key7", "KeyPlus", ...)
    std::string label;  // what the key shows
    Engine::Key keycode = Engine::Key::None;
    std::vector<Engine::Key> otherKeys;
    std::string characters;
    std::function<void(Calculator&)> press;
    int row = 0, column = 0, columnSpan = 1;
};

inline constexpr int CALCULATOR_COLUMNS = 5;
inline constexpr int CALCULATOR_ROWS = 6;

// The keys; the point key shows the current culture's decimal separator.
std::vector<CalculatorKey> CalculatorKeyTable();
