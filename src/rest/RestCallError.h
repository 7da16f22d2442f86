#pragma once
// What a failed backend call hands to its error callback, and the two error bodies the
// backend writes: the token endpoint's OAuth error and the API endpoints' error. Both bodies
// are read with their member names exactly as written here, case included; an OAuth error
// without them is read in the standard form of RFC 6749 ("error", "error_description"), so
// the client works with any standard OAuth2 server.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "app/JsonManager.h"

namespace Corvex::Rest {

// {"Error": "...", "Description": "..."} from the token endpoint.
struct OauthErrorResponse {
    std::string Error;
    std::string Description;

    static constexpr auto JsonMembers() {
        return std::make_tuple(Utils::JsonMember("Error", &OauthErrorResponse::Error),
                               Utils::JsonMember("Description", &OauthErrorResponse::Description));
    }
    bool operator==(const OauthErrorResponse&) const = default;
};

// {"Code": n, "Message": "...", "Tag": "..."} from the API endpoints.
struct ApiErrorResponse {
    std::int32_t Code = 0;
    std::string Message;
    std::string Tag;

    static constexpr auto JsonMembers() {
        return std::make_tuple(Utils::JsonMember("Code", &ApiErrorResponse::Code),
                               Utils::JsonMember("Message", &ApiErrorResponse::Message),
                               Utils::JsonMember("Tag", &ApiErrorResponse::Tag));
    }
    bool operator==(const ApiErrorResponse&) const = default;
};

struct RestCallError {
    // The response body as text.
    std::string Raw;
    // The HTTP status of the answer; 0 when no answer arrived.
    std::int64_t Code = 0;
    // The OAuth error code of the body; when the body carries none, the transport's own text
    // for the request ("Operation timed out ...", "HTTP 500 Internal Server Error", ...).
    std::string Error;
    // The OAuth error description; empty when the body carries no OAuth error.
    std::string Description;
    std::map<std::string, std::string> Headers;
    // The body read as an API error; none when it carried an OAuth error.
    std::optional<ApiErrorResponse> Response;

    bool operator==(const RestCallError&) const = default;
};

// The body read as either record. Text that is not a JSON object, or a member of the wrong
// type, reads as the empty record: the call still reaches its error callback. The OAuth
// record takes "Error"/"Description" when "Error" is there, else "error"/"error_description".
OauthErrorResponse ReadOauthError(std::string_view body);
ApiErrorResponse ReadApiError(std::string_view body);

}  // namespace Corvex::Rest
