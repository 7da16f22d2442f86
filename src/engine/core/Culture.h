#pragma once
// Numbers as the player's culture writes them, casing by the culture's rules, and the
// Gregorian calendar. The current culture comes from the environment (LC_ALL, LC_NUMERIC,
// LANG) unless the --culture option or a test sets it.
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class Culture {
public:
    // The culture numbers are shown in; "en-US" until set or read from the environment.
    static const Culture& Current();
    // Sets the current culture by name ("de-DE", "de_DE.UTF-8", "en"); "C"/"POSIX" mean "en-US".
    static void SetCurrent(std::string_view name);
    // The culture named by the environment, or "en-US" when it names none.
    static std::string NameFromEnvironment();

    explicit Culture(std::string_view name);

    const std::string& Name() const { return name_; }
    const std::string& DecimalSeparator() const { return decimal_; }

    // "G" for a single-precision value: the shortest text that reads back as the same float,
    // no digit grouping, no trailing zeros ("800", "12.5", "0.1", "1E+15").
    std::string FormatGeneral(float value) const;
    // "G8": at most eight significant digits, no trailing zeros.
    std::string FormatGeneral8(double value) const;
    // "F0", "F2", ...: exactly `decimals` digits after the separator, no digit grouping.
    std::string FormatFixed(double value, int decimals) const;
    // "0.#######": up to seven decimals, trailing zeros dropped, no grouping.
    std::string FormatUpTo7(double value) const;

    // Upper case by the culture's rules (Turkish dotted i, German sharp s, ...).
    std::string ToUpper(std::string_view text) const;

private:
    std::string Localise(std::string text) const;

    std::string name_;
    std::string decimal_;
    std::string minus_;
    // Texts upper-cased so far: ICU is loaded only for a text not seen before.
    mutable std::map<std::string, std::string, std::less<>> upper_;
};

// Days of a month in the Gregorian calendar; month 1 to 12. Returns 0 for a month out of range.
int DaysInMonth(int year, int month);

}  // namespace Engine
