/*
 * Keeps, finds and deletes secrets in the desktop's Secret Service, calling libsecret and GLib
 * through the function table that SecretLibrary hands out. An operation gets that table, opens a
 * Session of its own, names the entry with Attributes, makes one blocking libsecret call and turns
 * the outcome into a Status, with a reason on failure. The blocking steps of an operation share
 * the Session's cancellable, so one time limit covers them together. Available goes only as far as
 * asking the bus whether the service is running.
 */
#include "engine/secrets/CredentialStore.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/secrets/SecretLibrary.h"

namespace Engine {

namespace {

constexpr const char* kSecretsBusName = "org.freedesktop.secrets";

// The schema name and the two attribute names identify entries already stored, so changing them
// would make those impossible to find. The names must match the ones Attributes fills in. The
// entry with a null name ends the list.
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.eurobudget.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

// Cancels the operations of one call once the time is up; the calls then fail at once.
class Deadline {
public:
    // The watchdog starts in the constructor body, once the mutex, condition and flag it uses
    // exist. It also holds `this`, so the object must stay where it is.
    Deadline(const SecretLibrary& api, double seconds)
        : api_(api), cancellable_(api.cancellable_new()) {
        watchdog_ = std::thread([this, seconds] {
            std::unique_lock lock(mutex_);
            // Returns true as soon as finished_ is set and false if the time runs out first; only
            // then are the operations cancelled. The predicate also keeps a spurious wake-up from
            // ending the wait early.
            if (!done_.wait_for(lock, std::chrono::duration<double>(seconds),
                                [this] { return finished_; }))
                api_.cancellable_cancel(cancellable_);
        });
    }
    ~Deadline() {
        {
            // Without the lock, the flag could be set between the watchdog's check and its sleep.
            // The notification would be missed and the join would last until the time limit.
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        // The join comes before the unref because the watchdog may be cancelling this very object
        // at that moment.
        watchdog_.join();
        api_.object_unref(cancellable_);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    GCancellable* Cancellable() const { return cancellable_; }

private:
    const SecretLibrary& api_;
    GCancellable* cancellable_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watchdog_;
};

// Copies the message out before clear_error frees it and sets the pointer to null. The fallback
// serves a call that failed without giving an error.
std::string TakeMessage(const SecretLibrary& api, GError*& error, const char* fallback) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : fallback;
    api.clear_error(&error);
    return message;
}

// The session bus connection and a Secret Service proxy of this call alone. GLib shares one
// session connection per process while anything holds it; nothing here keeps it past the call,
// so a later call connects afresh to the bus the environment names then, and a bus that goes
// away never ends the program.
class Session {
public:
    // The deadline is running before the bus is contacted, so connecting counts against it: with a
    // limit of 5 seconds, a connection that takes 3 leaves 2 for the rest. A failed connection
    // does not throw; it leaves connection_ null and the cause in Reason.
    Session(const SecretLibrary& api, double timeoutSeconds)
        : api_(api), deadline_(api, timeoutSeconds) {
        GError* error = nullptr;
        connection_ = api_.bus_get_sync(G_BUS_TYPE_SESSION, Cancellable(), &error);
        if (connection_ == nullptr) {
            reason_ = "cannot reach the session bus: " + TakeMessage(api_, error, "no connection");
            return;
        }
        // GLib hands out its bus connections with exit-on-close switched on, so it has to be
        // switched off after each connect.
        api_.connection_set_exit_on_close(connection_, FALSE);
    }
    // The proxy goes before the connection it uses. The deadline, a member, ends after this body,
    // when no call is left to cancel.
    ~Session() {
        if (service_ != nullptr)
            api_.object_unref(service_);
        if (connection_ != nullptr)
            api_.object_unref(connection_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    GCancellable* Cancellable() const { return deadline_.Cancellable(); }
    const std::string& Reason() const { return reason_; }

    // True when the Secret Service's name has an owner on the bus.
    bool ServiceRunning() {
        // The constructor has already set the reason in this case.
        if (connection_ == nullptr)
            return false;
        // The -1 leaves GDBus its default timeout; the cancellable is what applies the Session's
        // own limit. The call takes over the floating variant with the arguments, so only the
        // reply needs an unref.
        GError* error = nullptr;
        // A variant type is its type string (what G_VARIANT_TYPE casts to, unchecked).
        GVariant* reply = api_.connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", api_.variant_new("(s)", kSecretsBusName),
            reinterpret_cast<const GVariantType*>("(b)"), G_DBUS_CALL_FLAGS_NONE, -1,
            Cancellable(), &error);
        if (reply == nullptr) {
            reason_ = TakeMessage(api_, error, "the bus did not answer");
            return false;
        }
        gboolean owned = FALSE;
        api_.variant_get(reply, "(b)", &owned);
        api_.variant_unref(reply);
        if (!owned)
            reason_ = "no Secret Service runs on the session bus";
        return owned == TRUE;
    }

    // The service proxy with an open session; null (and Reason set) when there is none.
    SecretService* Service() {
        // A second request gets the proxy that is already open. Without a connection this returns
        // null, and the constructor's reason stands.
        if (service_ != nullptr || connection_ == nullptr)
            return service_;
        // Asking for a name's owner does not start the service, so one that is installed but not
        // running counts as missing and no open is tried.
        if (!ServiceRunning())
            return nullptr;
        GError* error = nullptr;
        service_ = api_.service_open_sync(api_.service_get_type(), kSecretsBusName,
                                          SECRET_SERVICE_OPEN_SESSION, Cancellable(), &error);
        if (service_ == nullptr)
            reason_ = TakeMessage(api_, error, "the Secret Service could not be opened");
        return service_;
    }

private:
    const SecretLibrary& api_;
    Deadline deadline_;
    GDBusConnection* connection_ = nullptr;
    SecretService* service_ = nullptr;
    std::string reason_;
};

// The attribute table of one entry; it borrows the texts.
class Attributes {
public:
    // Keys are hashed and compared by their text, not their address. The table frees none of the
    // strings, so both arguments must outlive this object; a temporary would leave it with
    // dangling pointers.
    Attributes(const SecretLibrary& api, const std::string& service, const std::string& key)
        : api_(api), table_(api.hash_table_new(api.str_hash, api.str_equal)) {
        api_.hash_table_insert(table_, const_cast<char*>("service"),
                               const_cast<char*>(service.c_str()));
        api_.hash_table_insert(table_, const_cast<char*>("key"), const_cast<char*>(key.c_str()));
    }
    ~Attributes() { api_.hash_table_unref(table_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    GHashTable* Table() const { return table_; }

private:
    const SecretLibrary& api_;
    GHashTable* table_;
};

}  // namespace

// The service name goes into each entry as an attribute, so stores with different names do not see
// each other's entries, even under equal keys.
CredentialStore::CredentialStore(std::string service, double timeoutSeconds)
    : service_(std::move(service)), timeoutSeconds_(timeoutSeconds) {}

// Tells whether the service is running at this moment. It opens no service session, so a later
// Store or Lookup can still fail.
bool CredentialStore::Available() const {
    std::string why;
    const SecretLibrary* api = SecretLibrary::Get(why);
    if (api == nullptr)
        return false;
    Session session(*api, timeoutSeconds_);
    return session.ServiceRunning();
}

// An entry already in the default collection with the same service and key is replaced, not
// doubled.
CredentialStore::Result CredentialStore::Store(std::string_view key, std::string_view secret,
                                               std::string_view label) const {
    std::string why;
    const SecretLibrary* api = SecretLibrary::Get(why);
    if (api == nullptr)
        return {Status::Unavailable, why};
    Session session(*api, timeoutSeconds_);
    SecretService* service = session.Service();
    if (service == nullptr)
        return {Status::Unavailable, session.Reason()};
    // A string_view need not end in a zero byte, which the C functions expect. The copy is
    // declared before `attributes`, so it also outlives the table that borrows it.
    const std::string keyText(key);
    const std::string labelText(label);
    Attributes attributes(*api, service_, keyText);
    // The length is passed along, so a secret may contain zero bytes. The value holds its own copy
    // of the bytes.
    SecretValue* value =
        api->value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
    GError* error = nullptr;
    const gboolean stored = api->service_store_sync(service, Schema(), attributes.Table(),
                                                    SECRET_COLLECTION_DEFAULT, labelText.c_str(),
                                                    value, session.Cancellable(), &error);
    // Released before the result is looked at, so success and failure both give it back.
    api->value_unref(value);
    if (!stored)
        return {Status::Unavailable, TakeMessage(*api, error, "the secret was not stored")};
    return {Status::Ok, {}};
}

CredentialStore::LookupResult CredentialStore::Lookup(std::string_view key) const {
    std::string why;
    const SecretLibrary* api = SecretLibrary::Get(why);
    if (api == nullptr)
        return {Status::Unavailable, std::nullopt, why};
    Session session(*api, timeoutSeconds_);
    SecretService* service = session.Service();
    if (service == nullptr)
        return {Status::Unavailable, std::nullopt, session.Reason()};
    const std::string keyText(key);
    Attributes attributes(*api, service_, keyText);
    GError* error = nullptr;
    SecretValue* value = api->service_lookup_sync(service, Schema(), attributes.Table(),
                                                  session.Cancellable(), &error);
    // The error has to be checked before the null value. A failed lookup returns null too and
    // would otherwise be reported as NotFound.
    if (error != nullptr)
        return {Status::Unavailable, std::nullopt, TakeMessage(*api, error, "lookup failed")};
    if (value == nullptr)
        return {Status::NotFound, std::nullopt, {}};
    gsize length = 0;
    const gchar* bytes = api->value_get(value, &length);
    // The bytes belong to the value, so they are copied, by length, before it is released.
    LookupResult result{Status::Ok, std::string(bytes, length), {}};
    api->value_unref(value);
    return result;
}

CredentialStore::Result CredentialStore::Delete(std::string_view key) const {
    std::string why;
    const SecretLibrary* api = SecretLibrary::Get(why);
    if (api == nullptr)
        return {Status::Unavailable, why};
    Session session(*api, timeoutSeconds_);
    SecretService* service = session.Service();
    if (service == nullptr)
        return {Status::Unavailable, session.Reason()};
    const std::string keyText(key);
    Attributes attributes(*api, service_, keyText);
    GError* error = nullptr;
    // The return value is ignored because it is also false when no entry matched. Only an error
    // counts as failure, so deleting an absent key gives Ok.
    api->service_clear_sync(service, Schema(), attributes.Table(), session.Cancellable(), &error);
    if (error != nullptr)
        return {Status::Unavailable, TakeMessage(*api, error, "the secret was not deleted")};
    return {Status::Ok, {}};
}

}  // namespace Engine
