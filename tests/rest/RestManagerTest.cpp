// What the client sends and how it handles rejected tokens, against a scripted loopback server
// that records every request as it arrived.
#include "rest/RestManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "rest/PaymentAnalytics.h"
#include "rest/RecordingServer.h"
#include "rest/RestClientFixture.h"

namespace {
using Corvex::Rest::RestCallError;
using Corvex::Rest::RestManager;
using Engine::LogLevel;
using RestTest::RecordedRequest;
using RestTest::RecordingServer;
using RestTest::Replies;
using RestTest::ScriptedReply;

using Names = std::vector<std::string>;

// Builds a successful token answer. The two values are put into the JSON as they are, so they must
// not contain characters that need escaping.
ScriptedReply Tokens(const std::string& access, const std::string& refresh) {
    return {200, R"({"access_token":")" + access +
                     R"(","expires_in":3600,"token_type":"bearer",)"
                     R"("scope":"","refresh_token":")" +
                     refresh + R"("})"};
}
// A refusal in the API's own error form, with a Message and no OAuth Error or Description.
const ScriptedReply kRejected{401,
                              R"({"Code":401,"Message":"Token rejected","Tag":"invalid_token"})"};
// The two entries spell their keys differently and the second has an extra member, so one answer
// checks both the case-insensitive reading and the skipping of unknown keys.
const char* const kAccounts =
    R"([{"id":1,"firstName":"Anna","lastName":"Berg","identifier":"ANNA-1"},)"
    R"({"ID":2,"FirstName":"Anni","LastName":"Berg","Identifier":"ANNA-2","extra":true}])";

// The backend as this test wants it: the password grant gives A1/R1, a refresh with R1 gives
// A2/R2, and API calls succeed only with the token named in `validToken`.
class ScriptedBackend {
public:
    // With this default the A1 from a sign-in is refused on the first API call, which sets off a
    // refresh to A2. Tests that want no refresh set A2 themselves; tests that want refusals to go
    // on name a token that is not handed out.
    std::string validToken = "A2";
    bool refreshSucceeds = true;

    // The token endpoint is handled before the Authorization check, because token requests carry
    // no bearer header and would otherwise be refused. Its answers do not depend on validToken.
    ScriptedReply operator()(const RecordedRequest& r) const {
        if (r.path.ends_with("oauth/v2/token")) {
            if (r.Field("grant_type") == "password") {
                return Tokens("A1", "R1");
            }
            // A refresh with another token than R1, or with refreshSucceeds off, falls through to
            // the 400 below.
            if (refreshSucceeds && r.Field("refresh_token") == "R1") {
                return Tokens("A2", "R2");
            }
            return {400, R"({"Error":"invalid_grant","Description":"Invalid refresh token"})"};
        }
        if (r.Header("Authorization") != "Bearer " + validToken) {
            return kRejected;
        }
        if (r.path.ends_with("gameaccount/list")) {
            return {200, kAccounts};
        }
        // An empty object is enough for the endpoints whose content these tests do not look at.
        return {200, "{}"};
    }
};

class RestManagerTest : public RestTest::RestClientTest {
protected:
    // The handler goes through this to backend_ for each request, so a test can change validToken
    // or refreshSucceeds between calls and the next request sees it.
    RestManagerTest() : server_([this](const RecordedRequest& r) { return backend_(r); }) {
        // A host with a path: every URL is RestHost immediately followed by the endpoint.
        UseHost(server_.BaseUrl() + "backend/");
    }

    // Lists the request paths in order of arrival, so one comparison checks which calls were made,
    // how many and in what order.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& r : server_.Requests()) paths.push_back(r.path);
        return paths;
    }

    // Declared before server_, so it is built first and destroyed last. The server's handler uses
    // it, and the other order would let a request reach a backend that is already gone.
    ScriptedBackend backend_;
    RecordingServer server_;
};

TEST_F(RestManagerTest, SignInSendsThePasswordGrantInOrderToTheTokenEndpoint) {
    Replies replies;
    RestManager::GetAccessToken("anna", "correct horse", replies.Done(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    EXPECT_EQ(replies.completions, 1);

    // The count is asserted first because the next line indexes the list.
    ASSERT_EQ(server_.RequestCount(), 1u);
    const RecordedRequest r = server_.Requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/backend/oauth/v2/token");
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    // Token requests identify the client through the client_id and client_secret fields, not
    // through a bearer header.
    EXPECT_FALSE(r.HasHeader("Authorization"));
    // The fields are compared as an ordered list, so a changed order fails here just as a missing
    // field does.
    EXPECT_EQ(r.form, (Engine::HttpFields{{"grant_type", "password"},
                                          {"username", "anna"},
                                          {"password", "correct horse"},
                                          {"client_id", RestTest::kClientId},
                                          {"client_secret", RestTest::kClientSecret}}));
    // The answer's tokens must already be stored by the time the caller's callback has run.
    EXPECT_EQ(RestManager::AccessToken(), "A1");
    EXPECT_TRUE(RestManager::HasRefreshToken());
}

TEST_F(RestManagerTest, RefreshSendsTheRefreshGrantInOrder) {
    SignIn("anna", "pw");
    Engine::LogCapture log;
    Replies replies;
    RestManager::RefreshAccesToken(replies.Done(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    EXPECT_EQ(replies.completions, 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Refresh access"));
    // The sign-in was the first request, so the refresh is the last one.
    const RecordedRequest r = server_.Requests().back();
    EXPECT_EQ(r.path, "/backend/oauth/v2/token");
    EXPECT_EQ(r.form, (Engine::HttpFields{{"grant_type", "refresh_token"},
                                          {"refresh_token", "R1"},
                                          {"client_id", RestTest::kClientId},
                                          {"client_secret", RestTest::kClientSecret}}));
    // The new access token replaces A1 without the caller doing anything with the answer.
    EXPECT_EQ(RestManager::AccessToken(), "A2");
}

TEST_F(RestManagerTest, AccountListIsAGetWithTheBearerHeaderAndNoContentType) {
    // Setting the token the backend accepts skips both sign-in and refresh, so the list call is
    // the first request the server records.
    RestManager::SetAccessToken("A2");
    Replies replies;
    RestManager::GetAccountList(replies.List(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    ASSERT_EQ(replies.completions, 1);

    const RecordedRequest r = server_.Requests().at(0);
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/backend/api/v2/gameaccount/list");
    EXPECT_EQ(r.Header("Authorization"), "Bearer A2");
    EXPECT_FALSE(r.HasHeader("Content-Type"));
    EXPECT_EQ(r.body, "");
    // Keys are read without regard to case; unknown keys are ignored.
    EXPECT_EQ(replies.accounts, (std::vector<PlayerAccountInfo>{{1, "Anna", "Berg", "ANNA-1"},
                                                                {2, "Anni", "Berg", "ANNA-2"}}));
}

// One API operation that posts a form: how to start it, its path below the host, and the names of
// its fields in the order they must be sent.
struct FormCase {
    const char* name;
    std::function<void(Replies&)> call;
    const char* path;
    Names fields;
};

class RestManagerFormTest : public RestManagerTest, public testing::WithParamInterface<FormCase> {};

TEST_P(RestManagerFormTest, ApiPostsCarryTheirFieldsInOrderWithBearerAndFormType) {
    RestManager::SetAccessToken("A2");
    Replies replies;
    // Starts the operation with callbacks that write into replies, so the same test body can wait
    // for different result types.
    GetParam().call(replies);
    ASSERT_TRUE(PumpUntilAnswered(replies));
    EXPECT_EQ(replies.completions, 1);
    const RecordedRequest r = server_.Requests().at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, std::string("/backend/") + GetParam().path);
    EXPECT_EQ(r.Header("Authorization"), "Bearer A2");
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    // Checks names and order only. What the Save and payload fields contain is checked in
    // SaveAndAnalyticsFieldsHoldTheRecordsJson.
    EXPECT_EQ(r.FieldNames(), GetParam().fields);
    EXPECT_EQ(r.Field("GameAccountIdentifier"), "ANNA-1");
}

// Gives the same values on each call, so a test can compare a sent save with the JSON of a freshly
// built one.
Save SmallSave() {
    Save save;
    save.CurrentDay = 4;
    save.Achievements = {"First pay"};
    save.Stats = std::make_shared<Statistics::Stats>();
    return save;
}

// The last argument turns each case's name into the test's name. Googletest wants such names
// unique and free of spaces and punctuation, which new cases must respect.
INSTANTIATE_TEST_SUITE_P(
    Operations, RestManagerFormTest,
    testing::Values(
        FormCase{"GetAccount",
                 [](Replies& r) { RestManager::GetAccount("ANNA-1", r.Account(), r.Failed()); },
                 "api/v2/gameaccount/get", Names{"GameAccountIdentifier"}},
        FormCase{
            "SendSave",
            [](Replies& r) { RestManager::SendSave("ANNA-1", SmallSave(), r.Done(), r.Failed()); },
            "api/v2/gameaccount/save", Names{"GameAccountIdentifier", "Save"}},
        FormCase{"SendAnalytics",
                 [](Replies& r) {
                     RestManager::SendAnalytics(
                         "ANNA-1",
                         Analytics::PaymentAnalytics("ANNA-1", PaymentEvents::Type::PAY_RENT,
                                                     Analytics::Score::Perfect, 12.5f, 3),
                         r.Done(), r.Failed());
                 },
                 "api/v2/action/log", Names{"GameAccountIdentifier", "payload", "actionName"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows both records from their C++ values to the exact text in the form fields.
TEST_F(RestManagerTest, SaveAndAnalyticsFieldsHoldTheRecordsJson) {
    RestManager::SetAccessToken("A2");
    Replies save;
    Replies analytics;
    const Save record = SmallSave();
    RestManager::SendSave("ANNA-1", record, save.Done(), save.Failed());
    const Analytics::PaymentAnalytics action("ANNA-1", PaymentEvents::Type::PAY_WATER,
                                             Analytics::Score::Overpaid, 5.0f, 1);
    RestManager::SendAnalytics("ANNA-1", action, analytics.Done(), analytics.Failed());
    // Waits for both answers, since the two calls are queued together and run in turn. That order
    // also makes the save request 0 and the analytics request 1.
    ASSERT_TRUE(Pump([&] { return save.Answered() && analytics.Answered(); }));
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Field("Save"), record.ToJson());
    // The payload is compared as text, so key order and number format count too. PAY_WATER appears
    // as number 4 and by name, Overpaid as 2 and by name, and 5.0f keeps its decimal as 5.0.
    EXPECT_EQ(requests[1].Field("payload"),
              R"({"UserID":"ANNA-1","GameID":4,"GameName":"PAY_WATER","Score":2,)"
              R"("ScoreName":"Overpaid","AmountPaid":5.0,"GameMonth":1})");
    // The action name is the same for each kind of payment; the kind itself is inside the payload.
    EXPECT_EQ(requests[1].Field("actionName"), "Analytics");
}

// Traces the normal recovery. The sign-in gives A1 and R1, the list with A1 gets 401, the refresh
// with R1 gives A2 and R2, and the list is sent again with A2. The caller sees one completion and
// no error.
TEST_F(RestManagerTest, RejectedTokenRefreshesOnceAndRepeatsWithTheNewToken) {
    SignIn("anna", "pw");
    Replies replies;
    RestManager::GetAccountList(replies.List(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    // The answer may come before a surplus request would, so some more frames run before the
    // requests are counted.
    PumpIdleFrames();
    EXPECT_EQ(replies.completions, 1);
    EXPECT_TRUE(replies.errors.empty());
    EXPECT_EQ(replies.accounts.size(), 2u);
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 4u);  // sign-in, list, refresh, list
    EXPECT_EQ(requests[1].Header("Authorization"), "Bearer A1");
    EXPECT_EQ(requests[2].Field("grant_type"), "refresh_token");
    EXPECT_EQ(requests[2].Field("refresh_token"), "R1");
    EXPECT_EQ(requests[3].path, "/backend/api/v2/gameaccount/list");
    EXPECT_EQ(requests[3].Header("Authorization"), "Bearer A2");
}

TEST_F(RestManagerTest, ARepeatedSaveIsWrittenAgainAndRejectedAgainGoesToOnError) {
    SignIn("anna", "pw");
    // The refresh still succeeds and gives A2, but this token is refused as well. The client must
    // then give up, because refreshing after each refusal would go on without end.
    backend_.validToken = "never";
    Replies replies;
    RestManager::SendSave("ANNA-1", SmallSave(), replies.Done(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    PumpIdleFrames();
    // Exactly four requests: the second 401 on the save starts no further refresh.
    EXPECT_EQ(Paths(), (Names{"/backend/oauth/v2/token", "/backend/api/v2/gameaccount/save",
                              "/backend/oauth/v2/token", "/backend/api/v2/gameaccount/save"}));
    EXPECT_EQ(replies.completions, 0);
    ASSERT_EQ(replies.errors.size(), 1u);
    EXPECT_EQ(replies.errors[0].Code, 401);
    ASSERT_TRUE(replies.errors[0].Response);
    EXPECT_EQ(replies.errors[0].Response->Message, "Token rejected");
    // Request 3 is the repeated save. Its body must be complete again, not empty or cut short
    // because the first attempt had already used it.
    EXPECT_EQ(server_.Requests()[3].Field("Save"), SmallSave().ToJson());
}

// A refusal that counts as a rejected token, and the reason the caller should find in the error's
// Response when no refresh is possible.
struct NoRefreshCase {
    const char* name;
    ScriptedReply rejection;
    const char* message;
};

class RestManagerNoRefreshTest : public RestManagerTest,
                                 public testing::WithParamInterface<NoRefreshCase> {};

TEST_P(RestManagerNoRefreshTest, WithoutARefreshTokenTheCallerGetsTheAnswerAndTheReason) {
    // Replaces the scripted backend, so each request gets the case's refusal whatever its path or
    // token.
    server_.SetScript([&](const RecordedRequest&) { return GetParam().rejection; });
    // Gives an access token without a refresh token, which is the condition this test is about.
    RestManager::SetAccessToken("old");
    Replies replies;
    RestManager::GetAccount("ANNA-1", replies.Account(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    PumpIdleFrames();
    EXPECT_EQ(server_.RequestCount(), 1u);  // no refresh
    ASSERT_EQ(replies.errors.size(), 1u);
    // The Message checked at the end comes from the OAuth description or from the API message,
    // depending on the body. Code and Raw still hold the server's answer as it came.
    const RestCallError& error = replies.errors[0];
    // The status and body of the refusal stay, so the caller can tell it from no answer.
    EXPECT_EQ(error.Code, GetParam().rejection.status);
    EXPECT_EQ(error.Raw, GetParam().rejection.body);
    ASSERT_TRUE(error.Response);
    EXPECT_EQ(error.Response->Message, GetParam().message);
}

// The second case shows that an invalid_grant body is handled as a rejected token even with status
// 400, so the check looks at the error name as well as at 401.
INSTANTIATE_TEST_SUITE_P(
    Rejections, RestManagerNoRefreshTest,
    testing::Values(
        NoRefreshCase{"OauthDescription",
                      {401, R"({"Error":"invalid_token","Description":"Token expired"})"},
                      "Token expired"},
        NoRefreshCase{"InvalidGrantOfAnyStatus",
                      {400, R"({"Error":"invalid_grant","Description":"Grant revoked"})"},
                      "Grant revoked"},
        // An API error body has no description: its message says why instead.
        NoRefreshCase{"ApiMessage", kRejected, "Token rejected"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestManagerTest, AFailedRefreshReachesOnErrorAndNothingRepeats) {
    SignIn("anna", "pw");
    // Set after the sign-in, so the client holds R1 and does try the refresh, which the backend
    // then answers with 400.
    backend_.refreshSucceeds = false;
    Replies replies;
    RestManager::GetAccountList(replies.List(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    PumpIdleFrames();
    // The list ends the path when its refresh fails: there is no second list request.
    EXPECT_EQ(Paths(), (Names{"/backend/oauth/v2/token", "/backend/api/v2/gameaccount/list",
                              "/backend/oauth/v2/token"}));
    ASSERT_EQ(replies.errors.size(), 1u);
    // The caller hears the refresh's 400, not the 401 that started it.
    EXPECT_EQ(replies.errors[0].Code, 400);
    EXPECT_EQ(replies.errors[0].Error, "invalid_grant");
    EXPECT_EQ(replies.errors[0].Description, "Invalid refresh token");
    // A refresh token was held here, so the OAuth error is passed on with Error and Description
    // and no Response is filled in from the description, unlike in the cases without a refresh
    // token.
    EXPECT_FALSE(replies.errors[0].Response);
    EXPECT_EQ(replies.completions, 0);
}

struct StatusCase {
    const char* name;
    int status;
};

class RestManagerStatusTest : public RestManagerTest,
                              public testing::WithParamInterface<StatusCase> {};

// Statuses that say nothing about the token must not start a refresh, even though a refresh token
// is held. 201 is among them: the client takes 200 alone as success, so a Created answer also ends
// in the error callback.
TEST_P(RestManagerStatusTest, OtherStatusesGoStraightToOnError) {
    SignIn("anna", "pw");
    // Installed after the sign-in, which still needs the normal backend to hand out its tokens.
    server_.SetScript([&](const RecordedRequest&) {
        return ScriptedReply{GetParam().status, "{}"};
    });
    Replies replies;
    RestManager::SendSave("ANNA-1", SmallSave(), replies.Done(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    PumpIdleFrames();
    EXPECT_EQ(server_.RequestCount(), 2u);  // sign-in and the save, no refresh
    EXPECT_EQ(replies.completions, 0);
    ASSERT_EQ(replies.errors.size(), 1u);
    EXPECT_EQ(replies.errors[0].Code, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Statuses, RestManagerStatusTest,
                         testing::Values(StatusCase{"ServerError", 500}, StatusCase{"Created", 201},
                                         StatusCase{"Forbidden", 403}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no tokens held, a refused sign-in goes the same way as a refused API call without a refresh
// token: the description ends up as the Response message.
TEST_F(RestManagerTest, AFailedSignInWithoutTokensReportsTheReason) {
    server_.SetScript([](const RecordedRequest&) {
        return ScriptedReply{
            400,
            R"({"Error":"invalid_grant","Description":"Invalid username and password combination"})"};
    });
    Replies replies;
    RestManager::GetAccessToken("anna", "wrong", replies.Done(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    ASSERT_EQ(replies.errors.size(), 1u);
    EXPECT_EQ(replies.errors[0].Code, 400);
    EXPECT_EQ(replies.errors[0].Response->Message, "Invalid username and password combination");
    EXPECT_FALSE(RestManager::AccessToken());
}

TEST_F(RestManagerTest, NoServerGivesStatusZeroWithoutARefresh) {
    SignIn("anna", "pw");
    // Later calls go to a port where nothing listens, while the tokens of the first sign-in stay
    // in place.
    UseHost(RestTest::ClosedPortUrl());
    Replies replies;
    RestManager::GetAccessToken("anna", "pw", replies.Done(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    PumpIdleFrames();
    ASSERT_EQ(replies.errors.size(), 1u);
    // Zero means that no HTTP answer came at all. It must not be taken for a rejected token, or
    // each lost connection would start a refresh that fails in the same way.
    EXPECT_EQ(replies.errors[0].Code, 0);
    EXPECT_FALSE(replies.errors[0].Error.empty());
    EXPECT_EQ(server_.RequestCount(), 1u);  // only the first sign-in reached a server
    // A sign-in that fails leaves the earlier token usable instead of clearing it first.
    EXPECT_EQ(RestManager::AccessToken(), "A1");
}

TEST_F(RestManagerTest, AnUnreadableSuccessBodyReachesOnErrorAndTheQueueGoesOn) {
    // The list gets a page that is not JSON and the account a readable object, so the two queued
    // calls end differently.
    server_.SetScript([](const RecordedRequest& r) {
        return r.path.ends_with("list") ? ScriptedReply{200, "<html>maintenance</html>"}
                                        : ScriptedReply{200, R"({"id":3,"identifier":"X"})"};
    });
    Replies list;
    Replies account;
    RestManager::GetAccountList(list.List(), list.Failed());
    RestManager::GetAccount("X", account.Account(), account.Failed());
    ASSERT_TRUE(Pump([&] { return list.Answered() && account.Answered(); }));
    EXPECT_EQ(list.completions, 0);
    ASSERT_EQ(list.errors.size(), 1u);
    // The status is still 200 although the call failed, because the answer arrived and only its
    // content could not be read. Callers must tell success by which callback runs, not by the
    // code.
    EXPECT_EQ(list.errors[0].Code, 200);
    // The parse failure stays within the first call, and the one queued behind it is still served.
    EXPECT_EQ(account.completions, 1);
    EXPECT_EQ(account.account->identifier, "X");
}

TEST_F(RestManagerTest, AnUnreadableTokenAnswerKeepsTheTokensAndTellsTheCaller) {
    server_.SetScript([](const RecordedRequest&) {
        // A number where the access token's text belongs makes the whole answer unreadable,
        // although its refresh_token is well formed.
        return ScriptedReply{200, R"({"access_token":42,"refresh_token":"secret-R"})"};
    });
    Engine::LogCapture log;
    Replies replies;
    RestManager::GetAccessToken("anna", "pw", replies.Done(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    ASSERT_EQ(replies.errors.size(), 1u);
    EXPECT_EQ(replies.errors[0].Code, 200);
    EXPECT_FALSE(RestManager::AccessToken());
    // The refresh token arrived in an answer that could not be parsed, so it must be kept out of
    // the log without relying on values the client has already stored.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("secret-R"), std::string::npos);
}

TEST_F(RestManagerTest, ACallerCallbackThatThrowsDoesNotStopLaterCalls) {
    RestManager::SetAccessToken("A2");
    Engine::LogCapture log;
    // The first call succeeds and its callback throws, as one might when the screen it serves has
    // been closed.
    RestManager::GetAccountList(
        [](const std::vector<PlayerAccountInfo>&) { throw std::runtime_error("screen gone"); },
        [](const RestCallError&) {});
    Replies replies;
    RestManager::GetAccount("ANNA-1", replies.Account(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    EXPECT_EQ(replies.completions, 1);
    // The exception ends as a log line that carries its text; it does not travel up into the frame
    // loop.
    EXPECT_TRUE(log.Has(LogLevel::Error, "Call callback failed: screen gone"));
}

TEST_F(RestManagerTest, PasswordsTokensAndTheSecretNeverReachTheLog) {
    // A server that echoes what it was sent in every error answer.
    std::atomic<int> count{0};
    // The answers depend on the request count: 1 is the sign-in, 2 the list that gets 401, 3 the
    // refresh and 4 the repeated list, refused again. The two refusals echo the header and body
    // they received.
    server_.SetScript([&](const RecordedRequest& r) {
        const int n = ++count;
        if (n == 1)
            return Tokens("access-secret-1", "refresh-secret-1");
        if (n == 3)
            return Tokens("access-secret-2", "refresh-secret-2");
        return ScriptedReply{401, "echo " + r.Header("Authorization") + " " + r.body};
    });
    // Holds a non-ASCII letter, a space and a quote, so its plain and form-encoded texts differ
    // and both must be looked for.
    const std::string password = "p\xC3\xA4ss w\"rd";
    Engine::LogCapture log;
    SignIn("anna", password);
    Replies replies;
    RestManager::GetAccountList(replies.List(), replies.Failed());  // 401, refresh, 401
    ASSERT_TRUE(PumpUntilAnswered(replies));
    ASSERT_EQ(replies.errors.size(), 1u);
    // Confirms that all four steps ran. With fewer, some of the secrets below would not have been
    // in play and the search would prove nothing.
    ASSERT_EQ(count.load(), 4);
    // The password is listed twice because the request body carries it form-encoded.
    Names secrets{password,
                  Engine::FormUrlEncode(password),
                  RestTest::kClientSecret,
                  "access-secret-1",
                  "refresh-secret-1",
                  "access-secret-2",
                  "refresh-secret-2"};
    for (const auto& line : log.Lines()) {
        for (const auto& secret : secrets) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
    // Proves that the echoed answer did reach the log with the token masked. Without this, a
    // client that logged nothing would pass as well.
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "Response: echo Bearer [redacted]"));
}

TEST_F(RestManagerTest, TheTimeOutIsAClientSettingAndAStuckCallDoesNotBlockTheNext) {
    RestTest::SilentServer silent;
    // Set on the component before the call is made, so the call to the silent server ends after
    // about a second.
    client_->requestTimeoutSeconds = 1.0;
    UseHost(silent.BaseUrl());
    Replies stuck;
    RestManager::GetAccountList(stuck.List(), stuck.Failed());
    // The first call is still queued here but its URL was fixed when it was made, so it goes to
    // the silent server and the next one to the scripted server.
    UseHost(server_.BaseUrl() + "backend/");
    RestManager::SetAccessToken("A2");
    Replies next;
    RestManager::GetAccountList(next.List(), next.Failed());
    // Waiting for the second call is enough: calls run one at a time, so the stuck one has ended
    // by then.
    ASSERT_TRUE(PumpUntilAnswered(next));
    ASSERT_EQ(stuck.errors.size(), 1u);
    EXPECT_EQ(stuck.errors[0].Code, 0);
    EXPECT_NE(stuck.errors[0].Error.find("timed out"), std::string::npos);
    EXPECT_EQ(next.completions, 1);
}

TEST_F(RestManagerTest, ASecondClientDestroysItselfAndTheFirstKeepsItsTokensAndQueue) {
    SignIn("anna", "pw");
    // The scene brings a client of its own, as happens when a scene that contains one is loaded
    // while the first is still alive.
    driver_.RegisterScene("Later", [](Engine::Scene& scene) {
        scene.CreateObject("RestManager").AddComponent<RestManager>();
    });
    Replies replies;
    RestManager::GetAccountList(replies.List(), replies.Failed());
    ASSERT_TRUE(driver_.LoadSceneNow("Later"));
    // Runs a frame after the load before the clients are counted, so that the second one has had
    // its turn to remove itself.
    driver_.AdvanceFrame();
    EXPECT_EQ(Engine::FindObjectsOfType<RestManager>().size(), 1u);
    EXPECT_EQ(RestManager::Instance().Get(), client_);
    EXPECT_EQ(RestManager::AccessToken(), "A1");
    ASSERT_TRUE(PumpUntilAnswered(replies));
    // A1 is not the token the backend accepts, so this completion also went through a refresh. The
    // refresh token and the queued call therefore both outlived the scene change.
    EXPECT_EQ(replies.completions, 1);  // queued before the load, answered after it
}

TEST_F(RestManagerTest, AClientDeactivatedMidCallDropsThatCallAndServesTheQueueWhenBack) {
    RestTest::SilentServer silent;
    UseHost(silent.BaseUrl());
    RestManager::SetAccessToken("A2");
    Replies interrupted;
    RestManager::GetAccountList(interrupted.List(), interrupted.Failed());
    UseHost(server_.BaseUrl() + "backend/");
    Replies queued;
    RestManager::GetAccountList(queued.List(), queued.Failed());
    // The first call must be in flight and not merely queued; otherwise the deactivation would
    // interrupt nothing.
    ASSERT_TRUE(Pump([&] { return Transport()->Busy(); }));

    client_->gameObject().SetActive(false);  // stops the component's tasks
    PumpIdleFrames(3);
    // While the component is inactive neither callback runs, so a caller waiting for an answer
    // keeps waiting.
    EXPECT_FALSE(interrupted.Answered());
    client_->gameObject().SetActive(true);
    // Checked without pumping a frame: switching the object back on reports the dropped call at
    // once, as status 0. It is not sent again.
    ASSERT_EQ(interrupted.errors.size(), 1u);
    EXPECT_EQ(interrupted.errors[0].Code, 0);
    EXPECT_EQ(interrupted.errors[0].Error, "The call was interrupted");
    // The second call was waiting rather than running, so it survives the pause and is sent
    // normally.
    ASSERT_TRUE(PumpUntilAnswered(queued));
    EXPECT_EQ(queued.completions, 1);
}

TEST_F(RestManagerTest, WithoutAClientOrSettingsTheCallerHearsAtOnce) {
    Engine::LogCapture log;
    // No frame is pumped in this test before the errors are checked. The error callback runs
    // inside the call itself, so callers must be ready to hear back before the call returns.
    engine_->appSettings.reset();
    Replies noSettings;
    RestManager::GetAccountList(noSettings.List(), noSettings.Failed());
    ASSERT_EQ(noSettings.errors.size(), 1u);
    EXPECT_EQ(noSettings.errors[0].Code, 0);
    EXPECT_EQ(noSettings.errors[0].Error, "The application settings are missing.");

    // The frame after it lets the destruction take effect, so that Instance() is empty for the
    // calls below.
    Engine::Destroy(client_->gameObject());
    driver_.AdvanceFrame();
    EXPECT_FALSE(RestManager::Instance());
    Replies noClient;
    RestManager::SendSave("ANNA-1", SmallSave(), noClient.Done(), noClient.Failed());
    ASSERT_EQ(noClient.errors.size(), 1u);
    EXPECT_EQ(noClient.errors[0].Code, 0);
    EXPECT_EQ(noClient.errors[0].Error, "RestManager instance is missing.");
    EXPECT_TRUE(log.Has(LogLevel::Error, "RestManager instance is missing."));
    // Empty callbacks throw even with no client left, so the arguments are checked before the
    // missing client is reported.
    EXPECT_THROW(RestManager::GetAccountList({}, {}), std::invalid_argument);
}

TEST_F(RestManagerTest, UrlHelpers) {
    Settings().RestHost = "https://backend.example/";
    EXPECT_EQ(RestManager::GetApiUrl("api/v2/gameaccount/list"),
              "https://backend.example/api/v2/gameaccount/list");
    // Numbered placeholders are filled by position and the arguments may be of mixed types: here a
    // text, a number and a text give a/2/c.
    EXPECT_EQ(RestManager::GetApiUrl("api/{0}/{1}/{2}", "a", 2, "c"),
              "https://backend.example/api/a/2/c");
    // GetHostUrl adds a slash of its own, while GetApiUrl relies on the one RestHost ends with.
    // That is why this result has two slashes and the ones above have one.
    EXPECT_EQ(RestManager::GetHostUrl("x"), "https://backend.example//x");
    const std::string id = RestManager::getDummyId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_NE(id, RestManager::getDummyId());
}

}  // namespace
