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

OauthErrorResponse ReadOauthError(std::string_view body) {
    return ReadOrEmpty<OauthErrorResponse>(body);
}

ApiErrorResponse ReadApiError(std::string_view body) {
    return ReadOrEmpty<ApiErrorResponse>(body);
}

}  // namespace Corvex::Rest
