#pragma once
// libsecret (and through it GIO, GObject and GLib), loaded by its soname on the first use of
// the credential store instead of linked into the program: linked, it brings D-Bus, GIO,
// libgcrypt, libmount and more into every start, about two megabytes of resident memory in a
// game that only asks the Secret Service when a player signs in.
//
// The functions are looked up in the loaded library, which finds GIO's and GLib's among its
// own dependencies; their types come from the libraries' headers.
#include <libsecret/secret.h>

#include <string>

namespace Engine {

struct SecretLibrary {
    static constexpr const char* SONAME = "libsecret-1.so.0";

    decltype(&::g_cancellable_new) cancellable_new = nullptr;
    decltype(&::g_cancellable_cancel) cancellable_cancel = nullptr;
    decltype(&::g_object_unref) object_unref = nullptr;
    decltype(&::g_clear_error) clear_error = nullptr;
    decltype(&::g_bus_get_sync) bus_get_sync = nullptr;
    decltype(&::g_dbus_connection_set_exit_on_close) connection_set_exit_on_close = nullptr;
    decltype(&::g_dbus_connection_call_sync) connection_call_sync = nullptr;
    decltype(&::g_variant_new) variant_new = nullptr;
    decltype(&::g_variant_get) variant_get = nullptr;
    decltype(&::g_variant_unref) variant_unref = nullptr;
    decltype(&::g_hash_table_new) hash_table_new = nullptr;
    decltype(&::g_hash_table_insert) hash_table_insert = nullptr;
    decltype(&::g_hash_table_unref) hash_table_unref = nullptr;
    decltype(&::g_str_hash) str_hash = nullptr;
    decltype(&::g_str_equal) str_equal = nullptr;
    decltype(&::secret_service_get_type) service_get_type = nullptr;
    decltype(&::secret_service_open_sync) service_open_sync = nullptr;
    decltype(&::secret_service_store_sync) service_store_sync = nullptr;
    decltype(&::secret_service_lookup_sync) service_lookup_sync = nullptr;
    decltype(&::secret_service_clear_sync) service_clear_sync = nullptr;
    decltype(&::secret_value_new) value_new = nullptr;
    decltype(&::secret_value_get) value_get = nullptr;
    decltype(&::secret_value_unref) value_unref = nullptr;

    // The library, loaded on the first call and kept for the run; null when it cannot be
    // loaded or lacks a function, with the reason in `why`. Safe from any thread.
    static const SecretLibrary* Get(std::string& why);
};

}  // namespace Engine
