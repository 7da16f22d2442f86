/*
 * Answers the game's HTTP requests from the store. HttpService passes requests to Handle, which
 * first makes sure the database file is still there, then picks the route and calls Token for
 * sign-in and refresh or Api for the rest. Token checks the client's credentials before it looks
 * at the grant; Api turns the bearer token into a user, and the identifier into an account of that
 * user, before it reads or writes account data. The form and field helpers report trouble by
 * throwing ApiFailure, which only Api catches, so Token does its own checks. Requests share the
 * store, the lost-database flag and the semaphore that limits password checks.
 */
#include "DevServer.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "FormBody.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace DevBackend {

namespace {

using Json = Engine::Json::Value;

// These limits count bytes, not characters: 256 ASCII letters pass as a name, 200 two-byte letters
// (400 bytes) do not. This one bounds both the user name at sign-in and the account identifier.
constexpr std::size_t kMaxNameLength = 256;
constexpr std::size_t kMaxPasswordLength = 1024;
constexpr std::size_t kMaxActionNameLength = 128;

void SendJson(HttpResponse& res, int status, const Json& body) {
    res.status = status;
    res.contentType = "application/json; charset=utf-8";
    // Text from a client is checked before it is stored, but an answer must never fail on a
    // byte that is not UTF-8: such a byte is replaced.
    res.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The member names are capitalised here, unlike those of the successful token answer, such as
// access_token.
void SendOauthError(HttpResponse& res, int status, const char* error,
                    const std::string& description) {
    Json body = Json::object();
    body["Error"] = error;
    body["Description"] = description;
    SendJson(res, status, body);
}

// `Code` repeats the HTTP status in the body, and `tag` is a fixed word that a program can compare
// while the message stays free text.
void SendApiError(HttpResponse& res, int status, const std::string& message, const char* tag) {
    Json body = Json::object();
    body["Code"] = status;
    body["Message"] = message;
    body["Tag"] = tag;
    SendJson(res, status, body);
}

// Serves errors raised outside the Api handler, by routing or by the HTTP service; the handler's
// own failures bring their tag along. A status not listed, such as 408, becomes bad_request.
const char* TagOf(int status) {
    switch (status) {
        case 404:
            return "not_found";
        case 405:
            return "method_not_allowed";
        case 411:
            return "length_required";
        case 413:
            return "payload_too_large";
        case 500:
            return "internal_error";
        case 503:
            return "unavailable";
        default:
            return "bad_request";
    }
}

// An answer in the error shape of the path's endpoint: OAuth's on the token path, the API's
// everywhere else.
void SendError(const HttpRequest& req, HttpResponse& res, int status, const std::string& message) {
    // On the token path a 503 becomes server_error and a 405 invalid_request; the tags of TagOf
    // are not used there.
    if (req.path == kTokenPath) {
        SendOauthError(res, status, status >= 500 ? "server_error" : "invalid_request", message);
    } else {
        SendApiError(res, status, message, TagOf(status));
    }
}

// An API request that went wrong in a way the answer should say; thrown inside handlers.
struct ApiFailure {
    // Sent as the HTTP status and again as `Code` in the body.
    int status;
    std::string message;
    // Not owned: it must point to text that outlives the throw, as string literals do.
    const char* tag;
};

// Returns the fields moved out of the parse result, so the form no longer depends on it. A wrong
// content type gives 415, a body that does not parse gives 400 with the parser's reason.
FormFields ReadApiForm(const HttpRequest& req) {
    if (!IsFormContentType(req.Header("Content-Type"))) {
        throw ApiFailure{415, "Expected an application/x-www-form-urlencoded body",
                         "unsupported_media_type"};
    }
    FormParse parsed = ParseForm(req.body);
    if (!parsed.fields) {
        throw ApiFailure{400, parsed.problem, "malformed_form"};
    }
    return std::move(*parsed.fields);
}

// Returns a reference into `form`, so the form must outlive each use of the result; Api keeps it
// as a local until the answer is built. A field that is present but empty counts as missing, and
// one of exactly `maxLength` bytes passes.
const std::string& RequireField(const FormFields& form, const char* name, std::size_t maxLength) {
    const auto it = form.find(name);
    if (it == form.end() || it->second.empty()) {
        throw ApiFailure{400, fmt::format("Missing form field {}", name), "missing_field"};
    }
    if (it->second.size() > maxLength) {
        throw ApiFailure{400, fmt::format("Form field {} is too long", name), "invalid_field"};
    }
    return it->second;
}

// The parser's own message is dropped; the client learns only which field was wrong.
Json ParseJsonField(const std::string& text, const char* name) {
    try {
        return Engine::Json::Parse(text);
    } catch (const std::exception&) {
        throw ApiFailure{400, fmt::format("Form field {} is not JSON", name), "invalid_json"};
    }
}
// The analytics record as the game writes it: seven members, these names, these types.
void CheckAnalyticsPayload(const Json& payload) {
    if (!payload.is_object()) {
        throw ApiFailure{400, "The analytics payload is not a JSON object", "invalid_payload"};
    }
    struct Member {
        const char* name;
        bool (*ok)(const Json&);
    };
    // Lambdas without captures convert to plain function pointers, which keeps this a simple
    // table. UserID may be null but must be present; AmountPaid takes 5 as well as 5.5, while
    // Score takes only the 5.
    static const Member members[] = {
        {"UserID", [](const Json& v) { return v.is_string() || v.is_null(); }},
        {"GameID", [](const Json& v) { return v.is_number_integer(); }},
        {"GameName", [](const Json& v) { return v.is_string(); }},
        {"Score", [](const Json& v) { return v.is_number_integer(); }},
        {"ScoreName", [](const Json& v) { return v.is_string(); }},
        {"AmountPaid", [](const Json& v) { return v.is_number(); }},
        {"GameMonth", [](const Json& v) { return v.is_number_integer(); }},
    };
    for (const Member& member : members) {
        // The case must match, so "score" does not stand in for "Score". Only the names in the
        // table are looked up.
        const Json* value =
            Engine::Json::Find(payload, member.name, Engine::Json::NameMatch::Exact);
        if (value == nullptr || !member.ok(*value)) {
            throw ApiFailure{
                400,
                fmt::format("Analytics member {} is missing or has the wrong type", member.name),
                "invalid_payload"};
        }
    }
}

// The shape shared by the account list and the single account, to which Api adds the save.
Json AccountJson(const GameAccount& account) {
    Json body = Json::object();
    body["id"] = account.id;
    body["firstName"] = account.firstName;
    body["lastName"] = account.lastName;
    body["identifier"] = account.identifier;
    return body;
}

// The scheme is matched without regard to case, so "BEARER abc" gives "abc". A missing, foreign or
// overlong header gives nothing, which Api answers like an expired token.
std::optional<std::string> BearerToken(const HttpRequest& req) {
    const std::string header = req.Header("Authorization");
    constexpr std::string_view kScheme = "bearer ";
    // "bearer " has 7 characters, so a header of 7 or fewer carries no token. The check also keeps
    // header[i] in range in the loop below.
    if (header.size() <= kScheme.size()) {
        return std::nullopt;
    }
    for (size_t i = 0; i < kScheme.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // may be; hence the cast.
        if (std::tolower(static_cast<unsigned char>(header[i])) != kScheme[i]) {
            return std::nullopt;
        }
    }
    std::string token = header.substr(kScheme.size());
    if (token.empty() || token.size() > 256) {
        return std::nullopt;
    }
    return token;
}

}  // namespace

// At least one password turn is granted, because a semaphore starting at zero would leave each
// sign-in waiting until it is told the server is busy. Members are initialised in the order of
// their declaration, so config_ must stay declared before passwordTurns_, which reads it.
DevServer::DevServer(BackendStore& store, DevServerConfig config, const Clock& clock)
    : store_(store),
      config_(std::move(config)),
      clock_(clock),
      passwordTurns_(std::max(1, config_.passwordChecks)) {
    // Refused at start, since with an empty id or secret configured, empty form fields could pass
    // the comparison in Token.
    if (config_.clientId.empty() || config_.clientSecret.empty()) {
        throw std::invalid_argument("The client id and the client secret must be set");
    }
    HttpLimits limits;
    limits.payloadLimit = config_.payloadLimit;
    limits.maxConnections = config_.maxConnections;
    limits.maxConnectionsPerAddress = config_.maxConnectionsPerAddress;
    limits.requestSeconds = config_.requestSeconds;
    // The first callback holds `this`, so the server must stay at its address while the service
    // lives. The second gives errors raised by the service itself the same shape as those from the
    // handlers.
    http_ = std::make_unique<HttpService>(
        limits, [this](const HttpRequest& req, HttpResponse& res) { Handle(req, res); },
        [](const HttpRequest& req, int status, const std::string& message, HttpResponse& res) {
            SendError(req, res, status, message);
        });
}

// Stop can be called from Serve's signal thread, from Handle and from here, so HttpService::Stop
// has to bear repeated calls.
DevServer::~DevServer() {
    Stop();
}

int DevServer::Bind(const std::string& host, int port) {
    return http_->Bind(host, port);
}

void DevServer::Run() {
    http_->Run();
}

void DevServer::Stop() {
    http_->Stop();
}

void DevServer::Handle(const HttpRequest& req, HttpResponse& res) {
    // A database file deleted or replaced under a running server would leave reads answered
    // from a ghost while every write fails: say so once and stop serving.
    if (store_.FileIsGone()) {
        // exchange returns the old value, so of several requests that notice the loss at once just
        // one logs it and stops the server; the others still answer 503. Stop runs inside a
        // request here, so it must not wait for that request to finish.
        if (!storeLost_.exchange(true)) {
            Engine::LogError(fmt::format(
                "The database file {} was deleted or replaced while the server ran; stopping. "
                "Restore it (or choose another with --db) and start the server again",
                EscapeForLog(store_.FileName())));
            Stop();
        }
        res.SetHeader("Retry-After", "60");
        SendError(req, res, 503, "The server's database is gone");
        return;
    }
    struct Route {
        const char* path;
        const char* method;
    };
    // Each path stands here once, so the first match decides: a known path with the wrong method
    // gets 405 and the right method in Allow, an unknown path falls through to 404.
    static const Route routes[] = {{kTokenPath, "POST"},      {kAccountListPath, "GET"},
                                   {kAccountGetPath, "POST"}, {kSavePath, "POST"},
                                   {kActionLogPath, "POST"}};
    for (const Route& route : routes) {
        if (req.path != route.path) {
            continue;
        }
        if (req.method != route.method) {
            res.SetHeader("Allow", route.method);
            SendError(req, res, 405, fmt::format("Use {} here", route.method));
            return;
        }
        if (req.path == kTokenPath) {
            Token(req, res);
        } else {
            Api(req, res);
        }
        return;
    }
    SendError(req, res, 404, "Not Found");
}

// Lets only as many checks run at once as the semaphore has turns, since hashing a password is
// costly on purpose. With 4 turns, a fifth sign-in waits up to passwordWait. An empty result has
// two meanings, so callers must look at `busy` first: true means no turn came free, false means
// the password was not accepted.
std::optional<std::int64_t> DevServer::CheckPassword(const std::string& username,
                                                     const std::string& password, bool& busy) {
    busy = !passwordTurns_.try_acquire_for(config_.passwordWait);
    if (busy) {
        return std::nullopt;
    }
    // Gives the turn back on each way out, also when the store throws; a turn not returned would
    // be lost until the server restarts.
    struct Release {
        std::counting_semaphore<>& turns;
        ~Release() { turns.release(); }
    } release{passwordTurns_};
    return store_.CheckPassword(username, password);
}

// Sets the no-store headers before the first check, so that refusals carry them as well as answers
// with tokens. The client's credentials come next, so a caller without them learns nothing about
// users or refresh tokens.
void DevServer::Token(const HttpRequest& req, HttpResponse& res) {
    res.SetHeader("Cache-Control", "no-store");
    res.SetHeader("Pragma", "no-cache");
    if (!IsFormContentType(req.Header("Content-Type"))) {
        SendOauthError(res, 400, "invalid_request",
                       "Expected an application/x-www-form-urlencoded body");
        return;
    }
    FormParse parsed = ParseForm(req.body);
    if (!parsed.fields) {
        SendOauthError(res, 400, "invalid_request", parsed.problem);
        return;
    }
    const FormFields& form = *parsed.fields;
    // A null pointer means the field is absent, which differs from present but empty. The pointers
    // lead into `parsed`, which lives until the function returns.
    auto field = [&form](const char* name) -> const std::string* {
        const auto it = form.find(name);
        return it == form.end() ? nullptr : &it->second;
    };
    const std::string* clientId = field("client_id");
    const std::string* clientSecret = field("client_secret");
    // Both compared in full, whatever the first one gave.
    const bool idOk = clientId != nullptr && SecretsEqual(*clientId, config_.clientId);
    const bool secretOk =
        clientSecret != nullptr && SecretsEqual(*clientSecret, config_.clientSecret);
    // One answer for both cases, so it does not tell which of the two was wrong.
    if (!idOk || !secretOk) {
        SendOauthError(res, 401, "invalid_client", "The client credentials are invalid");
        return;
    }
    const std::string* grantType = field("grant_type");
    if (grantType == nullptr || grantType->empty()) {
        SendOauthError(res, 400, "invalid_request", "Missing grant_type");
        return;
    }

    std::optional<IssuedTokens> tokens;
    // Read before the password check, so time spent waiting for a turn already counts against the
    // new tokens' lifetime.
    const std::int64_t now = clock_.NowSeconds();
    if (*grantType == "password") {
        const std::string* username = field("username");
        const std::string* password = field("password");
        if (username == nullptr || password == nullptr || username->empty() ||
            password->empty()) {
            SendOauthError(res, 400, "invalid_request", "Missing username or password");
            return;
        }
        // Turned away before a turn is taken, so oversized text costs no hashing. The answer is
        // the same as for a wrong password.
        if (username->size() > kMaxNameLength || password->size() > kMaxPasswordLength) {
            SendOauthError(res, 400, "invalid_grant", "Invalid username and password combination");
            return;
        }
        bool busy = false;
        const auto userId = CheckPassword(*username, *password, busy);
        // Comes before the look at userId, which is empty here too: a 400 would tell the player
        // the password is wrong, when it was never checked.
        if (busy) {
            res.SetHeader("Retry-After", "1");
            SendOauthError(res, 503, "temporarily_unavailable",
                           "Too many sign-ins at once; try again in a moment");
            return;
        }
        if (!userId) {
            SendOauthError(res, 400, "invalid_grant", "Invalid username and password combination");
            return;
        }
        tokens = store_.IssueTokens(*userId, now, config_.lifetimes);
    } else if (*grantType == "refresh_token") {
        const std::string* refresh = field("refresh_token");
        if (refresh == nullptr || refresh->empty()) {
            SendOauthError(res, 400, "invalid_request", "Missing refresh_token");
            return;
        }
        // The old refresh token is spent by this call, so the client must keep the one in the
        // answer for its next refresh.
        tokens = store_.Refresh(*refresh, now, config_.lifetimes);
        if (!tokens) {
            SendOauthError(res, 400, "invalid_grant", "Invalid refresh token");
            return;
        }
    } else {
        SendOauthError(res, 400, "unsupported_grant_type", "Unsupported grant_type");
        return;
    }
    // `tokens` is set at this point: each branch above either filled it or returned.
    Json body = Json::object();
    body["access_token"] = tokens->accessToken;
    body["expires_in"] = tokens->expiresIn;
    body["token_type"] = "bearer";
    body["scope"] = "";
    body["refresh_token"] = tokens->refreshToken;
    SendJson(res, 200, body);
}

// Failures thrown as ApiFailure become answers at the end; other exceptions, such as a StoreError,
// pass through to the caller.
void DevServer::Api(const HttpRequest& req, HttpResponse& res) {
    try {
        const auto token = BearerToken(req);
        // Without a usable header the store is not asked, and the answer is the same 401 as for an
        // expired token.
        const auto userId =
            token ? store_.UserOfAccessToken(*token, clock_.NowSeconds()) : std::nullopt;
        if (!userId) {
            res.SetHeader("WWW-Authenticate", "Bearer error=\"invalid_token\"");
            throw ApiFailure{401, "The access token is missing, invalid or expired",
                             "invalid_token"};
        }
        // Handled before the form is read, because this GET names no account; the remaining paths
        // all need GameAccountIdentifier.
        if (req.path == kAccountListPath) {
            Json list = Json::array();
            for (const GameAccount& account : store_.AccountsOf(*userId)) {
                list.push_back(AccountJson(account));
            }
            SendJson(res, 200, list);
            return;
        }
        const FormFields form = ReadApiForm(req);
        const std::string& identifier = RequireField(form, "GameAccountIdentifier", kMaxNameLength);
        // Another user's account answers exactly like one that does not exist.
        const auto account = store_.AccountOf(*userId, identifier);
        if (!account) {
            throw ApiFailure{404, "Game account not found", "account_not_found"};
        }
        Json body = Json::object();
        if (req.path == kAccountGetPath) {
            body = AccountJson(*account);
            // Sent as a string that holds the stored text, not as a nested object; an empty string
            // means no save was uploaded yet.
            body["save"] = store_.SaveOf(account->id);
        } else if (req.path == kSavePath) {
            const std::string& save = RequireField(form, "Save", config_.payloadLimit);
            // Only a save record is kept: the game reads this text back as one.
            if (!ParseJsonField(save, "Save").is_object()) {
                throw ApiFailure{400, "Form field Save is not a JSON object", "invalid_save"};
            }
            // Passes on the text as received, not written anew from the parsed value, so member
            // order and number formats stay as the game wrote them.
            store_.StoreSave(account->id, save, clock_.NowSeconds());
            body["identifier"] = account->identifier;
        } else {
            // Only the action log path can get here, since Handle lets no others through. A path
            // added to its table needs its own branch above, or it would be logged as an action.
            const std::string& actionName = RequireField(form, "actionName", kMaxActionNameLength);
            const std::string& payload = RequireField(form, "payload", config_.payloadLimit);
            const Json parsed = ParseJsonField(payload, "payload");
            // Other action names may carry whatever JSON value they like, even a bare 5.
            if (actionName == "Analytics") {
                CheckAnalyticsPayload(parsed);
            }
            body["id"] = store_.LogAction(account->id, actionName, payload, clock_.NowSeconds());
        }
        SendJson(res, 200, body);
    } catch (const ApiFailure& failure) {
        SendApiError(res, failure.status, failure.message, failure.tag);
    }
}

}  // namespace DevBackend
