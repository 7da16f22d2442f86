/*
 * Keeps what the sign-in remembers in two places: the user name and the remember-me flag go to the
 * shared settings store, the password to the credential store under a single service name. The
 * class holds no state, so each call reads or writes the stores directly. Reading the password can
 * also write, because a leftover clear-text key is removed and handed on to KeepInStore().
 */
#include "signin/StoredCredentials.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/secrets/CredentialStore.h"

namespace SignIn {

namespace {

constexpr std::string_view kPasswordEntry = "Password";

Engine::CredentialStore Store() {
    return Engine::CredentialStore(std::string(StoredCredentials::SERVICE));
}

// The user name goes only into the text beside the entry, never into its key, so Password() can
// look the entry up without knowing who signed in.
bool KeepInStore(const std::string& username, const std::string& password) {
    const auto result =
        Store().Store(kPasswordEntry, password, fmt::format("eurobudget sign-in ({})", username));
    if (result.status != Engine::CredentialStore::Status::Ok) {
        Engine::LogWarning("The password cannot be remembered: " + result.reason);
        return false;
    }
    return true;
}

}  // namespace

bool StoredCredentials::RemeberMe() {
    auto& settings = Engine::SettingsStore::Shared();
    return settings.HasKey(REMEMBER_ME_KEY) && settings.GetInt(REMEMBER_ME_KEY, 0) == 1;
}

std::optional<std::string> StoredCredentials::Username() {
    auto& settings = Engine::SettingsStore::Shared();
    if (!settings.HasKey(USERNAME_KEY))
        return std::nullopt;
    return settings.GetString(USERNAME_KEY);
}

std::optional<std::string> StoredCredentials::Password() {
    auto& settings = Engine::SettingsStore::Shared();
    if (settings.HasKey(OLD_PASSWORD_KEY)) {
        // A password in the clear from an earlier installation: it leaves the file now,
        // whether or not the protected store can take it over.
        const std::string password = settings.GetString(OLD_PASSWORD_KEY);
        // Deleted before KeepInStore() is tried: if that fails, this call still returns the
        // password, but the next one no longer finds it here.
        settings.DeleteKey(OLD_PASSWORD_KEY);
        // An empty leftover is dropped and the lookup below decides.
        if (!password.empty()) {
            KeepInStore(Username().value_or(""), password);
            return password;
        }
    }
    const auto found = Store().Lookup(kPasswordEntry);
    if (found.status == Engine::CredentialStore::Status::Unavailable)
        Engine::LogWarning("No remembered password can be read: " + found.reason);
    return found.secret;
}

bool StoredCredentials::RememberSignIn(const std::string& username, const std::string& password,
                                       bool rememberMe) {
    auto& settings = Engine::SettingsStore::Shared();
    settings.SetString(USERNAME_KEY, username);
    settings.SetInt(REMEMBER_ME_KEY, rememberMe ? 1 : 0);
    // Name and flag are already written, so they stay even when the password cannot be kept and
    // the result is false.
    if (rememberMe)
        return KeepInStore(username, password);
    ForgetPassword();
    return true;
}

void StoredCredentials::ForgetPassword() {
    const auto result = Store().Delete(kPasswordEntry);
    if (result.status != Engine::CredentialStore::Status::Ok)
        Engine::LogInfo("No remembered password to delete: " + result.reason);
}

bool StoredCredentials::CanKeepPasswords() {
    return Store().Available();
}

}  // namespace SignIn
