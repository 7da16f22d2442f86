#include "engine/core/IcuLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace Engine {

namespace {

#define EB_ICU_TEXT2(x) #x
#define EB_ICU_TEXT(x) EB_ICU_TEXT2(x)

constexpr const char* COMMON_SONAME = "libicuuc.so." EB_ICU_TEXT(U_ICU_VERSION_MAJOR_NUM);
constexpr const char* I18N_SONAME = "libicui18n.so." EB_ICU_TEXT(U_ICU_VERSION_MAJOR_NUM);

// One session at a time: loading, cleaning up and unloading are not to overlap.
std::mutex& SessionMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

IcuSession::IcuSession() {
    SessionMutex().lock();
    // ICU's cleanup would pull the state from under another user of ICU in this process; with
    // one, the libraries are only released, never cleaned up.
    void* already = dlopen(COMMON_SONAME, RTLD_NOW | RTLD_NOLOAD);
    ownsIcu_ = already == nullptr;
    if (already != nullptr)
        dlclose(already);
    common_ = dlopen(COMMON_SONAME, RTLD_NOW | RTLD_LOCAL);
    i18n_ = common_ != nullptr ? dlopen(I18N_SONAME, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (i18n_ == nullptr) {
        const char* error = dlerror();
        why_ =
            std::string("ICU cannot be loaded (") + (error != nullptr ? error : "not found") + ")";
        return;
    }
    std::string missing;
    // The headers name every function with the version suffix the libraries export.
    auto find = [&missing](void* library, auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library, name));
        if (fn == nullptr && missing.empty())
            missing = name;
    };
    find(common_, forLanguageTag, EB_ICU_TEXT(uloc_forLanguageTag));
    find(i18n_, numberFormatOpen, EB_ICU_TEXT(unum_open));
    find(i18n_, numberFormatSymbol, EB_ICU_TEXT(unum_getSymbol));
    find(i18n_, numberFormatClose, EB_ICU_TEXT(unum_close));
    find(common_, toUpper, EB_ICU_TEXT(u_strToUpper));
    find(common_, fromUtf8, EB_ICU_TEXT(u_strFromUTF8WithSub));
    find(common_, toUtf8, EB_ICU_TEXT(u_strToUTF8));
    find(common_, cleanup_, EB_ICU_TEXT(u_cleanup));
    if (!missing.empty()) {
        why_ = "ICU lacks " + missing;
        return;
    }
    ok_ = true;
}

IcuSession::~IcuSession() {
    if (ok_ && ownsIcu_)
        cleanup_();  // frees ICU's caches, so that nothing of it outlives the libraries
    if (i18n_ != nullptr)
        dlclose(i18n_);
    if (common_ != nullptr)
        dlclose(common_);
    SessionMutex().unlock();
}

}  // namespace Engine
