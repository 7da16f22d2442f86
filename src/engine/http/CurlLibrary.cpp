#include "engine/http/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <type_traits>

#include "engine/core/Log.h"

namespace Engine {

namespace {

struct Loaded {
    std::unique_ptr<CurlLibrary> library;  // null: it could not be loaded
    std::string why;
};

// Looks every function up; false with the first missing name.
bool Resolve(void* handle, CurlLibrary& api, std::string& missing) {
    auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        if (fn == nullptr && missing.empty())
            missing = name;
        return fn != nullptr;
    };
    bool ok = find(api.global_init, "curl_global_init");
    ok = find(api.easy_init, "curl_easy_init") && ok;
    ok = find(api.easy_cleanup, "curl_easy_cleanup") && ok;
    ok = find(api.easy_setopt, "curl_easy_setopt") && ok;
    ok = find(api.easy_getinfo, "curl_easy_getinfo") && ok;
    ok = find(api.easy_strerror, "curl_easy_strerror") && ok;
    ok = find(api.slist_append, "curl_slist_append") && ok;
    ok = find(api.slist_free_all, "curl_slist_free_all") && ok;
    ok = find(api.multi_init, "curl_multi_init") && ok;
    ok = find(api.multi_cleanup, "curl_multi_cleanup") && ok;
    ok = find(api.multi_add_handle, "curl_multi_add_handle") && ok;
    ok = find(api.multi_remove_handle, "curl_multi_remove_handle") && ok;
    ok = find(api.multi_perform, "curl_multi_perform") && ok;
    ok = find(api.multi_info_read, "curl_multi_info_read") && ok;
    ok = find(api.multi_poll, "curl_multi_poll") && ok;
    return ok;
}

Loaded Open(const std::string& soname) {
    Loaded result;
    // Local symbols: the TLS libraries it brings must not stand in for anything of ours.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        result.why = "the HTTP library " + soname + " cannot be loaded (" +
                     (error != nullptr ? error : "not found") + ")";
        return result;
    }
    auto api = std::make_unique<CurlLibrary>();
    std::string missing;
    if (!Resolve(handle, *api, missing)) {
        // Kept open: a library that half-initialised may have left handlers behind.
        result.why = "the HTTP library " + soname + " lacks " + missing;
        return result;
    }
    if (api->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        result.why = "the HTTP library " + soname + " failed to start";
        return result;
    }
    result.library = std::move(api);
    return result;
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(const std::string& soname, std::string& why) {
    // Never unloaded: libcurl and OpenSSL keep process-wide state that a later load would find
    // half torn down.
    static std::map<std::string, Loaded> loaded;
    auto it = loaded.find(soname);
    if (it == loaded.end()) {
        it = loaded.emplace(soname, Open(soname)).first;
        if (!it->second.library)
            LogError("No HTTP requests can be made: " + it->second.why +
                     " (Debian package libcurl4).");
    }
    why = it->second.why;
    return it->second.library.get();
}

}  // namespace Engine
