#pragma once
// What the sign-in remembers between runs. In the plain settings store: "RememberMe" (1: sign
// in automatically at start), "Username" (the last successful sign-in) and "PlayerIdentifier"
// (the game account chosen last). The password only ever in the desktop's protected
// credential store, and only while remember-me is on; where there is no such store the
// password is not remembered at all.
//
// A password that an earlier installation left in the settings store under "Password" is
// taken for the automatic sign-in, moved to the protected store (when there is one) and
// deleted from the settings store either way.
#include <optional>
#include <string>
#include <string_view>

namespace SignIn {

class StoredCredentials {
public:
    static constexpr std::string_view REMEMBER_ME_KEY = "RememberMe";
    static constexpr std::string_view USERNAME_KEY = "Username";
    static constexpr std::string_view PLAYER_IDENTIFIER_KEY = "PlayerIdentifier";
    static constexpr std::string_view OLD_PASSWORD_KEY = "Password";
    // The service name of the entries in the protected store.
    static constexpr std::string_view SERVICE = "eurobudget";

    // True only when "RememberMe" is stored and is 1.
    static bool RemeberMe();
    static std::optional<std::string> Username();
    // The remembered password: from the protected store, or a leftover "Password" key
    // (moved out of the settings store by this call). None when nothing is remembered.
    static std::optional<std::string> Password();

    // After a successful sign-in: stores the user name and the remember-me choice; keeps the
    // password in the protected store when remember-me is on, deletes it there when off.
    // False when the password should have been kept and could not be (no protected store).
    static bool RememberSignIn(const std::string& username, const std::string& password,
                               bool rememberMe);
    // Deletes the remembered password (sign out, or a password the server now refuses).
    static void ForgetPassword();

    // True when the protected store can be reached now.
    static bool CanKeepPasswords();
};

}  // namespace SignIn
