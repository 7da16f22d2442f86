// The calculator's arithmetic and display, key by key, in English and German number formats.
#include "props/Calculator.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Culture.h"

namespace {

// Presses the keys named in `keys`, separated by spaces: digits, ".", "+", "-", "*", "/",
// "=", "%", "sqrt", "+/-", "C", "CE", "M+", "M-", "MR", "MC".
void Press(Calculator& calc, const std::string& keys) {
    std::istringstream in(keys);
    std::string k;
    // Names are compared whole, so "+" and "+/-" or "C" and "CE" cannot be mixed up. An unknown
    // name fails the test and leaves the function, so the remaining keys are not pressed.
    while (in >> k) {
        if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') calc.NumberPressed(k[0] - '0');
        else if (k == ".") calc.DotPressed();
        else if (k == "+") calc.PlusPressed();
        else if (k == "-") calc.MinusPressed();
        else if (k == "*") calc.TimesPressed();
        else if (k == "/") calc.DividePressed();
        else if (k == "=") calc.EqualsPressed();
        else if (k == "%") calc.PercentPressed();
        else if (k == "sqrt") calc.SqrtPressed();
        else if (k == "+/-") calc.PMPressed();
        else if (k == "C") calc.CPressed();
        else if (k == "CE") calc.CEPressed();
        else if (k == "M+") calc.MPlusPressed();
        else if (k == "M-") calc.MMinusPressed();
        else if (k == "MR") calc.MRPressed();
        else if (k == "MC") calc.MCPressed();
        else FAIL() << "unknown key " << k;
    }
}

// One key sequence with its display in both cultures. A row that leaves out memory expects an
// empty indicator, so those rows also prove that it stays dark.
struct Case {
    const char* keys;
    const char* enUS;
    const char* deDE;
    const char* memory = "";
};

class CultureScope {
public:
    explicit CultureScope(const char* name) { Engine::Culture::SetCurrent(name); }
    // Goes back to "en-US" and not to the culture before, so these scopes are not meant to be
    // nested.
    ~CultureScope() { Engine::Culture::SetCurrent("en-US"); }
};

// Some rows pin rules that are easy to lose. A second "=" repeats the last step: 2 + 3 = = gives
// 8. Percent refers to the running total: 10 % of 50 is 5, and "=" then gives 55. C keeps the
// memory, CE clears it too, and a memory back at zero turns the indicator off. 2 / 3 * 10 shows
// 6.6666667, which needs the unrounded quotient; the displayed 0.6666667 would give 6.666667. A
// result above eight digits becomes NaN: 90000000 * 2 is 180000000.
const Case CASES[] = {
    // Entry and the eight-digit limit.
    {"1 2 3 4 5 6 7 8 9", "12345678", "12345678"},
    {"0 0", "0", "0"},
    {"0 0 5", "5", "5"},
    {"1 2 3 4 5 6 . 7 8 9", "123456.78", "123456,78"},
    {"0 . 1 2 3 4 5 6 7 8", "0.1234567", "0,1234567"},
    {"1 . . 5", "1.5", "1,5"},
    {". 5", "0.5", "0,5"},
    {"0 . 5 + 1 =", "1.5", "1,5"},
    {"1 2 3 C", "0", "0"},
    {"1 2 3 C 4 + 1 =", "5", "5"},
    // Sums, repeated equals and what follows a result.
    {"2 0 - 1 3 . 4 5 =", "6.55", "6,55"},
    {"2 + 3 =", "5", "5"},
    {"2 + 3 = =", "8", "8"},
    {"2 + 3 = * 4 =", "20", "20"},
    {"2 + 3 = 7 + 1 =", "8", "8"},
    {"2 + 3 = . 5 + 1 =", "1.5", "1,5"},
    {"6 * 7 - 2 =", "40", "40"},
    {"5 + 5 CE", "0", "0"},
    {"5 + 5 CE + 2 =", "2", "2"},
    // Percent of the running total.
    {"5 0 + 1 0 %", "5", "5"},
    {"5 0 + 1 0 % =", "55", "55"},
    // Memory and its indicator.
    {"4 M+", "4", "4", "M"},
    {"4 M+ MC", "4", "4", ""},
    {"9 M+ 3 M- MR", "6", "6", "M"},
    {"4 M+ C 1 + MR =", "5", "5", "M"},
    {"4 M+ CE", "0", "0", ""},
    {"4 M+ 4 M-", "4", "4", ""},
    // Square root and sign change.
    {"9 sqrt", "3", "3"},
    {"2 sqrt", "1.4142136", "1,4142136"},
    {"4 +/-", "-4", "-4"},
    {"4 +/- 5", "-45", "-45"},
    {"4 +/- sqrt", "NaN", "NaN"},
    {"0 +/-", "0", "0"},
    // Division by zero and overflow.
    {"7 / 0 =", "Infinity", "Infinity"},
    {"9 9 9 9 9 9 9 9 + 1 =", "NaN", "NaN"},
    {"9 9 9 9 9 9 9 9 + 0 =", "99999999", "99999999"},
    {"1 0 0 0 0 0 0 0 * 9 = * 2 =", "NaN", "NaN"},
    // Below 1 with up to seven decimals, above 1 with eight significant digits.
    {"1 / 3 =", "0.3333333", "0,3333333"},
    {"0 - . 5 =", "-0.5", "-0,5"},
    {"1 / 8 0 0 0 0 0 0 0 =", "0", "0"},
    {"1 2 3 4 5 6 . 7 8 + 0 . 0 0 9 =", "123456.79", "123456,79"},
    {"2 / 3 * 1 0 =", "6.6666667", "6,6666667"},
};

TEST(CalculatorTest, KeySequencesShowTheExpectedDisplayInBothCultures) {
    for (const char* culture : {"en-US", "de-DE"}) {
        CultureScope scope(culture);
        for (const Case& c : CASES) {
            // A new calculator for each row, so no memory or pending operation carries over from
            // the row before.
            Calculator calc;
            calc.CEPressed();
            Press(calc, c.keys);
            const std::string expected = std::string(culture) == "en-US" ? c.enUS : c.deDE;
            EXPECT_EQ(calc.DisplayText(), expected) << culture << ": " << c.keys;
            EXPECT_EQ(calc.MemoryIndicator(), c.memory) << culture << ": " << c.keys;
        }
    }
}

// Parse and Format must agree on the culture, since a comma written by one has to be read as a
// decimal point by the other. The words NaN and Infinity are the same in both cultures and must be
// readable too, because the display can show them.
TEST(CalculatorTest, DisplayIsReadInTheCultureItIsWrittenIn) {
    CultureScope scope("de-DE");
    EXPECT_DOUBLE_EQ(Calculator::Parse("0,5"), 0.5);
    EXPECT_DOUBLE_EQ(Calculator::Parse("-12,25"), -12.25);
    EXPECT_EQ(Calculator::Format(0.5), "0,5");
    EXPECT_TRUE(std::isnan(Calculator::Parse("NaN")));
    EXPECT_TRUE(std::isinf(Calculator::Parse("Infinity")));
}

TEST(CalculatorTest, ResetShowsTheAmountAndOkHandsOverTheDisplayUnchanged) {
    CultureScope scope("de-DE");
    Calculator calc;
    std::string received = "(none)";
    calc.OKButtonPressed();  // no callback: nothing happens
    calc.OKcallback = [&](const std::string& text) { received = text; };
    Press(calc, "4 M+");
    // Besides showing the amount, reset clears the memory filled just before, and the amount
    // becomes the first operand of what follows.
    calc.reset(12.5);
    EXPECT_EQ(calc.DisplayText(), "12,5");
    EXPECT_EQ(calc.MemoryIndicator(), "");
    Press(calc, "+ 0 . 5 0");
    calc.OKButtonPressed();
    // The text is handed over as typed, trailing zero included, and the pending sum is not
    // finished by OK. It is still there afterwards: "=" adds 12.5 + 0.5 and gives 13.
    EXPECT_EQ(received, "0,50");
    Press(calc, "=");
    calc.OKButtonPressed();
    EXPECT_EQ(received, "13");
}

}  // namespace
