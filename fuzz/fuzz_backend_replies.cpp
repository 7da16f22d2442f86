// Bytes -> every reader of the backend's answers, each the way the client uses it. The
// backend is outside the game, so any body may arrive; none may crash the game.
// - The token answer (AccessTokenResponse::FromJson): the client catches std::exception and
//   reports an unreadable answer. The message must be the fixed text, never a piece of a body
//   that holds tokens.
// - The account list (a JSON array of PlayerAccountInfo) and one account (PlayerAccount), read
//   and caught as RestManager does; the save inside an account as sign-in reads it
//   (Save::FromJson, a refusal is a std::exception). An account that reads writes back to a
//   record that reads the same.
// - An error answer (RestUtil::MakeError, which reads the body as the OAuth and the API error
//   with exact member names): it never raises, keeps the body and the status, and holds the
//   API error exactly when the body carried no OAuth error.
// - The log line of an answer (RestUtil::Redact) with a secret taken from the bytes: it never
//   raises, and the secret is gone from it.
// - JsonManager on its own, with a record of every member kind it supports: it raises only
//   JsonError, and what it reads writes back to a text that reads and writes the same.
// Exceptions are caught only where the game catches them; anything else escaping is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/JsonManager.h"
#include "engine/core/Json.h"
#include "engine/http/HttpRequest.h"
#include "player/PlayerAccount.h"
#include "player/Save.h"
#include "rest/AccessTokenResponse.h"
#include "rest/RestCallError.h"
#include "rest/RestUtil.h"

namespace {

namespace Json = Engine::Json;
using Corvex::Utils::JsonError;
using Corvex::Utils::JsonManager;
using Corvex::Utils::JsonMember;

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

void TokenAnswer(std::string_view body) {
    try {
        (void)Corvex::Framework::Api::AccessTokenResponse::FromJson(body);
    } catch (const std::exception& error) {
        Check(std::string_view(error.what()) == "The token answer is not a valid token record");
    }
}

void SaveInsideAccount(const std::string& save) {
    if (save.empty())
        return;
    try {
        (void)Save::FromJson(save);
    } catch (const std::exception&) {
    }
}

void AccountList(std::string_view body) {
    std::vector<PlayerAccountInfo> accounts;
    try {
        const Json::Value list = Json::Parse(body);
        for (const Json::Value& entry : Json::AsArray(list, "account list"))
            accounts.push_back(PlayerAccountInfoFromJson(entry));
    } catch (const std::exception&) {
        return;
    }
    for (const PlayerAccountInfo& info : accounts)
        Check(PlayerAccountInfoFromJson(Json::Parse(Json::Dump(ToJson(info)))) == info);
}

void OneAccount(std::string_view body) {
    PlayerAccount account;
    try {
        account = PlayerAccountFromJson(Json::Parse(body));
    } catch (const std::exception&) {
        return;
    }
    Check(PlayerAccountFromJson(Json::Parse(Json::Dump(ToJson(account)))) == account);
    SaveInsideAccount(account.save);
}

void ErrorAnswer(std::string_view body) {
    struct Transport {
        long status;
        const char* errorText;
    };
    static constexpr Transport kAnswers[] = {
        {0, "Couldn't connect to server"}, {201, ""}, {400, ""}, {401, ""}, {500, ""}};
    const Corvex::Rest::OauthErrorResponse oauth = Corvex::Rest::ReadOauthError(body);
    const Corvex::Rest::ApiErrorResponse api = Corvex::Rest::ReadApiError(body);
    for (const Transport& answer : kAnswers) {
        Engine::HttpResponse response;
        response.statusCode = answer.status;
        response.body = std::string(body);
        response.errorText = answer.errorText;
        response.headers = {{"Content-Type", "application/json"}};
        const Corvex::Rest::RestCallError error = Corvex::Rest::RestUtil::MakeError(response);
        Check(error.Raw == body);
        Check(error.Code == answer.status);
        Check(error.Headers.size() == 1);
        Check(error.Response.has_value() == oauth.Error.empty());
        if (oauth.Error.empty()) {
            Check(*error.Response == api);
            Check(!error.Error.empty());  // the transport's text
            Check(error.Description.empty());
        } else {
            Check(error.Error == oauth.Error);
            Check(error.Description == oauth.Description);
        }
    }
}

void LoggedAnswer(std::string_view bytes) {
    if (bytes.empty())
        return;
    const std::size_t length = static_cast<unsigned char>(bytes[0]) % 16;
    const std::string secret(bytes.substr(1, length));
    const std::string logged = Corvex::Rest::RestUtil::Redact(std::string(bytes), {secret});
    // A secret made of the marker's letters may meet them across a replacement; any other
    // must be gone without a trace.
    if (!secret.empty() && secret.find_first_of("[redact]") == std::string::npos)
        Check(logged.find(secret) == std::string::npos);
}

// A record with every kind of member JsonManager reads.
enum class Kind : std::int32_t {};

struct Inner {
    std::int32_t Code = 0;
    std::string Tag;

    static constexpr auto JsonMembers() {
        return std::make_tuple(JsonMember("Code", &Inner::Code), JsonMember("Tag", &Inner::Tag));
    }
};

struct Everything {
    bool Flag = false;
    std::int8_t Small = 0;
    std::uint16_t Unsigned = 0;
    std::int64_t Big = 0;
    std::uint64_t Huge = 0;
    float Ratio = 0.0f;
    double Precise = 0.0;
    std::string Text;
    Kind Sort{};
    Inner Nested;
    std::vector<Inner> List;
    std::vector<std::vector<std::int32_t>> Grid;

    static constexpr auto JsonMembers() {
        return std::make_tuple(
            JsonMember("Flag", &Everything::Flag), JsonMember("Small", &Everything::Small),
            JsonMember("Unsigned", &Everything::Unsigned), JsonMember("Big", &Everything::Big),
            JsonMember("Huge", &Everything::Huge), JsonMember("Ratio", &Everything::Ratio),
            JsonMember("Precise", &Everything::Precise), JsonMember("Text", &Everything::Text),
            JsonMember("Sort", &Everything::Sort), JsonMember("Nested", &Everything::Nested),
            JsonMember("List", &Everything::List), JsonMember("Grid", &Everything::Grid));
    }
};

void JsonManagerAlone(std::string_view text) {
    Everything record;
    try {
        record = JsonManager::DeserializedJson(Everything{}, text);
    } catch (const JsonError&) {
        return;
    }
    std::string written;
    try {
        written = JsonManager::SerializedObject(record);
    } catch (const JsonError&) {
        // A number beyond a float's range reads as infinity, which JSON cannot hold.
        Check(!std::isfinite(record.Ratio));
        return;
    }
    const Everything again = JsonManager::DeserializedJson(Everything{}, written);
    Check(JsonManager::SerializedObject(again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    TokenAnswer(body);
    AccountList(body);
    OneAccount(body);
    ErrorAnswer(body);
    LoggedAnswer(body);
    JsonManagerAlone(body);
    return 0;
}
