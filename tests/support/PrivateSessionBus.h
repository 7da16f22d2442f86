#pragma once
// A session bus of the test's own, made with dbus-run-session and stopped with the object,
// optionally with a real Secret Service on it: gnome-keyring-daemon, its keyring in a
// temporary home, unlocked at start. While the object lives, DBUS_SESSION_BUS_ADDRESS of this
// process names that bus (and is put back afterwards), so the game code under test and any
// child it starts find it the ordinary way.
//
// The bus has no service folders: nothing is started on demand, so a bus without the keyring
// really has no Secret Service.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace TestSupport {

class PrivateSessionBus {
public:
    enum class With { Nothing, SecretService };

    // Nothing when a program is missing or the bus does not come up; `whyNot` says which.
    static std::unique_ptr<PrivateSessionBus> Start(With with, std::string& whyNot);
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& Address() const { return address_; }
    // The keyring daemon's home: its files are encrypted and are left out of searches for
    // secrets in the clear.
    const std::filesystem::path& Home() const { return folder_.Path(); }

private:
    PrivateSessionBus() = default;

    TempDir folder_;
    pid_t group_ = -1;
    std::string address_;
    std::optional<std::string> previous_;
};

}  // namespace TestSupport
