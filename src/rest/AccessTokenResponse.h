#pragma once
// The body of a successful answer of the token endpoint (password and refresh-token grants).
#include <cstdint>
#include <string>
#include <string_view>

namespace Corvex::Framework::Api {

struct AccessTokenResponse {
    std::string AccessToken;     // "access_token"
    std::int64_t ExpiresIn = 0;  // "expires_in"
    std::string TokenType;       // "token_type"
    std::string Scope;           // "Scope"
    std::string RefreshToken;    // "refresh_token"

    // Keys match without regard to case; missing or null members read empty. Text that is
    // not a JSON object, or a member of the wrong type, raises std::runtime_error with a fixed
    // text: the body holds tokens, so no part of it goes into the message.
    static AccessTokenResponse FromJson(std::string_view body);
};

}  // namespace Corvex::Framework::Api
