#pragma once
// The protected credential store: secrets kept by the desktop's Secret Service (GNOME Keyring,
// KWallet and the like, reached over the session bus), encrypted at rest and out of every file
// of ours. Each secret sits under a service name and a key.
//
// Every call opens its own connection to the session bus named by the environment at that
// moment, and gives up after `timeoutSeconds` (a locked keyring that waits for a prompt nobody
// answers, a service that never replies): the caller learns the store is unavailable instead
// of waiting. Without a reachable Secret Service (or without libsecret, which is loaded on the
// first call) every call reports Unavailable and nothing is kept anywhere else.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class CredentialStore {
public:
    enum class Status { Ok, NotFound, Unavailable };

    struct LookupResult {
        Status status = Status::Unavailable;
        std::optional<std::string> secret;  // set when status is Ok
        std::string reason;                 // why it is unavailable
    };
    struct Result {
        Status status = Status::Unavailable;
        std::string reason;
    };

    // `service` names the application's entries (e.g. "eurobudget").
    explicit CredentialStore(std::string service, double timeoutSeconds = 5.0);

    // True when a Secret Service answers on the session bus now.
    bool Available() const;

    // Keeps `secret` under `key`, replacing an earlier one. `label` is what keyring managers
    // show for the entry.
    Result Store(std::string_view key, std::string_view secret, std::string_view label) const;
    LookupResult Lookup(std::string_view key) const;
    // Ok also when there was nothing to delete.
    Result Delete(std::string_view key) const;

    const std::string& Service() const { return service_; }

private:
    std::string service_;
    double timeoutSeconds_;
};

}  // namespace Engine
