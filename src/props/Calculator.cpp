/*
 * Runs the calculator as a small state machine over a running total, the current number and a
 * pending operator. Digits extend the display text, which is parsed back into the number; an
 * operator first applies the pending one to the total and then takes its place. newNumber means
 * that the next digit replaces the display, lastEquals that the display holds a finished result.
 * Keyboard input clicks the button objects, and text reaches the widgets through SetDisplay, which
 * also renews the memory indicator.
 */
#include "props/Calculator.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Culture.h"
#include "engine/scene/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "props/ButtonSetup.h"

namespace {

// The two limits belong together: eight digits can show at most eight nines.
constexpr int MAX_DIGITS = 8;
constexpr double LARGEST_SHOWN = 99999999.0;

// Only digits count, so a sign or a decimal separator takes no place: "-1234567.8" has eight.
int DigitCount(const std::string& text) {
    int digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
    }
    return digits;
}

// An empty part counts as not contained, although find would report it in any text.
bool Contains(const std::string& text, const std::string& part) {
    return !part.empty() && text.find(part) != std::string::npos;
}

// True while some text input has the keyboard focus: the keys are typing into it then.
bool TextInputHasFocus() {
    for (Engine::UI::Selectable* s : Engine::UI::Selectable::AllSelectables()) {
        if (const auto* field = dynamic_cast<const Engine::UI::InputField*>(s);
            field != nullptr && field->IsFocused())
            return true;
    }
    return false;
}

}  // namespace

std::string Calculator::Format(double value) {
    const Engine::Culture& culture = Engine::Culture::Current();
    if (value == 0.0)
        value = 0.0;  // no "-0"
    const double magnitude = std::fabs(value);
    if (magnitude < 1.0)
        return culture.FormatUpTo7(value);
    if (magnitude <= LARGEST_SHOWN || std::isinf(value))
        return culture.FormatGeneral8(value);
    // Reached by NaN, which fails the comparisons above, and by values such as 99999999.4. Only
    // the text overflows: a total of 200000000 is kept, and dividing it by 4 shows 50000000.
    return "NaN";
}

// Rewrites the text into the plain form from_chars reads, with "." as the decimal point. Letters
// are kept for "NaN", "Infinity" and exponents, while other ASCII characters are dropped: where
// the separator is ".", "1,234" becomes 1234.
double Calculator::Parse(const std::string& text) {
    const Engine::Culture& culture = Engine::Culture::Current();
    std::string plain;
    bool negative = false;
    for (size_t i = 0; i < text.size();) {
        const std::string& sep = culture.DecimalSeparator();
        const char c = text[i];
        // Compared as a string and before the other cases, because the separator may be longer
        // than one byte.
        if (!sep.empty() && text.compare(i, sep.size(), sep) == 0) {
            plain += '.';
            i += sep.size();
        } else if ((c >= '0' && c <= '9') || c == 'E' || c == 'e' || c == '+' ||
                   std::isalpha(static_cast<unsigned char>(c))) {
            plain += c;
            ++i;
        } else if (c == '-' || (static_cast<unsigned char>(c) >= 0x80)) {
            // A minus sign in whatever form the culture writes it (ASCII or U+2212).
            if (plain.empty())
                negative = true;
            else
                plain += '-';
            // U+2212 is three bytes in UTF-8. Stepping through them singly after the first digit
            // would add a "-" for each byte.
            i += c == '-' ? 1 : (text.compare(i, 3, "\xE2\x88\x92") == 0 ? 3 : 1);
        } else {
            ++i;
        }
    }
    double value = 0.0;
    if (plain == "NaN") {
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (plain == "Infinity") {
        value = std::numeric_limits<double>::infinity();
    } else {
        // Reading stops at the first character that does not fit, so a half-typed "5." gives 5.
        // Empty text is an error and gives 0.
        const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        if (result.ec != std::errc())
            value = 0.0;
    }
    return negative ? -value : value;
}

// reset may have run before Start. Its amount must then survive, so the display is only written
// again instead of being cleared.
void Calculator::Start() {
    if (!isReset)
        CEPressed();
    else
        SetDisplay(display_);
}

void Calculator::Update() {
    if (Engine::Input::AnyKeyDown() || !Engine::Input::InputString().empty())
        PressKeys();
}

void Calculator::PressKeys() {
    if (buttonHolder.Get() == nullptr || TextInputHasFocus())
        return;
    struct Key {
        ButtonSetup* setup;
        Engine::UI::Button* button;
        bool pressed = false;
    };
    std::vector<Key> keys;
    for (const auto& child : buttonHolder.Get()->Children()) {
        auto* setup = child->GetComponent<ButtonSetup>();
        auto* button = child->GetComponent<Engine::UI::Button>();
        if (setup != nullptr && button != nullptr && child->ActiveInHierarchy())
            keys.push_back({setup, button});
    }
    // Pressing OK may close the calculator: it then hears no more keys of this frame.
    auto press = [this](Key& key) {
        if (!IsActiveAndEnabled())
            return false;
        key.pressed = true;
        key.button->Press();
        return true;
    };
    // The pressed flag is not checked in this pass, so "11" typed within one frame enters both
    // digits. It only keeps the key pass below from clicking the same button again.
    for (unsigned char c : Engine::Input::InputString()) {
        for (Key& key : keys) {
            if (key.setup->AnswersCharacter(c)) {
                if (!press(key))
                    return;
                // The first button that answers takes the character, so the order of the children
                // decides between two that share one.
                break;
            }
        }
    }
    if (!Engine::Input::AnyKeyDown())
        return;
    for (Key& key : keys) {
        if (key.pressed || !key.setup->KeyWentDown())
            continue;
        // The key is the calculator's now (Return is "="): the keyboard pointer leaves it.
        Engine::Input::UseKey(key.setup->keycode);
        // KeyWentDown does not tell which key it was, so all keys of the button are marked as
        // used, and before the press, which may close the calculator.
        for (Engine::Key other : key.setup->otherKeys) Engine::Input::UseKey(other);
        if (!press(key))
            return;
    }
}

// Takes the text by value because callers pass display_ itself. Both strings are kept even when
// the widgets are missing.
void Calculator::SetDisplay(std::string text) {
    display_ = std::move(text);
    memoryIndicator_ = memory != 0.0 ? "M" : "";
    if (Engine::UI::Text* out = outputText.Get())
        out->text = display_;
    if (Engine::UI::Text* m = memoryText.Get())
        m->text = memoryIndicator_;
}

void Calculator::Show(double value) {
    SetDisplay(Format(value));
}

void Calculator::NumberPressed(int N) {
    if (N < 0 || N > 9)
        return;
    if (N == 0 && display_ == "0")
        return;
    if (lastEquals) {
        // A number typed after a result starts a new sum: the next operator takes it as the
        // running total instead of going on from the result.
        lastEquals = false;
        operation = OPERATION::NONE;
    }
    const char digit = static_cast<char>('0' + N);
    if (newNumber) {
        display_ = std::string(1, digit);
    } else {
        if (DigitCount(display_) >= MAX_DIGITS)
            return;
        display_ += digit;
    }
    // The number is always read back from the text, so the sum uses what the display shows.
    number = Parse(display_);
    newNumber = false;
    SetDisplay(display_);
}

void Calculator::DotPressed() {
    const std::string& separator = Engine::Culture::Current().DecimalSeparator();
    if (lastEquals) {
        lastEquals = false;
        operation = OPERATION::NONE;
    }
    // newNumber is cleared further down, so the next digit is appended: point, then 5, gives 0.5.
    // A second point in the same number changes nothing.
    if (newNumber) {
        // The point starts a number of its own ("0."), not the decimals of the result shown.
        display_ = "0" + separator;
    } else if (!Contains(display_, separator)) {
        display_ += separator;
    }
    number = Parse(display_);
    newNumber = false;
    SetDisplay(display_);
}

// Clears the entry only; total, operator and memory stay. 8 + 5, C, 2 = gives 10.
void Calculator::CPressed() {
    number = 0.0;
    newNumber = true;
    lastEquals = false;
    ShowNumber();
}

// Clears everything, the memory included, unlike CPressed.
void Calculator::CEPressed() {
    total = 0.0;
    number = 0.0;
    memory = 0.0;
    newNumber = true;
    lastEquals = false;
    operation = OPERATION::NONE;
    ShowNumber();
}

void Calculator::MPlusPressed() {
    memory += number;
    newNumber = true;
    ShowNumber();
}

void Calculator::MMinusPressed() {
    memory -= number;
    newNumber = true;
    ShowNumber();
}

void Calculator::MRPressed() {
    number = memory;
    newNumber = true;
    ShowNumber();
}

void Calculator::MCPressed() {
    memory = 0.0;
    // Needed even though the number is unchanged: writing the display again takes away the "M".
    ShowNumber();
}

// Takes the number as a percentage of the running total: in 200 + 10 % the number becomes 20, and
// = then gives 220.
void Calculator::PercentPressed() {
    number = total * number / 100.0;
    ShowNumber();
    newNumber = true;
}

void Calculator::UpdateTotal() {
    // After = the total already includes the number. 4 + 5 = followed by + 1 = gives 10; without
    // this test the + would add the 5 again.
    if (!lastEquals) {
        switch (operation) {
            case OPERATION::NONE:
                total = number;
                break;
            case OPERATION::PLUS:
                total += number;
                break;
            case OPERATION::TIMES:
                total *= number;
                break;
            case OPERATION::MINUS:
                total -= number;
                break;
            case OPERATION::DIVIDE:
                // Dividing by zero raises no error: a nonzero total becomes infinite and 0 / 0
                // becomes NaN, and Format has a text for both.
                total /= number;
                break;
            case OPERATION::EQUALS:
                break;
        }
    }
    Show(total);
    lastEquals = false;
    newNumber = true;
}

// The pending operator is applied before the new one is stored, so sums run from left to right
// without precedence: 2 + 3 × 4 = gives 20.
void Calculator::OperatorPressed(OPERATION o) {
    UpdateTotal();
    operation = o;
}

void Calculator::EqualsPressed() {
    // Cleared first so that a repeated = applies the last operation again: 2 + 3 = = shows 5, then
    // 8. It is set only after UpdateTotal, which clears it too.
    lastEquals = false;
    UpdateTotal();
    lastEquals = true;
}

void Calculator::SqrtPressed() {
    // Works on the text shown, because after = the number is still the last operand: 4 + 5 = and
    // then the root shows 3. A negative value gives NaN.
    number = std::sqrt(Parse(display_));
    ShowNumber();
    newNumber = true;
}

// newNumber is left alone, so typing can go on after the sign change: 5, ±, 3 gives -53.
void Calculator::PMPressed() {
    number = -Parse(display_);
    ShowNumber();
}

void Calculator::OKButtonPressed() {
    // Calling an empty std::function would throw, so OK does nothing until a callback is set.
    if (OKcallback)
        OKcallback(display_);
}

void Calculator::reset(double f) {
    // Must come before the amount is stored, since it sets the number to 0. With no operator
    // pending, the first operator pressed takes the amount as the total.
    CEPressed();
    isReset = true;
    number = f;
    newNumber = true;
    ShowNumber();
}
