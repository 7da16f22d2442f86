#include "engine/core/Culture.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Engine {
namespace {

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

std::string Utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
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
    CurrentSlot() = std::make_unique<Culture>(name);
}

std::string Culture::NameFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v)
            return ToIcuName(v);
    }
    return "en-US";
}

Culture::Culture(std::string_view name) : name_(ToIcuName(name)), decimal_("."), minus_("-") {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(name_, status);
    if (U_FAILURE(status))
        return;
    status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status))
        return;
    decimal_ = Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    minus_ = Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
}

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
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return Localise(ShortestFloat(static_cast<float>(value)));
    std::string s(buf, res.ptr);
    // A value that rounds to zero is written without a sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return Localise(s);
}

std::string Culture::FormatUpTo7(double value) const {
    std::string s = FormatFixed(value, 7);
    auto sep = s.rfind(decimal_);
    if (sep == std::string::npos)
        return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (s.size() == sep + decimal_.size())
        s.resize(sep);
    if (s == minus_ + "0")
        s = "0";
    return s;
}

std::string Culture::ToUpper(std::string_view text) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(name_, status);
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    u.toUpper(U_SUCCESS(status) ? locale : icu::Locale::getRoot());
    return Utf8(u);
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2) {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[month - 1];
}

}  // namespace Engine
