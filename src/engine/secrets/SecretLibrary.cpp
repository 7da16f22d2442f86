/*
 * Loads libsecret at run time and fills a table of function pointers from it. Get runs Open once,
 * on its first call, and hands out that single outcome, success or failure, for the rest of the
 * run. Callers receive a complete table or none, so they need no check of individual pointers.
 */
#include "engine/secrets/SecretLibrary.h"

#include <dlfcn.h>

#include <memory>
#include <type_traits>

namespace Engine {

namespace {

// `why` stays empty when loading succeeds.
struct Loaded {
    std::unique_ptr<SecretLibrary> library;  // null: it could not be loaded
    std::string why;
};

Loaded Open() {
    Loaded result;
    const std::string soname = SecretLibrary::SONAME;
    // Never closed: GLib's type system and its worker threads live until the process ends.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror may return null, hence the fallback text in the message.
        const char* error = dlerror();
        result.why = "the Secret Service library " + soname + " cannot be loaded (" +
                     (error != nullptr ? error : "not found") + ")";
        return result;
    }
    auto api = std::make_unique<SecretLibrary>();
    std::string missing;
    // The cast takes its type from the field, so a name paired with the wrong field would compile
    // and then be called with the wrong signature. Only the first missing name is kept, for the
    // message.
    auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        if (fn == nullptr && missing.empty())
            missing = name;
    };
    find(api->cancellable_new, "g_cancellable_new");
    find(api->cancellable_cancel, "g_cancellable_cancel");
    find(api->object_unref, "g_object_unref");
    find(api->clear_error, "g_clear_error");
    find(api->bus_get_sync, "g_bus_get_sync");
    find(api->connection_set_exit_on_close, "g_dbus_connection_set_exit_on_close");
    find(api->connection_call_sync, "g_dbus_connection_call_sync");
    find(api->variant_new, "g_variant_new");
    find(api->variant_get, "g_variant_get");
    find(api->variant_unref, "g_variant_unref");
    find(api->hash_table_new, "g_hash_table_new");
    find(api->hash_table_insert, "g_hash_table_insert");
    find(api->hash_table_unref, "g_hash_table_unref");
    find(api->str_hash, "g_str_hash");
    find(api->str_equal, "g_str_equal");
    find(api->service_get_type, "secret_service_get_type");
    find(api->service_open_sync, "secret_service_open_sync");
    find(api->service_store_sync, "secret_service_store_sync");
    find(api->service_lookup_sync, "secret_service_lookup_sync");
    find(api->service_clear_sync, "secret_service_clear_sync");
    find(api->value_new, "secret_value_new");
    find(api->value_get, "secret_value_get");
    find(api->value_unref, "secret_value_unref");
    // One missing function rejects the whole table: `api` is freed on return and `library` stays
    // null.
    if (!missing.empty()) {
        result.why = "the Secret Service library " + soname + " lacks " + missing;
        return result;
    }
    result.library = std::move(api);
    return result;
}

}  // namespace

const SecretLibrary* SecretLibrary::Get(std::string& why) {
    // A failure is remembered too, so a library installed later is found only after a restart.
    static const Loaded loaded = Open();  // once, even with several threads asking
    why = loaded.why;
    return loaded.library.get();
}

}  // namespace Engine
