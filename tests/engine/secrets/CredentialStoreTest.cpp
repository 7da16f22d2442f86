// The credential store against a real Secret Service (gnome-keyring-daemon on a private bus),
// and on a bus where none runs.
#include "engine/secrets/CredentialStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "support/PrivateSessionBus.h"

namespace {

using Engine::CredentialStore;
using Status = CredentialStore::Status;
using TestSupport::PrivateSessionBus;

class WithKeyring : public testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        bus_ = PrivateSessionBus::Start(PrivateSessionBus::With::SecretService, whyNot);
        ASSERT_TRUE(bus_) << whyNot;
    }
    std::unique_ptr<PrivateSessionBus> bus_;
};

TEST_F(WithKeyring, KeepsReplacesAndDeletesASecret) {
    const CredentialStore store("eurobudget-test");
    ASSERT_TRUE(store.Available());
    EXPECT_EQ(store.Lookup("Password").status, Status::NotFound);

    // Text that is not plain ASCII comes back byte for byte.
    ASSERT_EQ(store.Store("Password", "first \xC3\xA4\"/\\", "test entry").status, Status::Ok);
    auto found = store.Lookup("Password");
    ASSERT_EQ(found.status, Status::Ok) << found.reason;
    EXPECT_EQ(found.secret, "first \xC3\xA4\"/\\");

    ASSERT_EQ(store.Store("Password", "second", "test entry").status, Status::Ok);
    EXPECT_EQ(store.Lookup("Password").secret, "second");

    // Entries of another application or key are others.
    EXPECT_EQ(CredentialStore("another-app").Lookup("Password").status, Status::NotFound);
    EXPECT_EQ(store.Lookup("Other").status, Status::NotFound);

    EXPECT_EQ(store.Delete("Password").status, Status::Ok);
    EXPECT_EQ(store.Lookup("Password").status, Status::NotFound);
    // Deleting what is not there is no failure.
    EXPECT_EQ(store.Delete("Password").status, Status::Ok);
}

TEST(WithoutSecretService, EveryCallSaysUnavailableAtOnce) {
    std::string whyNot;
    auto bus = PrivateSessionBus::Start(PrivateSessionBus::With::Nothing, whyNot);
    ASSERT_TRUE(bus) << whyNot;
    const CredentialStore store("eurobudget-test");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.Available());
    const auto stored = store.Store("Password", "secret", "test entry");
    EXPECT_EQ(stored.status, Status::Unavailable);
    EXPECT_FALSE(stored.reason.empty());
    EXPECT_EQ(store.Lookup("Password").status, Status::Unavailable);
    EXPECT_EQ(store.Delete("Password").status, Status::Unavailable);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(WithoutSessionBus, EveryCallSaysUnavailable) {
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string previous = old != nullptr ? old : "";
    // What the game sets when no bus can be found.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    const CredentialStore store("eurobudget-test");
    EXPECT_FALSE(store.Available());
    EXPECT_EQ(store.Store("Password", "secret", "test entry").status, Status::Unavailable);
    EXPECT_EQ(store.Lookup("Password").status, Status::Unavailable);
    if (old != nullptr)
        setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
