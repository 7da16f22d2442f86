#pragma once
// ICU's C interface, loaded for the moment it is needed and unloaded afterwards.
//
// The game asks ICU for very little: the decimal separator and minus sign of the culture (once,
// when the culture is set) and, rarely, culture-aware upper case. Kept mapped, ICU's libraries
// and data cost close to four megabytes of resident memory for the whole run. So each use opens
// a session: the libraries are loaded by their sonames (the ICU version the game was built
// with), the calls are made, ICU's caches are cleaned up and the libraries unloaded again. A
// session costs a few milliseconds.
#include <unicode/uclean.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <memory>
#include <string>

namespace Engine {

class IcuSession {
public:
    // Opens a session; Ok() is false (Why() says why) when ICU cannot be loaded.
    IcuSession();
    ~IcuSession();
    IcuSession(const IcuSession&) = delete;
    IcuSession& operator=(const IcuSession&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Why() const { return why_; }

    decltype(&::uloc_forLanguageTag) forLanguageTag = nullptr;
    decltype(&::unum_open) numberFormatOpen = nullptr;
    decltype(&::unum_getSymbol) numberFormatSymbol = nullptr;
    decltype(&::unum_close) numberFormatClose = nullptr;
    decltype(&::u_strToUpper) toUpper = nullptr;
    decltype(&::u_strFromUTF8WithSub) fromUtf8 = nullptr;
    decltype(&::u_strToUTF8) toUtf8 = nullptr;

private:
    decltype(&::u_cleanup) cleanup_ = nullptr;
    void* common_ = nullptr;
    void* i18n_ = nullptr;
    bool ownsIcu_ = false;  // nothing else in the process had ICU loaded
    bool ok_ = false;
    std::string why_;
};

}  // namespace Engine
