/*
 * Sends the game's backend calls through one live RestManager, which holds the access and refresh
 * tokens and the transport. Each API method packs its request builder and callbacks into an
 * Operation and gives it to Perform. A rejected call goes through InterceptError, which renews the
 * tokens with the refresh token and performs the same operation once more. Sign-in and refresh
 * share SendTokenRequest, which stores the new tokens before it reports completion. The static
 * methods look the manager up again at each step, because it may be gone by the time an answer
 * arrives.
 */
#include "rest/RestManager.h"

#include <exception>
#include <utility>

#include "app/AppEngine.h"
#include "app/AppSettings.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "rest/AccessTokenResponse.h"

namespace Corvex::Rest {

namespace Json = Engine::Json;

// One API operation: how to build its request (again for a repeat, so the Bearer token and a
// save's text are those of that moment) and what to do with a 200 body.
struct RestManager::Operation {
    std::function<WebRequestBuilder(const RestManager&, const Settings::AppSettings&)> build;
    // Runs outside Perform's try block, so an operation that parses the body has to catch its own
    // read errors.
    std::function<void(const std::string& body)> onBody;
    // Must not be empty: Perform calls it unchecked, and RequireErrorCallback sees to that at each
    // entry point.
    ErrorCallback onError;
};

namespace {

// A call that could not be sent at all: no answer, so status 0 and the reason.
RestCallError LocalError(std::string reason) {
    RestCallError error;
    error.Code = 0;
    error.Error = std::move(reason);
    // An empty record rather than none, so a callback finds a Response here as well.
    error.Response = ApiErrorResponse{};
    return error;
}

// A 200 whose body is not what the operation reads: the caller's onError hears of it, so a
// screen waiting for the answer is not left waiting.
RestCallError UnreadableAnswer(std::string reason) {
    RestCallError error;
    error.Code = RestUtil::HTTP_OK;
    error.Error = "The answer could not be read: " + reason;
    error.Response = ApiErrorResponse{};
    return error;
}

template <typename Callback>
Callback OrNothing(Callback callback) {
    return callback ? std::move(callback) : Callback([](auto&&...) {});
}

void RequireErrorCallback(const RestManager::ErrorCallback& onError) {
    // Throws in the caller's own call, before anything is built or sent, instead of much later
    // when an error has nowhere to go.
    if (!onError) {
        throw std::invalid_argument("A backend operation needs an error callback");
    }
}

}  // namespace

Engine::Ref<RestManager> RestManager::Instance() {
    return instance;
}

RestManager* RestManager::Live() {
    return instance.Get();
}

const Settings::AppSettings* RestManager::CurrentSettings() {
    return Framework::AppEngine::Settings();
}

// Answers nothing both when there is no live manager and when it holds no token; a caller can't
// tell the two apart.
std::optional<std::string> RestManager::AccessToken() {
    RestManager* self = Live();
    return self != nullptr ? self->accessToken : std::nullopt;
}

void RestManager::SetAccessToken(std::optional<std::string> token) {
    if (RestManager* self = Live()) {
        self->accessToken = std::move(token);
    }
}

bool RestManager::HasRefreshToken() {
    RestManager* self = Live();
    // An empty token counts as none, because a token answer without "refresh_token" is stored as
    // an empty string.
    return self != nullptr && self->refreshToken && !self->refreshToken->empty();
}

void RestManager::ForgetTokens() {
    if (RestManager* self = Live()) {
        self->accessToken.reset();
        self->refreshToken.reset();
    }
}

RestManager::~RestManager() {
    // Resetting an empty pointer does nothing, so this and OnDestroy can both run.
    restUtil.reset();
}

void RestManager::Awake() {
    // A second manager destroys its own object and returns before it gets a transport, so the
    // first one keeps its tokens and its running calls.
    if (instance && instance.Get() != this) {
        Engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    // The object outlasts scene changes, and with it the tokens and the calls in flight.
    Engine::DontDestroyOnLoad(gameObject());
    restUtil = RestUtil::Initialize(*this, RestUtilOptions{requestTimeoutSeconds});
}

void RestManager::OnEnable() {
    // Deactivating the object stopped the transport's loop with it.
    if (restUtil) {
        restUtil->Resume();
    }
}

void RestManager::OnDestroy() {
    restUtil.reset();
}

std::string RestManager::GetApiUrl(std::string_view path) {
    const Settings::AppSettings* settings = CurrentSettings();
    if (settings == nullptr) {
        return {};
    }
    // Joined without a separator, so the path brings its own leading slash; GetHostUrl adds one
    // itself. "/a" here and "a" there give the same address.
    return settings->RestHost + std::string(path);
}

std::string RestManager::GetHostUrl(std::string_view format) {
    const Settings::AppSettings* settings = CurrentSettings();
    if (settings == nullptr) {
        return {};
    }
    return settings->RestHost + "/" + std::string(format);
}

std::string RestManager::getDummyId() {
    return Engine::Random::NewGuid();
}

// The common start of each request: the timeout, and the secrets held at this moment, which the
// builder is told to keep out of the logs. Build requests through it, or these values are not
// registered for redaction.
WebRequestBuilder RestManager::NewBuilder(const Settings::AppSettings& settings) const {
    WebRequestBuilder builder;
    builder.Timeout(requestTimeoutSeconds);
    builder.RedactInLogs(settings.SecretAppID);
    if (accessToken) {
        builder.RedactInLogs(*accessToken);
    }
    if (refreshToken) {
        builder.RedactInLogs(*refreshToken);
    }
    return builder;
}

void RestManager::addSecurityHeaders(WebRequestBuilder& builder,
                                     const Settings::AppSettings& settings) const {
    // The client's credentials travel as form fields of the token request; the API operations send
    // the Bearer header instead.
    builder.FormData("client_id", settings.ApiKey);
    builder.FormData("client_secret", settings.SecretAppID);
}

void RestManager::addAuthHeader(WebRequestBuilder& builder) const {
    // Without a token the header is sent with an empty one; a 401 in answer then takes the usual
    // path through InterceptError.
    builder.Header("Authorization", fmt::format("Bearer {}", accessToken.value_or("")));
}

// Decides what a failed call leads to: a token refresh followed by onSuccess, or defaultOnError.
// For an API operation onSuccess is the repeat, and alreadyRefreshed limits it to one.
void RestManager::InterceptError(const RestCallError& error, Completion onSuccess,
                                 ErrorCallback defaultOnError, bool alreadyRefreshed) {
    // Two signs of a rejected login: the token endpoint names "invalid_grant", usually with status
    // 400, while an API call is answered with 401.
    if (error.Error == "invalid_grant" || error.Code == 401) {
        if (alreadyRefreshed) {
            // Rejected again with the token just renewed: refreshing once more would only
            // repeat the same answer.
            defaultOnError(error);
            return;
        }
        if (HasRefreshToken()) {
            // If the refresh itself fails, defaultOnError receives the refresh's error, not the
            // one that led here.
            RefreshAccesToken(std::move(onSuccess), std::move(defaultOnError));
            return;
        }
        // The record keeps what the server said (status, body, its OAuth error), so the
        // caller can tell a refused password from any other failure.
        RestCallError rejected = error;
        // An OAuth error comes without an API record, so one is started here. Status 400 with
        // "invalid_grant" and the description "Wrong password" keeps Code 400 and gains a Response
        // whose Message is "Wrong password" and whose own Code is 0.
        ApiErrorResponse response = error.Response.value_or(ApiErrorResponse{});
        // The OAuth description when the answer had one, else the API error's message, so
        // the caller learns why either way.
        response.Message = !error.Description.empty() ? error.Description
                           : error.Response           ? error.Response->Message
                                                      : std::string();
        rejected.Response = std::move(response);
        defaultOnError(rejected);
        return;
    }
    // Other failures, such as status 500 or 0 for no answer, pass through unchanged and without a
    // repeat.
    defaultOnError(error);
}

// Runs an operation from the start: finds the manager, builds the request, sends it. A missing
// manager, missing settings or a failed build call onError before Perform returns, so callers must
// be ready for it during their own call.
void RestManager::Perform(const std::shared_ptr<const Operation>& operation, bool refreshed) {
    RestManager* self = Live();
    if (self == nullptr || !self->restUtil) {
        Engine::LogError("RestManager instance is missing.");
        operation->onError(LocalError("RestManager instance is missing."));
        return;
    }
    const Settings::AppSettings* settings = CurrentSettings();
    if (settings == nullptr) {
        operation->onError(LocalError("The application settings are missing."));
        return;
    }
    WebRequestBuilder builder;
    try {
        // Built anew on each run, so the repeat after a refresh carries the new Bearer token.
        // Building can throw, for instance while a save is written as text, and that becomes an
        // ordinary error callback.
        builder = operation->build(*self, *settings);
    } catch (const std::exception& error) {
        Engine::LogError(fmt::format("The request could not be made: {}", error.what()));
        operation->onError(
            LocalError(std::string("The request could not be made: ") + error.what()));
        return;
    }
    // The callbacks share ownership of the operation, which keeps it alive until the answer
    // arrives and through a refresh and repeat. A first 401 comes with refreshed false and leads
    // to Perform(operation, true); a second 401 then ends at onError.
    self->restUtil->Send(
        std::move(builder),
        [operation](const DownloadHandler& handler) { operation->onBody(handler.Text()); },
        [operation, refreshed](const RestCallError& error) {
            InterceptError(
                error, [operation] { Perform(operation, true); }, operation->onError, refreshed);
        });
}

// Posts one grant to the token endpoint and stores the tokens it returns. `secrets` names values
// of this request to redact in the logs, beyond those NewBuilder knows; isSignIn selects how a
// rejection is handled.
void RestManager::SendTokenRequest(std::vector<std::pair<std::string, std::string>> grant,
                                   std::vector<std::string> secrets, Completion onCompletion,
                                   ErrorCallback onError, bool isSignIn) {
    RestManager* self = Live();
    if (self == nullptr || !self->restUtil) {
        Engine::LogError("RestManager instance is missing.");
        onError(LocalError("RestManager instance is missing."));
        return;
    }
    const Settings::AppSettings* settings = CurrentSettings();
    if (settings == nullptr) {
        onError(LocalError("The application settings are missing."));
        return;
    }
    WebRequestBuilder builder = self->NewBuilder(*settings);
    // The answer holds tokens that no redaction list can know yet, so the bodies are kept out of
    // the logs altogether.
    builder.Url(settings->RestHost + std::string(GET_ACCESS_TOKEN))
        .Verb(Verbs::POST)
        .ContentType(ContentTypes::FORM)
        .KeepBodiesOutOfLogs();
    for (auto& [name, value] : grant) builder.FormData(std::move(name), std::move(value));
    self->addSecurityHeaders(builder, *settings);
    for (auto& secret : secrets) builder.RedactInLogs(std::move(secret));

    auto onDone = OrNothing(std::move(onCompletion));
    RestUtil::ErrorCallback errorPath;
    if (isSignIn) {
        // A rejected sign-in may still renew the tokens if an older refresh token is held, but the
        // caller hears the original error even when that succeeds: renewed tokens don't make the
        // entered password right.
        errorPath = [onError](const RestCallError& error) {
            InterceptError(
                error, [onError, error] { onError(error); }, onError, false);
        };
    } else {
        // Sent through InterceptError, a rejected refresh would find the same refresh token still
        // stored and start another refresh, again and again.
        errorPath = onError;  // a refresh has no error path of its own
    }
    self->restUtil->Send(
        std::move(builder),
        [onDone, onError](const DownloadHandler& handler) {
            Framework::Api::AccessTokenResponse tokens;
            try {
                tokens = Framework::Api::AccessTokenResponse::FromJson(handler.Text());
            } catch (const std::exception&) {
                // The reader's message may quote the body, and the body holds the tokens.
                Engine::LogError("The token answer could not be read");
                onError(UnreadableAnswer("not a token answer"));
                return;
            }
            // The client may have gone while the call was in flight.
            if (RestManager* live = Live()) {
                // Stored before onDone runs, because onDone may repeat an operation whose Bearer
                // header is built from this value.
                live->accessToken = tokens.AccessToken;
                // Replaces the old refresh token even when the answer brings none; the empty
                // string then makes HasRefreshToken false.
                live->refreshToken = tokens.RefreshToken;
            }
            // Runs even if the manager has gone; a repeat started from here then reports the
            // missing instance through its own onError.
            onDone();
        },
        std::move(errorPath));
}

void RestManager::GetAccessToken(const std::string& username, const std::string& password,
                                 Completion onCompletion, ErrorCallback onError) {
    RequireErrorCallback(onError);
    // The password is passed twice: as a form field and as a value to redact.
    SendTokenRequest({{"grant_type", "password"}, {"username", username}, {"password", password}},
                     {password}, std::move(onCompletion), std::move(onError), true);
}

void RestManager::RefreshAccesToken(Completion onCompletion, ErrorCallback onError) {
    RequireErrorCallback(onError);
    Engine::LogInfo("Refresh access");
    RestManager* self = Live();
    // Copied out before the request is made; without a manager or a token it is empty, and
    // SendTokenRequest reports a missing manager.
    const std::string token = self != nullptr ? self->refreshToken.value_or("") : std::string();
    SendTokenRequest({{"grant_type", "refresh_token"}, {"refresh_token", token}}, {token},
                     std::move(onCompletion), std::move(onError), false);
}

// Fetches the player accounts. The list is filled completely before it is handed over, so one
// unreadable entry leads to onError and never to a shortened list.
void RestManager::GetAccountList(AccountListCompletion onCompletion, ErrorCallback onError) {
    RequireErrorCallback(onError);
    auto onDone = OrNothing(std::move(onCompletion));
    auto operation = std::make_shared<Operation>();
    operation->build = [](const RestManager& self, const Settings::AppSettings& settings) {
        WebRequestBuilder builder = self.NewBuilder(settings);
        builder.Url(settings.RestHost + std::string(GET_ACCOUNTS)).Verb(Verbs::GET);
        self.addAuthHeader(builder);
        return builder;
    };
    operation->onError = onError;
    operation->onBody = [onDone, onError](const std::string& body) {
        std::vector<PlayerAccountInfo> accounts;
        try {
            const Json::Value list = Json::Parse(body);
            for (const Json::Value& entry : Json::AsArray(list, "account list")) {
                accounts.push_back(PlayerAccountInfoFromJson(entry));
            }
        } catch (const std::exception& error) {
            Engine::LogError(fmt::format("The account list could not be read: {}", error.what()));
            onError(UnreadableAnswer(error.what()));
            return;
        }
        // Called outside the try block, so an exception from the caller's callback is not taken
        // for an unreadable answer.
        onDone(accounts);
    };
    Perform(operation, false);
}

void RestManager::GetAccount(const std::string& identifier, AccountCompletion onCompletion,
                             ErrorCallback onError) {
    RequireErrorCallback(onError);
    auto onDone = OrNothing(std::move(onCompletion));
    auto operation = std::make_shared<Operation>();
    // The identifier is captured by value, since the build may run again long after the caller's
    // string has gone.
    operation->build = [identifier](const RestManager& self,
                                    const Settings::AppSettings& settings) {
        WebRequestBuilder builder = self.NewBuilder(settings);
        builder.Url(settings.RestHost + std::string(GET_ACCOUNT))
            .Verb(Verbs::POST)
            .ContentType(ContentTypes::FORM)
            .FormData("GameAccountIdentifier", identifier);
        self.addAuthHeader(builder);
        return builder;
    };
    operation->onError = onError;
    operation->onBody = [onDone, onError](const std::string& body) {
        PlayerAccount account;
        try {
            // Parsing and reading share one try block: broken JSON and a wrong member both reach
            // onError as an unreadable answer with status 200.
            account = PlayerAccountFromJson(Json::Parse(body));
        } catch (const std::exception& error) {
            Engine::LogError(fmt::format("The game account could not be read: {}", error.what()));
            onError(UnreadableAnswer(error.what()));
            return;
        }
        onDone(account);
    };
    Perform(operation, false);
}

void RestManager::SendSave(const std::string& identifier, const Save& playerSave,
                           Completion onCompletion, ErrorCallback onError) {
    RequireErrorCallback(onError);
    auto onDone = OrNothing(std::move(onCompletion));
    auto operation = std::make_shared<Operation>();
    // A copy of the record shares its live statistics, so a repeat writes them as they are
    // then, like the other fields of the record fixed when it was built.
    operation->build = [identifier, playerSave](const RestManager& self,
                                                const Settings::AppSettings& settings) {
        WebRequestBuilder builder = self.NewBuilder(settings);
        builder.Url(settings.RestHost + std::string(POST_SAVE))
            .Verb(Verbs::POST)
            .ContentType(ContentTypes::FORM)
            .FormData("GameAccountIdentifier", identifier)
            .FormData("Save", playerSave.ToJson());
        self.addAuthHeader(builder);
        return builder;
    };
    operation->onError = onError;
    // The body is ignored: the success status alone confirms the save, so nothing here can fail as
    // unreadable.
    operation->onBody = [onDone](const std::string&) { onDone(); };
    Perform(operation, false);
}

void RestManager::SendAnalytics(const std::string& identifier,
                                const Analytics::PaymentAnalytics& paymentAnalytics,
                                Completion onCompletion, ErrorCallback onError) {
    RequireErrorCallback(onError);
    auto onDone = OrNothing(std::move(onCompletion));
    auto operation = std::make_shared<Operation>();
    // The record is captured by value, so a repeat after a refresh reports the same payment with
    // the same amount and month; only the token differs.
    operation->build = [identifier, paymentAnalytics](const RestManager& self,
                                                      const Settings::AppSettings& settings) {
        WebRequestBuilder builder = self.NewBuilder(settings);
        // The record travels as JSON text inside one form field, next to the account identifier
        // and the action name.
        builder.Url(settings.RestHost + std::string(SEND_ANALYTICS))
            .Verb(Verbs::POST)
            .ContentType(ContentTypes::FORM)
            .FormData("GameAccountIdentifier", identifier)
            .FormData("payload", Analytics::ToJsonText(paymentAnalytics))
            .FormData("actionName", "Analytics");
        self.addAuthHeader(builder);
        return builder;
    };
    operation->onError = onError;
    operation->onBody = [onDone](const std::string&) { onDone(); };
    Perform(operation, false);
}

}  // namespace Corvex::Rest
