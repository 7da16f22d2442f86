/*
 * Drives the transport's call queue frame by frame against small local servers and checks what
 * each call ends with. Send queues a request, the pump advances frames until a condition holds,
 * and the answer reaches one of two callbacks, which the fixture gathers in an Outcome. The tests
 * cover the order of calls, the way error bodies are read, time-outs, callbacks that throw and the
 * masking of secrets in the log. Since calls run one at a time, waiting for the last one queued
 * also means that the earlier ones have ended.
 */
#include "rest/RestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/HeadlessDriver.h"
#include "rest/FramePump.h"
#include "rest/RecordingServer.h"

namespace {
using Corvex::Rest::DownloadHandler;
using Corvex::Rest::RestCallError;
using Corvex::Rest::RestUtil;
using Corvex::Rest::Verbs;
using Corvex::Rest::WebRequestBuilder;
using Engine::LogLevel;
using RestTest::RecordingServer;
using RestTest::ScriptedReply;

// A bare component: RestUtil is initialized with one, and these tests need nothing more from it.
class Host : public Engine::Cloneable<Host> {};

// What one call ended with.
struct Outcome {
    // Set last in both callbacks, after the body or the error has been stored, so a test that
    // waits for it finds the result in place.
    bool done = false;
    std::optional<std::string> body;  // success
    std::optional<RestCallError> error;
};

class RestUtilTest : public testing::Test {
protected:
    RestUtilTest() {
        host_ = &Engine::CreateObject("RestHost").AddComponent<Host>();
        rest_ = RestUtil::Initialize(*host_, Corvex::Rest::RestUtilOptions{5.0});
    }

    // Both callbacks hold the shared pointer by value, so the Outcome stays alive for a late
    // answer even if the test has let go of its own copy.
    std::shared_ptr<Outcome> Send(WebRequestBuilder builder) {
        auto outcome = std::make_shared<Outcome>();
        rest_->Send(
            std::move(builder),
            [outcome](const DownloadHandler& handler) {
                outcome->body = handler.Text();
                outcome->done = true;
            },
            [outcome](const RestCallError& error) {
                outcome->error = error;
                outcome->done = true;
            });
        return outcome;
    }

    // Advances frames until the condition holds and gives false if it gives up first. Nothing is
    // sent or answered without it, so tests wrap it in ASSERT_TRUE.
    bool Pump(const std::function<bool()>& done) {
        return RestTest::PumpUntil(driver_, rest_.get(), done);
    }
    bool PumpUntilDone(const std::shared_ptr<Outcome>& outcome) {
        return Pump([&] { return outcome->done; });
    }

    static WebRequestBuilder Get(const std::string& url) {
        WebRequestBuilder builder;
        builder.Url(url);
        return builder;
    }

    // The members are destroyed in reverse order, so rest_ goes first, while the driver is still
    // there. The driver is also ready before the constructor body creates the host object.
    Engine::HeadlessDriver driver_;
    Host* host_ = nullptr;
    std::unique_ptr<RestUtil> rest_;
};

TEST_F(RestUtilTest, NothingIsSentBeforeTheEndOfTheFrame) {
    RecordingServer server([](const auto&) { return ScriptedReply{200, "ok"}; });
    auto outcome = Send(Get(server.BaseUrl() + "x"));
    // No frame has run since Send, so the call is counted as queued, nothing is in flight and
    // there is no current request.
    EXPECT_FALSE(rest_->Busy());
    EXPECT_EQ(rest_->QueuedCount(), 1u);
    EXPECT_EQ(rest_->CurrentRequest(), nullptr);
    ASSERT_TRUE(PumpUntilDone(outcome));
    EXPECT_EQ(outcome->body, "ok");
    EXPECT_EQ(server.RequestCount(), 1u);
}

// Sends three calls within one frame and records, inside each success callback, how many requests
// the server had seen by then.
TEST_F(RestUtilTest, ThreeCallsOfOneFrameRunOneAfterAnotherInSendingOrder) {
    RecordingServer server([](const RestTest::RecordedRequest& r) {
        return ScriptedReply{200, r.path};
    });
    std::vector<std::string> answers;
    std::vector<std::size_t> seenByServerAtCallback;
    std::vector<std::int32_t> numbers;
    for (const char* path : {"one", "two", "three"}) {
        numbers.push_back(rest_->Send(
            Get(server.BaseUrl() + path),
            [&](const DownloadHandler& handler) {
                answers.push_back(handler.Text());
                seenByServerAtCallback.push_back(server.RequestCount());
            },
            [](const RestCallError& error) { ADD_FAILURE() << error.Error; }));
    }
    // Send returns a running call number that starts at 0 for a new RestUtil.
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{0, 1, 2}));
    ASSERT_TRUE(Pump([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"/one", "/two", "/three"}));
    // Each call reached the server only after the previous callback had run.
    EXPECT_EQ(seenByServerAtCallback, (std::vector<std::size_t>{1, 2, 3}));
}

TEST_F(RestUtilTest, ACallSentFromACallbackQueuesBehindThoseWaiting) {
    RecordingServer server([](const RestTest::RecordedRequest& r) {
        return ScriptedReply{200, r.path};
    });
    std::vector<std::string> order;
    rest_->Send(
        Get(server.BaseUrl() + "first"),
        [&](const DownloadHandler& h) {
            order.push_back(h.Text());
            // When this runs, the second call is already waiting, so the new one goes behind it.
            // The expected order is therefore first, second, from-callback.
            rest_->Send(
                Get(server.BaseUrl() + "from-callback"),
                [&](const DownloadHandler& inner) { order.push_back(inner.Text()); },
                [](const RestCallError&) {});
        },
        [](const RestCallError&) {});
    rest_->Send(
        Get(server.BaseUrl() + "second"),
        [&](const DownloadHandler& h) { order.push_back(h.Text()); }, [](const RestCallError&) {});
    ASSERT_TRUE(Pump([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"/first", "/second", "/from-callback"}));
}

// One server answer and the error it must turn into. The response is empty for an OAuth error
// body, and a default ApiErrorResponse when the body is no OAuth error and cannot be read as an
// API error either.
struct ErrorCase {
    const char* name;
    int status;
    const char* body;
    std::int64_t code;
    const char* error;        // expected Error
    const char* description;  // expected Description
    std::optional<Corvex::Rest::ApiErrorResponse> response;
};

class RestUtilErrorTest : public RestUtilTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(RestUtilErrorTest, EveryAnswerButOkReachesOnError) {
    const ErrorCase& c = GetParam();
    RecordingServer server([&](const auto&) { return ScriptedReply{c.status, c.body}; });
    Engine::LogCapture log;
    auto outcome = Send(Get(server.BaseUrl() + "api"));
    ASSERT_TRUE(PumpUntilDone(outcome));
    // Stops the test when the call was taken for a success, because the error is dereferenced on
    // the next line.
    ASSERT_TRUE(outcome->error) << "answer " << c.status << " was taken for a success";
    const RestCallError& error = *outcome->error;
    EXPECT_EQ(error.Code, c.code);
    // The body is kept exactly as received, also when it could not be parsed.
    EXPECT_EQ(error.Raw, c.body);
    EXPECT_EQ(error.Error, c.error);
    EXPECT_EQ(error.Description, c.description);
    EXPECT_EQ(error.Response, c.response);
    EXPECT_EQ(error.Headers.at("Content-Type"), "application/json");
    EXPECT_TRUE(log.Has(LogLevel::Info, "Making call to: " + server.BaseUrl() + "api"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Call completed with status " + std::to_string(c.status)));
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "Called: " + server.BaseUrl() + "api\nResponse: " + std::string(c.body)));
}

using Api = Corvex::Rest::ApiErrorResponse;
// Without an OAuth error name, Error is built from the status and its standard phrase, as in HTTP
// 404 Not Found. 599 has no such phrase, so the number stands alone. In WrongMemberType the
// unreadable Code spoils the whole body: the well-formed Message is dropped too and the response
// stays at its defaults.
INSTANTIATE_TEST_SUITE_P(
    Answers, RestUtilErrorTest,
    testing::Values(ErrorCase{"Created", 201, "{}", 201, "HTTP 201 Created", "", Api{}},
                    ErrorCase{"OauthError", 400,
                              R"({"Error":"invalid_grant","Description":"Bad password"})", 400,
                              "invalid_grant", "Bad password", std::nullopt},
                    // The standard form of RFC 6749, as other OAuth2 servers write it.
                    ErrorCase{"StandardOauthError", 400,
                              R"({"error":"invalid_grant","error_description":"Bad password"})",
                              400, "invalid_grant", "Bad password", std::nullopt},
                    ErrorCase{"StandardOauthErrorWithoutDescription", 401,
                              R"({"error":"invalid_client"})", 401, "invalid_client", "",
                              std::nullopt},
                    // Our own members win when a body has both forms.
                    ErrorCase{"ExactCaseMembersFirst", 400,
                              R"({"Error":"invalid_grant","Description":"ours","error":"x"})",
                              400, "invalid_grant", "ours", std::nullopt},
                    ErrorCase{"OtherLowerCaseKeysAreNoOauthError", 400,
                              R"({"message":"invalid_grant","description":"Bad password"})", 400,
                              "HTTP 400 Bad Request", "", Api{}},
                    ErrorCase{"ApiError", 404,
                              R"({"Code":404,"Message":"Game account not found","Tag":"nf"})", 404,
                              "HTTP 404 Not Found", "", Api{404, "Game account not found", "nf"}},
                    ErrorCase{"GarbageBody", 500, "<html>oops", 500,
                              "HTTP 500 Internal Server Error", "", Api{}},
                    ErrorCase{"EmptyBody", 503, "", 503, "HTTP 503 Service Unavailable", "", Api{}},
                    ErrorCase{"WrongMemberType", 500, R"({"Code":"x","Message":"m"})", 500,
                              "HTTP 500 Internal Server Error", "", Api{}},
                    ErrorCase{"UnknownStatus", 599, "[1,2]", 599, "HTTP 599", "", Api{}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no answer there is no status and no body. The text in Error comes from the transport and
// can differ between systems, so the test asks only that there is one.
TEST_F(RestUtilTest, NoServerEndsWithStatusZeroAndTheTransportText) {
    auto outcome = Send(Get(RestTest::ClosedPortUrl() + "token"));
    ASSERT_TRUE(PumpUntilDone(outcome));
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->Code, 0);
    EXPECT_FALSE(outcome->error->Error.empty());
    EXPECT_EQ(outcome->error->Raw, "");
    // A connection failure still carries a Response, with default values, so it is not mistaken
    // for an OAuth error.
    ASSERT_TRUE(outcome->error->Response);
    EXPECT_EQ(*outcome->error->Response, Corvex::Rest::ApiErrorResponse{});
}

TEST_F(RestUtilTest, AServerThatNeverAnswersTimesOutAndTheNextCallRuns) {
    RestTest::SilentServer silent;
    RecordingServer server([](const auto&) { return ScriptedReply{200, "next"}; });
    // The time-out is set on this request alone; the one behind it keeps the default.
    auto stuck = Send(Get(silent.BaseUrl() + "stuck").Timeout(1.0));
    auto next = Send(Get(server.BaseUrl() + "next"));
    // Pumps until the stuck call is in flight, since CurrentRequest() is null before that.
    ASSERT_TRUE(Pump([&] { return rest_->Busy(); }));
    ASSERT_NE(rest_->CurrentRequest(), nullptr);
    EXPECT_EQ(rest_->CurrentRequest()->url, silent.BaseUrl() + "stuck");
    // A GET sends no body, so it does not count as uploading even while it is in flight.
    EXPECT_FALSE(rest_->uploading());
    ASSERT_TRUE(PumpUntilDone(next));
    ASSERT_TRUE(stuck->error);
    EXPECT_EQ(stuck->error->Code, 0);
    EXPECT_NE(stuck->error->Error.find("timed out"), std::string::npos) << stuck->error->Error;
    EXPECT_EQ(next->body, "next");
}

TEST_F(RestUtilTest, TheDefaultTimeOutIsASetting) {
    EXPECT_EQ(Corvex::Rest::RestUtilOptions{}.requestTimeoutSeconds, 30.0);
    RestTest::SilentServer silent;
    // Changed after the RestUtil was made. The request below sets no time-out of its own and takes
    // this value, as its timeoutSeconds shows.
    rest_->SetRequestTimeout(1.0);
    auto stuck = Send(Get(silent.BaseUrl() + "stuck"));
    ASSERT_TRUE(Pump([&] { return rest_->Busy(); }));
    EXPECT_EQ(rest_->CurrentRequest()->timeoutSeconds, 1.0);
    ASSERT_TRUE(PumpUntilDone(stuck));
    ASSERT_TRUE(stuck->error);
    EXPECT_EQ(stuck->error->Code, 0);
}

// Lets a success callback and an error callback throw in turn. Each exception is caught and
// logged, and the third call is still served.
TEST_F(RestUtilTest, ACallbackThatThrowsIsLoggedAndTheQueueGoesOn) {
    RecordingServer server([](const RestTest::RecordedRequest& r) {
        return r.path == "/fail" ? ScriptedReply{500, ""} : ScriptedReply{200, "fine"};
    });
    Engine::LogCapture log;
    rest_->Send(
        Get(server.BaseUrl() + "ok"),
        [](const DownloadHandler&) { throw std::runtime_error("not the JSON we expected"); },
        [](const RestCallError&) {});
    rest_->Send(
        Get(server.BaseUrl() + "fail"), [](const DownloadHandler&) {},
        [](const RestCallError&) { throw std::runtime_error("error handler broke"); });
    auto last = Send(Get(server.BaseUrl() + "last"));
    ASSERT_TRUE(PumpUntilDone(last));
    EXPECT_EQ(last->body, "fine");
    EXPECT_TRUE(log.Has(LogLevel::Error, "Call callback failed: not the JSON we expected"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Call callback failed: error handler broke"));
}

TEST_F(RestUtilTest, UploadProgressOfAPostInFlight) {
    RestTest::SilentServer silent;
    // The server accepts the POST and stays silent, which holds the call in flight long enough to
    // look at its upload state. The one-second time-out then ends it.
    WebRequestBuilder builder;
    builder.Url(silent.BaseUrl() + "save").Verb(Verbs::POST).FormData("Save", "x").Timeout(1.0);
    auto outcome = Send(std::move(builder));
    ASSERT_TRUE(Pump([&] { return rest_->Busy(); }));
    EXPECT_TRUE(rest_->uploading());
    // How far the upload has got depends on timing, so the test checks the range and not a value.
    EXPECT_GE(rest_->Progress(), 0.0f);
    EXPECT_LE(rest_->Progress(), 1.0f);
    ASSERT_TRUE(PumpUntilDone(outcome));
    // Ending by time-out clears the state as a normal answer would.
    EXPECT_FALSE(rest_->Busy());
    EXPECT_EQ(rest_->CurrentRequest(), nullptr);
}

TEST_F(RestUtilTest, RedactedValuesNeverReachTheLogEvenWhenTheServerEchoesThem) {
    // A careless server that sends the request body back in its error answer.
    RecordingServer server([](const RestTest::RecordedRequest& r) {
        return ScriptedReply{400, "echo: " + r.body};
    });
    Engine::LogCapture log;
    // Holds a non-ASCII letter, a space, quotes and the form separators, so the plain and the
    // encoded text differ clearly. The body carries the encoded one, and the log must show
    // neither.
    const std::string password = "p\xC3\xA4ss \"word\"&=";
    WebRequestBuilder builder;
    builder.Url(server.BaseUrl() + "oauth/v2/token")
        .Verb(Verbs::POST)
        .FormData("password", password)
        .FormData("client_secret", "the-secret")
        .RedactInLogs(password)
        .RedactInLogs("the-secret");
    auto outcome = Send(std::move(builder));
    ASSERT_TRUE(PumpUntilDone(outcome));
    ASSERT_TRUE(outcome->error);
    // Masking applies to the log alone; the error handed to the caller keeps the server's text
    // unchanged.
    EXPECT_NE(outcome->error->Raw.find("the-secret"), std::string::npos);  // the caller has it
    bool sawBody = false;
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("the-secret"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(Engine::FormUrlEncode(password)), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(password), std::string::npos) << line.text;
        // Notes whether the echoed answer was logged at all, so that the test cannot pass merely
        // because the body was left out.
        sawBody = sawBody || line.text.find("echo: ") != std::string::npos;
    }
    EXPECT_TRUE(sawBody);
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "[redacted]"));
}

TEST(RestUtilRedactTest, ReplacesEveryFormAndLongerSecretsFirst) {
    // A secret with a space is also found where form encoding wrote the space as a plus.
    EXPECT_EQ(RestUtil::Redact("a b|a+b|a b", {"a b"}), "[redacted]|[redacted]|[redacted]");
    // The longer secret has to be replaced first although it is listed second. Starting with token
    // would turn token-123 into [redacted]-123 and leave its end readable.
    EXPECT_EQ(RestUtil::Redact("token-123 token", {"token", "token-123"}), "[redacted] [redacted]");
    // The text holds the quotes with backslashes, as inside a JSON string, while the secret is
    // given without them. Both spellings must match.
    EXPECT_EQ(RestUtil::Redact("say \\\"hi\\\"", {"\"hi\""}), "say [redacted]");
    EXPECT_EQ(RestUtil::Redact("nothing here", {}), "nothing here");
    EXPECT_EQ(RestUtil::Redact("x", {""}), "x");
}

TEST_F(RestUtilTest, SendNeedsBothCallbacks) {
    EXPECT_THROW(rest_->Send(WebRequestBuilder(), {}, [](const RestCallError&) {}),
                 std::invalid_argument);
    EXPECT_THROW(rest_->Send(WebRequestBuilder(), [](const DownloadHandler&) {}, {}),
                 std::invalid_argument);
    // The check comes before queueing, so a refused Send leaves no call behind that would lack a
    // callback later.
    EXPECT_EQ(rest_->QueuedCount(), 0u);
}

}  // namespace
