#include "engine/secrets/CredentialStore.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace Engine {

namespace {

constexpr const char* kSecretsBusName = "org.freedesktop.secrets";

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
    explicit Deadline(double seconds) : cancellable_(g_cancellable_new()) {
        watchdog_ = std::thread([this, seconds] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::duration<double>(seconds),
                                [this] { return finished_; }))
                g_cancellable_cancel(cancellable_);
        });
    }
    ~Deadline() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        watchdog_.join();
        g_object_unref(cancellable_);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    GCancellable* Cancellable() const { return cancellable_; }

private:
    GCancellable* cancellable_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watchdog_;
};

std::string TakeMessage(GError*& error, const char* fallback) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : fallback;
    g_clear_error(&error);
    return message;
}

// The session bus connection and a Secret Service proxy of this call alone. GLib shares one
// session connection per process while anything holds it; nothing here keeps it past the call,
// so a later call connects afresh to the bus the environment names then, and a bus that goes
// away never ends the program.
class Session {
public:
    explicit Session(double timeoutSeconds) : deadline_(timeoutSeconds) {
        GError* error = nullptr;
        connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, Cancellable(), &error);
        if (connection_ == nullptr) {
            reason_ = "cannot reach the session bus: " + TakeMessage(error, "no connection");
            return;
        }
        g_dbus_connection_set_exit_on_close(connection_, FALSE);
    }
    ~Session() {
        if (service_ != nullptr)
            g_object_unref(service_);
        if (connection_ != nullptr)
            g_object_unref(connection_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    GCancellable* Cancellable() const { return deadline_.Cancellable(); }
    const std::string& Reason() const { return reason_; }

    // True when the Secret Service's name has an owner on the bus.
    bool ServiceRunning() {
        if (connection_ == nullptr)
            return false;
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", g_variant_new("(s)", kSecretsBusName), G_VARIANT_TYPE("(b)"),
            G_DBUS_CALL_FLAGS_NONE, -1, Cancellable(), &error);
        if (reply == nullptr) {
            reason_ = TakeMessage(error, "the bus did not answer");
            return false;
        }
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        if (!owned)
            reason_ = "no Secret Service runs on the session bus";
        return owned == TRUE;
    }

    // The service proxy with an open session; null (and Reason set) when there is none.
    SecretService* Service() {
        if (service_ != nullptr || connection_ == nullptr)
            return service_;
        if (!ServiceRunning())
            return nullptr;
        GError* error = nullptr;
        service_ = secret_service_open_sync(SECRET_TYPE_SERVICE, kSecretsBusName,
                                            SECRET_SERVICE_OPEN_SESSION, Cancellable(), &error);
        if (service_ == nullptr)
            reason_ = TakeMessage(error, "the Secret Service could not be opened");
        return service_;
    }

private:
    Deadline deadline_;
    GDBusConnection* connection_ = nullptr;
    SecretService* service_ = nullptr;
    std::string reason_;
};

// The attribute table of one entry; it borrows the texts.
class Attributes {
public:
    Attributes(const std::string& service, const std::string& key)
        : table_(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(table_, const_cast<char*>("service"),
                            const_cast<char*>(service.c_str()));
        g_hash_table_insert(table_, const_cast<char*>("key"), const_cast<char*>(key.c_str()));
    }
    ~Attributes() { g_hash_table_unref(table_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    GHashTable* Table() const { return table_; }

private:
    GHashTable* table_;
};

}  // namespace

CredentialStore::CredentialStore(std::string service, double timeoutSeconds)
    : service_(std::move(service)), timeoutSeconds_(timeoutSeconds) {}

bool CredentialStore::Available() const {
    Session session(timeoutSeconds_);
    return session.ServiceRunning();
}

CredentialStore::Result CredentialStore::Store(std::string_view key, std::string_view secret,
                                               std::string_view label) const {
    Session session(timeoutSeconds_);
    SecretService* service = session.Service();
    if (service == nullptr)
        return {Status::Unavailable, session.Reason()};
    const std::string keyText(key);
    const std::string labelText(label);
    Attributes attributes(service_, keyText);
    SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()),
                                          "text/plain");
    GError* error = nullptr;
    const gboolean stored =
        secret_service_store_sync(service, Schema(), attributes.Table(), SECRET_COLLECTION_DEFAULT,
                                  labelText.c_str(), value, session.Cancellable(), &error);
    secret_value_unref(value);
    if (!stored)
        return {Status::Unavailable, TakeMessage(error, "the secret was not stored")};
    return {Status::Ok, {}};
}

CredentialStore::LookupResult CredentialStore::Lookup(std::string_view key) const {
    Session session(timeoutSeconds_);
    SecretService* service = session.Service();
    if (service == nullptr)
        return {Status::Unavailable, std::nullopt, session.Reason()};
    const std::string keyText(key);
    Attributes attributes(service_, keyText);
    GError* error = nullptr;
    SecretValue* value = secret_service_lookup_sync(service, Schema(), attributes.Table(),
                                                    session.Cancellable(), &error);
    if (error != nullptr)
        return {Status::Unavailable, std::nullopt, TakeMessage(error, "lookup failed")};
    if (value == nullptr)
        return {Status::NotFound, std::nullopt, {}};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    LookupResult result{Status::Ok, std::string(bytes, length), {}};
    secret_value_unref(value);
    return result;
}

CredentialStore::Result CredentialStore::Delete(std::string_view key) const {
    Session session(timeoutSeconds_);
    SecretService* service = session.Service();
    if (service == nullptr)
        return {Status::Unavailable, session.Reason()};
    const std::string keyText(key);
    Attributes attributes(service_, keyText);
    GError* error = nullptr;
    secret_service_clear_sync(service, Schema(), attributes.Table(), session.Cancellable(),
                              &error);
    if (error != nullptr)
        return {Status::Unavailable, TakeMessage(error, "the secret was not deleted")};
    return {Status::Ok, {}};
}

}  // namespace Engine
