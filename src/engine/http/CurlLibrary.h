#pragma once
// libcurl, loaded by its soname on the first request instead of linked into the program.
//
// Linked, libcurl brings OpenSSL, GnuTLS, Kerberos, LDAP, SSH and a dozen more libraries into
// every start: some eight megabytes of resident memory and their start-up work, in a game that
// plays offline by default and may never make a request. Loaded on demand, an offline game
// never maps any of them.
//
// Only the functions the HTTP client calls are looked up; their types come from libcurl's own
// header, so a mismatch is a compile error, not a crash.
#include <curl/curl.h>

#include <string>

namespace Engine {

struct CurlLibrary {
    static constexpr const char* SONAME = "libcurl.so.4";

    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;

    // The library of that soname, loaded and initialised on the first call for the name and
    // kept for the run. Null when it cannot be loaded or lacks a function; `why` then says so
    // in a sentence for the log and the failed request. Main thread only.
    static const CurlLibrary* Load(const std::string& soname, std::string& why);
};

}  // namespace Engine
