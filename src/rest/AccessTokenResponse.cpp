/*
 * Turns the token endpoint's JSON text into a record, or throws one fixed error whatever went
 * wrong while reading it.
 */
#include "rest/AccessTokenResponse.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Json.h"

namespace Corvex::Framework::Api {

namespace Json = Engine::Json;

namespace {

std::int64_t ReadInt64(const Json::Value& object, std::string_view name) {
    const Json::Value* value = Json::Find(object, name);
    if (value == nullptr || value->is_null()) {
        return 0;
    }
    // A fraction or a quoted number is refused, not converted; only a missing or null member
    // counts as 0.
    if (!value->is_number_integer()) {
        throw Json::ReadError("expires_in");
    }
    // Values above INT64_MAX are stored unsigned and would turn negative in the signed read below,
    // so they are refused first.
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        throw Json::ReadError("expires_in");
    }
    return value->get<std::int64_t>();
}

}  // namespace

AccessTokenResponse AccessTokenResponse::FromJson(std::string_view body) {
    try {
        const Json::Value object = Json::Parse(body);
        Json::AsObject(object, "token answer");
        AccessTokenResponse response;
        response.AccessToken = Json::ReadString(object, "access_token");
        response.ExpiresIn = ReadInt64(object, "expires_in");
        response.TokenType = Json::ReadString(object, "token_type");
        response.Scope = Json::ReadString(object, "Scope");
        response.RefreshToken = Json::ReadString(object, "refresh_token");
        return response;
    } catch (const std::exception&) {
        // A new exception replaces the caught one, so a parser message that quotes the body goes
        // no further.
        throw std::runtime_error("The token answer is not a valid token record");
    }
}

}  // namespace Corvex::Framework::Api
