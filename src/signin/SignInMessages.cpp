/*
 * Sorts a failed call into a Failure and picks the matching message key. Token requests go through
 * SignInFailure, the only one that can yield WrongCredentials; account calls go through
 * CallFailure. The returned views point to constant literals and stay valid.
 */
#include "signin/SignInMessages.h"

namespace SignIn {

// Code 0 means no answer and is tested first. Code 400 with "invalid_grant" gives
// WrongCredentials; code 503 without either of the two error names gives ServerFailed.
Failure SignInFailure(const Corvex::Rest::RestCallError& error) {
    if (error.Code == 0)
        return Failure::Unreachable;
    // The standard answers to a refused password grant and to missing credentials.
    if (error.Error == "invalid_grant" || error.Error == "invalid_request")
        return Failure::WrongCredentials;
    return Failure::ServerFailed;
}

Failure CallFailure(const Corvex::Rest::RestCallError& error) {
    return error.Code == 0 ? Failure::Unreachable : Failure::ServerFailed;
}

std::string_view SignInMessage(const Corvex::Rest::RestCallError& error) {
    switch (SignInFailure(error)) {
        case Failure::WrongCredentials:
            return Messages::WrongCredentials;
        case Failure::Unreachable:
            return Messages::Unreachable;
        case Failure::ServerFailed:
            break;
    }
    return Messages::ServerFailed;
}

std::string_view AccountsMessage(const Corvex::Rest::RestCallError& error) {
    return CallFailure(error) == Failure::Unreachable ? Messages::Unreachable
                                                      : Messages::AccountsFailed;
}

std::string_view AccountMessage(const Corvex::Rest::RestCallError& error) {
    return CallFailure(error) == Failure::Unreachable ? Messages::Unreachable
                                                      : Messages::AccountFailed;
}

}  // namespace SignIn
