#pragma once
// What the person is told when the backend fails them, as dictionary keys (English text).
#include <string_view>

#include "rest/RestCallError.h"

namespace SignIn {

enum class Failure {
    WrongCredentials,  // the server refused the user name or password
    Unreachable,       // no answer: no network, no server, or the time-out
    ServerFailed,      // an answer, but not one that lets the game go on
};

// How a failed token request failed.
Failure SignInFailure(const Corvex::Rest::RestCallError& error);
// How any other call failed (a refusal of the token counts as a server failure here: the
// game has just signed in).
Failure CallFailure(const Corvex::Rest::RestCallError& error);

namespace Messages {
inline constexpr std::string_view WrongCredentials = "Wrong user name or password.";
inline constexpr std::string_view Unreachable =
    "The server cannot be reached. Check the connection and try again.";
inline constexpr std::string_view ServerFailed =
    "The server could not sign you in. Please try again later.";
inline constexpr std::string_view AccountsFailed =
    "Your game accounts could not be loaded. Please try again.";
inline constexpr std::string_view AccountFailed =
    "This game account could not be loaded. Please try again.";
inline constexpr std::string_view NoKeyring =
    "This system cannot keep your password: only your user name is remembered.";
}  // namespace Messages

// The sign-in panel's line for a failed token request.
std::string_view SignInMessage(const Corvex::Rest::RestCallError& error);
// The line for a failed account list (login panel) or account fetch (chooser).
std::string_view AccountsMessage(const Corvex::Rest::RestCallError& error);
std::string_view AccountMessage(const Corvex::Rest::RestCallError& error);

}  // namespace SignIn
