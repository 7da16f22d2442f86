/*
 * Builds the table that ties each calculator key to its label, grid cell, keyboard input and
 * action. The actions receive the calculator as an argument, so the table belongs to no particular
 * instance. Each call builds a new table and reads the current culture at that moment.
 */
#include "props/CalculatorKeys.h"

#include "engine/core/Culture.h"
#include "props/Calculator.h"

using Engine::Key;

std::vector<CalculatorKey> CalculatorKeyTable() {
    std::vector<CalculatorKey> keys;
    // Leaves columnSpan at its default of 1; a wider key has to be changed after it is added.
    auto add = [&keys](std::string name, std::string label, int row, int column, Key key,
                       std::vector<Key> others, std::string characters,
                       std::function<void(Calculator&)> press) {
        CalculatorKey k;
        k.name = std::move(name);
        k.label = std::move(label);
        k.keycode = key;
        k.otherKeys = std::move(others);
        k.characters = std::move(characters);
        k.press = std::move(press);
        k.row = row;
        k.column = column;
        keys.push_back(std::move(k));
    };
    // Key::None with no other keys and no characters leaves this key without any keyboard input.
    add("KeyMC", "MC", 0, 0, Key::None, {}, "", [](Calculator& c) { c.MCPressed(); });
    add("KeyMR", "MR", 0, 1, Key::None, {}, "", [](Calculator& c) { c.MRPressed(); });
    add("KeyMPlus", "M+", 0, 2, Key::None, {}, "", [](Calculator& c) { c.MPlusPressed(); });
    add("KeyMMinus", "M\u2212", 0, 3, Key::None, {}, "", [](Calculator& c) { c.MMinusPressed(); });
    add("KeyCE", "CE", 0, 4, Key::Escape, {}, "", [](Calculator& c) { c.CEPressed(); });
    // Indexed by the digit: 7 has row 1 and column 0, and 0 has row 4 and column 0.
    const int digitRow[10] = {4, 3, 3, 3, 2, 2, 2, 1, 1, 1};
    const int digitColumn[10] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    for (int n = 0; n <= 9; ++n) {
        // Adding n to Alpha0 and Keypad0 needs both digit ranges of Key to be contiguous and
        // ascending. The action captures n by value because it runs long after the loop has ended.
        add("Key" + std::to_string(n), std::to_string(n), digitRow[n], digitColumn[n],
            Key(int(Key::Alpha0) + n), {Key(int(Key::Keypad0) + n)}, std::to_string(n),
            [n](Calculator& c) { c.NumberPressed(n); });
    }
    add("KeyDivide", "\u00F7", 1, 3, Key::KeypadDivide, {Key::Slash}, "/",
        [](Calculator& c) { c.DividePressed(); });
    add("KeyC", "C", 1, 4, Key::Backspace, {Key::Delete}, "", [](Calculator& c) { c.CPressed(); });
    add("KeyTimes", "\u00D7", 2, 3, Key::KeypadMultiply, {Key::Asterisk}, "*",
        [](Calculator& c) { c.TimesPressed(); });
    add("KeyPercent", "%", 2, 4, Key::None, {}, "%", [](Calculator& c) { c.PercentPressed(); });
    // The label is the true minus sign U+2212, while the typed character is the plain hyphen.
    add("KeyMinus", "\u2212", 3, 3, Key::KeypadMinus, {Key::Minus}, "-",
        [](Calculator& c) { c.MinusPressed(); });
    add("KeySqrt", "\u221A", 3, 4, Key::None, {}, "", [](Calculator& c) { c.SqrtPressed(); });
    // Point and comma both press this key, whatever its label, because DotPressed inserts the
    // culture's separator itself. The label is fixed here, so a change of culture needs a new
    // table.
    add("KeyDot", Engine::Culture::Current().DecimalSeparator(), 4, 1, Key::KeypadPeriod,
        {Key::Period, Key::Comma}, ".,", [](Calculator& c) { c.DotPressed(); });
    add("KeyPlusMinus", "\u00B1", 4, 2, Key::F9, {}, "", [](Calculator& c) { c.PMPressed(); });
    add("KeyPlus", "+", 4, 3, Key::KeypadPlus, {Key::Plus}, "+",
        [](Calculator& c) { c.PlusPressed(); });
    add("KeyEquals", "=", 4, 4, Key::Return, {Key::KeypadEnter, Key::KeypadEquals, Key::Equals},
        "=", [](Calculator& c) { c.EqualsPressed(); });
    add("KeyOK", "OK", 5, 0, Key::None, {}, "", [](Calculator& c) { c.OKButtonPressed(); });
    // Applies to the key added last, so KeyOK must stay at the end.
    keys.back().columnSpan = CALCULATOR_COLUMNS;
    return keys;
}
