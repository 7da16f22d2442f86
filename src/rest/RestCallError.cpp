#include "rest/RestCallError.h"

#include <exception>

namespace Corvex::Rest {

namespace {

template <typename T>
T ReadOrEmpty(std::string_view body) {
    try {
        return Utils::JsonManager::DeserializedJson(T{}, body);
    } catch (const std::exception&) {
        // Empty, not JSON, not an object, or a member of another type: no such error record.
        return T{};
    }
}

}  // namespace

// The standard form of an OAuth2 error answer (RFC 6749, section 5.2).
struct StandardOauthError {
    std::string error;
    std::string error_description;

    static constexpr auto JsonMembers() {
        return std::make_tuple(
            Utils::JsonMember("error", &StandardOauthError::error),
            Utils::JsonMember("error_description", &StandardOauthError::error_description));
    }
};

OauthErrorResponse ReadOauthError(std::string_view body) {
    OauthErrorResponse ours = ReadOrEmpty<OauthErrorResponse>(body);
    if (!ours.Error.empty()) {
        return ours;
    }
    const StandardOauthError standard = ReadOrEmpty<StandardOauthError>(body);
    if (standard.error.empty()) {
        return ours;
    }
    return {standard.error, standard.error_description};
}

ApiErrorResponse ReadApiError(std::string_view body) {
    return ReadOrEmpty<ApiErrorResponse>(body);
}

}  // namespace Corvex::Rest
