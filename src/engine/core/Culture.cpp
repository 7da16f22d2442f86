/*
 * Turns numbers into text in two stages: std::to_chars writes them with "." and "-", then Localise
 * swaps in the culture's own symbols. The constructor asks ICU for those symbols once, so
 * formatting needs no ICU afterwards. ToUpper does use ICU, but keeps each result in the culture
 * object, so a new current culture starts with an empty cache. Without ICU the default symbols and
 * ASCII casing stand in, with one warning per run.
 */
#include "engine/core/Culture.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/IcuLibrary.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// "de_DE.UTF-8" becomes "de-DE". The encoding is cut before the test for "C", so "C.UTF-8" also
// ends up as "en-US".
std::string ToIcuName(std::string_view name) {
    std::string s(name);
    auto cut = s.find_first_of(".@");
    if (cut != std::string::npos)
        s.resize(cut);
    for (auto& c : s) {
        if (c == '_')
            c = '-';
    }
    if (s.empty() || s == "C" || s == "POSIX")
        return "en-US";
    return s;
}

std::unique_ptr<Culture>& CurrentSlot() {
    static std::unique_ptr<Culture> current;
    return current;
}

void WarnWithoutIcu(const std::string& why) {
    static bool warned = false;
    if (!warned)
        LogWarning(why + ": numbers are written with \".\" and \"-\", upper case is plain ASCII.");
    warned = true;
}

// ICU's locale id for a language tag; empty with `status` set when the tag is not well formed
// in full (a tag parsed only in part names some other locale).
std::string LocaleId(const IcuSession& icu, const std::string& tag, UErrorCode& status) {
    char id[ULOC_FULLNAME_CAPACITY] = {};
    int32_t parsed = 0;
    icu.forLanguageTag(tag.c_str(), id, ULOC_FULLNAME_CAPACITY, &parsed, &status);
    if (U_SUCCESS(status) && parsed != int32_t(tag.size()))
        status = U_ILLEGAL_ARGUMENT_ERROR;
    return U_SUCCESS(status) ? std::string(id) : std::string();
}

std::string Utf8(const IcuSession& icu, const std::u16string& text) {
    // The first call has no buffer and only measures, which leaves an overflow error in the
    // status. ICU functions do nothing when handed a failed status, so it is reset before the call
    // that writes. Utf16 and ToUpper work the same way.
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    icu.toUtf8(nullptr, 0, &length, text.data(), int32_t(text.size()), &status);
    std::string out(size_t(length), '\0');
    status = U_ZERO_ERROR;
    icu.toUtf8(out.data(), length, &length, text.data(), int32_t(text.size()), &status);
    return U_SUCCESS(status) ? out : std::string();
}

std::u16string Utf16(const IcuSession& icu, std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // Bytes that are not UTF-8 become U+FFFD, as ICU's string class reads them.
    icu.fromUtf8(nullptr, 0, &length, text.data(), int32_t(text.size()), 0xFFFD, nullptr, &status);
    std::u16string out(size_t(length), u'\0');
    status = U_ZERO_ERROR;
    icu.fromUtf8(out.data(), length, &length, text.data(), int32_t(text.size()), 0xFFFD, nullptr,
                 &status);
    return U_SUCCESS(status) ? out : std::u16string();
}

std::string Symbol(const IcuSession& icu, const UNumberFormat* format, UNumberFormatSymbol symbol) {
    UErrorCode status = U_ZERO_ERROR;
    // A symbol longer than 16 units fails with an overflow and comes back empty, so the
    // constructor keeps its default.
    char16_t buffer[16] = {};
    const int32_t length = icu.numberFormatSymbol(format, symbol, buffer, 16, &status);
    if (U_FAILURE(status) || length <= 0)
        return {};
    return Utf8(icu, std::u16string(buffer, size_t(length)));
}

// Shortest round-trip digits of a float in C-locale form, switched to exponent form the way
// the general format does for very large or very small magnitudes.
std::string ShortestFloat(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f)
        return std::signbit(value) ? "-0" : "0";
    char buf[64];
    // The scientific form is written first because its exponent decides the final form: 1e15 gives
    // "1e+15" and becomes "1E+15", while 800 gives "8e+02" and is written again as "800".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    auto e = sci.find('e');
    int exponent = std::atoi(sci.c_str() + e + 1);
    if (exponent >= 15 || exponent < -5) {
        std::string mantissa = sci.substr(0, e);
        char sign = exponent < 0 ? '-' : '+';
        int mag = std::abs(exponent);
        std::string digits = std::to_string(mag);
        if (digits.size() < 2)
            digits = "0" + digits;
        return mantissa + "E" + sign + digits;
    }
    res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

}  // namespace

const Culture& Culture::Current() {
    auto& slot = CurrentSlot();
    if (!slot)
        slot = std::make_unique<Culture>(NameFromEnvironment());
    return *slot;
}

void Culture::SetCurrent(std::string_view name) {
    // The old object is destroyed here, so a reference obtained from Current() must not be kept
    // across this call.
    CurrentSlot() = std::make_unique<Culture>(name);
}

std::string Culture::NameFromEnvironment() {
    // The first variable that is set and not empty decides, even when its value is "C"; later ones
    // are then not looked at.
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v)
            return ToIcuName(v);
    }
    return "en-US";
}

// The defaults are in place before ICU is asked, so every early return below leaves a culture that
// can format.
Culture::Culture(std::string_view name) : name_(ToIcuName(name)), decimal_("."), minus_("-") {
    const IcuSession icu;
    if (!icu.Ok()) {
        WarnWithoutIcu(icu.Why());
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::string locale = LocaleId(icu, name_, status);
    if (U_FAILURE(status))
        return;
    UNumberFormat* format =
        icu.numberFormatOpen(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status);
    if (U_SUCCESS(status)) {
        if (std::string decimal = Symbol(icu, format, UNUM_DECIMAL_SEPARATOR_SYMBOL);
            !decimal.empty())
            decimal_ = std::move(decimal);
        if (std::string minus = Symbol(icu, format, UNUM_MINUS_SIGN_SYMBOL); !minus.empty())
            minus_ = std::move(minus);
    }
    if (format != nullptr)
        icu.numberFormatClose(format);
}

// Expects text in C form and must run once only: with a decimal comma "-1.5" becomes "-1,5".
// Working through single characters keeps inserted symbols from being replaced again.
std::string Culture::Localise(std::string text) const {
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        if (c == '.') {
            out += decimal_;
        } else if (c == '-') {
            // The exponent sign stays ASCII, as the general format writes it.
            if (!out.empty() && out.back() == 'E') {
                out += '-';
            } else {
                out += minus_;
            }
        } else {
            out += c;
        }
    }
    return out;
}

std::string Culture::FormatGeneral(float value) const {
    return Localise(ShortestFloat(value));
}

std::string Culture::FormatGeneral8(double value) const {
    if (!std::isfinite(value))
        return Localise(ShortestFloat(static_cast<float>(value)));
    char buf[64];
    // Precision 8 counts all significant digits: 1234567890 gives "1.2345679e+09", whose exponent
    // is then rewritten to "E+09".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 8);
    std::string s(buf, res.ptr);
    auto e = s.find('e');
    if (e != std::string::npos) {
        int exponent = std::atoi(s.c_str() + e + 1);
        std::string digits = std::to_string(std::abs(exponent));
        if (digits.size() < 2)
            digits = "0" + digits;
        s = s.substr(0, e) + "E" + (exponent < 0 ? '-' : '+') + digits;
    }
    return Localise(s);
}

std::string Culture::FormatFixed(double value, int decimals) const {
    if (decimals < 0)
        decimals = 0;
    char buf[512];
    // The largest double has 309 digits before the point, so with sign and point the buffer holds
    // at least 201 decimals. Text that does not fit falls back to the general form.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return Localise(ShortestFloat(static_cast<float>(value)));
    // For example, -0.004 with two decimals arrives as "-0.00" and leaves as "0.00".
    std::string s(buf, res.ptr);
    // A value that rounds to zero is written without a sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return Localise(s);
}

std::string Culture::FormatUpTo7(double value) const {
    std::string s = FormatFixed(value, 7);
    // FormatFixed has already localised the text, so the culture's separator is searched for, not
    // ".". Without one the text is returned whole, as stripping zeros would turn "100" into "1".
    auto sep = s.rfind(decimal_);
    if (sep == std::string::npos)
        return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // 12.5 is stripped from "12.5000000" to "12.5", but 3 stops at the bare separator, which is
    // removed here.
    if (s.size() == sep + decimal_.size())
        s.resize(sep);
    if (s == minus_ + "0")
        s = "0";
    return s;
}

std::string Culture::ToUpper(std::string_view text) const {
    if (auto it = upper_.find(text); it != upper_.end())
        return it->second;
    std::string upper;
    const IcuSession icu;
    if (icu.Ok()) {
        UErrorCode status = U_ZERO_ERROR;
        // A culture ICU cannot name is upper-cased by the root rules.
        const std::string locale = LocaleId(icu, name_, status);
        const std::u16string source = Utf16(icu, text);
        status = U_ZERO_ERROR;
        // Upper case can be longer than its source, as "straße" becomes "STRASSE", so the length
        // is measured rather than taken from the source.
        int32_t length =
            icu.toUpper(nullptr, 0, source.data(), int32_t(source.size()), locale.c_str(), &status);
        std::u16string out(size_t(length), u'\0');
        status = U_ZERO_ERROR;
        length = icu.toUpper(out.data(), length, source.data(), int32_t(source.size()),
                             locale.c_str(), &status);
        upper = U_SUCCESS(status) ? Utf8(icu, out) : std::string(text);
    } else {
        WarnWithoutIcu(icu.Why());
        upper = std::string(text);
        // Bytes outside a to z stay as they are, which keeps multi-byte UTF-8 characters whole.
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
    }
    return upper_.emplace(std::string(text), upper).first->second;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2) {
        // Century years need division by 400: 1900 has 28 days in February, 2000 has 29.
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[month - 1];
}

}  // namespace Engine
