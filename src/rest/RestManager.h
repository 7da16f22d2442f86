#pragma once
// The game's client of its backend: signs the player in with the OAuth2 password grant, keeps
// the access and refresh tokens in memory, lists the signed-in user's game accounts, fetches
// one account with its save, uploads saves and logs analytics actions. Every operation is
// class-wide, queues one request on the client's transport (RestUtil) and answers through
// callbacks on the main thread, in the order the operations were called.
//
// A call answered 401 (or "invalid_grant") while a refresh token is held refreshes the token
// once and repeats itself with the new one; the caller sees only the repeated call's answer.
// A call rejected again after its refresh goes to the caller's onError: one refresh per call,
// so a server that keeps rejecting cannot make the client loop.
//
// The component lives for the whole run: the first one registers itself and survives scene
// changes; a second one destroys its object at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/scene/Component.h"
#include "player/PlayerAccount.h"
#include "player/Save.h"
#include "rest/PaymentAnalytics.h"
#include "rest/RestUtil.h"

namespace Corvex::Settings {
struct AppSettings;
}

namespace Corvex::Rest {

class RestManager : public Engine::Component {
public:
    using ErrorCallback = std::function<void(const RestCallError&)>;
    using Completion = std::function<void()>;
    using AccountListCompletion = std::function<void(const std::vector<PlayerAccountInfo>&)>;
    using AccountCompletion = std::function<void(const PlayerAccount&)>;

    static constexpr std::string_view GET_ACCESS_TOKEN = "oauth/v2/token";
    static constexpr std::string_view GET_ACCOUNTS = "api/v2/gameaccount/list";
    static constexpr std::string_view GET_ACCOUNT = "api/v2/gameaccount/get";
    static constexpr std::string_view POST_SAVE = "api/v2/gameaccount/save";
    static constexpr std::string_view SEND_ANALYTICS = "api/v2/action/log";

    // Seconds one request may take in all (connect, send, wait, receive) before it ends as
    // status 0 with the transport's text. Read each time an operation is called.
    double requestTimeoutSeconds = 30.0;

    // The registered client; null before one was created and once it is destroyed.
    static Engine::Ref<RestManager> Instance();

    // The current access token; none before the first sign-in (or with no client).
    static std::optional<std::string> AccessToken();
    static void SetAccessToken(std::optional<std::string> token);
    static bool HasRefreshToken();
    // Signing out: both tokens are dropped; the next call needs a new sign-in.
    static void ForgetTokens();

    // Every operation needs onError; the completions may be empty. With no client component
    // or no application settings the operation cannot be sent: onError is called at once with
    // Code 0 and the reason in Error.
    static void GetAccessToken(const std::string& username, const std::string& password,
                               Completion onCompletion, ErrorCallback onError);
    static void RefreshAccesToken(Completion onCompletion, ErrorCallback onError);
    static void GetAccountList(AccountListCompletion onCompletion, ErrorCallback onError);
    static void GetAccount(const std::string& identifier, AccountCompletion onCompletion,
                           ErrorCallback onError);
    // The save's JSON text is made now, and again if the call is repeated after a refresh.
    static void SendSave(const std::string& identifier, const Save& playerSave,
                         Completion onCompletion, ErrorCallback onError);
    // The action-log request of one analytics record.
    static void SendAnalytics(const std::string& identifier,
                              const Analytics::PaymentAnalytics& paymentAnalytics,
                              Completion onCompletion, ErrorCallback onError);

    // RestHost immediately followed by `path` (RestHost ends with a slash). Empty without
    // settings.
    static std::string GetApiUrl(std::string_view path);
    // The same for a path pattern with "{0}" style places for up to three arguments.
    template <typename A, typename... More>
    requires(sizeof...(More) <= 2) static std::string
        GetApiUrl(std::string_view pattern, const A& a, const More&... more) {
        return GetApiUrl(fmt::format(fmt::runtime(pattern), a, more...));
    }
    // RestHost, "/" and `format`.
    static std::string GetHostUrl(std::string_view format);
    static std::string getDummyId();

    // The transport of this client (tests use it to wait for the network between frames).
    RestUtil* Transport() const { return restUtil.get(); }

    std::unique_ptr<Component> Clone() const override { return nullptr; }  // one per run
    ~RestManager() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct Operation;
    static void Perform(const std::shared_ptr<const Operation>& operation, bool refreshed);
    static void SendTokenRequest(std::vector<std::pair<std::string, std::string>> grant,
                                 std::vector<std::string> secrets, Completion onCompletion,
                                 ErrorCallback onError, bool isSignIn);
    static void InterceptError(const RestCallError& error, Completion onSuccess,
                               ErrorCallback defaultOnError, bool alreadyRefreshed);
    static RestManager* Live();
    static const Settings::AppSettings* CurrentSettings();

    // The builder with the current Bearer token, the time-out and the values to keep out of
    // the log.
    WebRequestBuilder NewBuilder(const Settings::AppSettings& settings) const;
    void addSecurityHeaders(WebRequestBuilder& builder,
                            const Settings::AppSettings& settings) const;
    void addAuthHeader(WebRequestBuilder& builder) const;

    static inline Engine::Ref<RestManager> instance;
    std::unique_ptr<RestUtil> restUtil;
    std::optional<std::string> accessToken;
    std::optional<std::string> refreshToken;
};

}  // namespace Corvex::Rest
