/*
 * Exercises HttpClient against servers on the local machine: ordinary round trips, the exact bytes
 * sent, failures, limits, cancelling, progress and the loading of libcurl. Send only queues a
 * request and returns its id; the answer arrives through a callback run by Poll, which is why the
 * tests poll until a flag or an optional is set. Transport failures arrive the same way, as status
 * 0 with an error text. The fixture owns one server and one client, while tests of wire bytes or
 * special options make their own.
 */
#include "engine/http/HttpClient.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <ostream>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "TestServers.h"
#include "engine/core/Log.h"
#include "engine/http/CurlLibrary.h"

namespace {

using Engine::HttpClient;
using Engine::HttpRequest;
using Engine::HttpResponse;
using HttpTest::LocalServer;
using HttpTest::PollUntil;

// One server for the ordinary round trips: /status/N answers N, /echo reports what it got.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest()
        : server_([this](httplib::Server& server) {
              // The digits in the path become the status, so /status/404 answers 404 with the body
              // "status 404".
              server.Get(R"(/status/(\d+))",
                         [](const httplib::Request& req, httplib::Response& res) {
                             res.status = std::stoi(req.matches[1]);
                             res.set_header("X-Answer", "status");
                             res.set_content("status " + std::string(req.matches[1]), "text/plain");
                         });
              // The reply is method, content type and body, each on its own line, so one string
              // comparison checks all three; a missing content type leaves an empty line.
              auto echo = [](const httplib::Request& req, httplib::Response& res) {
                  std::string text =
                      req.method + "\n" + req.get_header_value("Content-Type") + "\n" + req.body;
                  res.set_content(text, "text/plain");
              };
              server.Get("/echo", echo);
              server.Post("/echo", echo);
              server.Put("/echo", echo);
              server.Patch("/echo", echo);
              server.Delete("/echo", echo);
              server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content(std::string(100, 'x'), "text/plain");
              });
              server.Post("/hold", [this](const httplib::Request& req, httplib::Response& res) {
                  std::unique_lock lock(holdMutex_);
                  // The predicate guards against spurious wake-ups and lets a request that arrives
                  // after the release pass at once.
                  holdReleased_.wait(lock, [this] { return released_; });
                  res.set_content(std::to_string(req.body.size()), "text/plain");
              });
          }) {}

    // Runs before the members are destroyed, so a handler still waiting in /hold is let go before
    // its server is taken down.
    ~HttpClientTest() override { Release(); }

    void Release() {
        std::lock_guard lock(holdMutex_);
        // Set under the mutex so that a handler between its check and its wait cannot miss the
        // notification. The flag is not reset, so /hold stays open for the rest of the test.
        released_ = true;
        holdReleased_.notify_all();
    }

    // Sends one request and polls until its answer arrives.
    HttpResponse Roundtrip(HttpRequest request) {
        std::optional<HttpResponse> answer;
        client_.Send(std::move(request), [&](const HttpResponse& response) { answer = response; });
        // The callback writes to a local variable, which works because this call keeps polling
        // until the answer is there.
        EXPECT_TRUE(PollUntil(client_, [&] { return answer.has_value(); }));
        // If no answer came, an empty response is returned, so the caller's own checks fail
        // instead of the optional being read while empty.
        return answer.value_or(HttpResponse{});
    }

    // The mutex, condition and flag stand before the server because its handlers use them: members
    // are built in this order and destroyed in reverse, so they outlive the server.
    std::mutex holdMutex_;
    std::condition_variable holdReleased_;
    bool released_ = false;
    LocalServer server_;
    HttpClient client_;
};

TEST_F(HttpClientTest, GetRoundTripDeliversStatusBodyAndHeaders) {
    HttpRequest request;
    request.url = server_.Url("/status/200");
    const HttpResponse response = Roundtrip(request);
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "status 200");
    EXPECT_TRUE(response.errorText.empty());
    // The server sent "X-Answer", so the lookup ignores case. The assertion has to precede the
    // next line, which dereferences the pointer.
    ASSERT_NE(response.FindHeader("x-answer"), nullptr);
    EXPECT_EQ(*response.FindHeader("x-answer"), "status");
}

TEST_F(HttpClientTest, StatusCodesPassThroughWithTheirBodies) {
    for (int status : {200, 201, 401, 404, 500}) {
        HttpRequest request;
        request.url = server_.Url("/status/" + std::to_string(status));
        const HttpResponse response = Roundtrip(request);
        EXPECT_EQ(response.statusCode, status);
        EXPECT_EQ(response.body, "status " + std::to_string(status));
        // A 404 or 500 is still a complete answer; the error text is kept for requests that got
        // none.
        EXPECT_TRUE(response.errorText.empty()) << status;
    }
}

TEST_F(HttpClientTest, PostSendsTheFormEncodedWithItsContentType) {
    HttpRequest request;
    request.method = "POST";
    request.url = server_.Url("/echo");
    // Setting "a" again replaces its value but keeps its place, so it still goes out before "b". A
    // space is sent as +, & as %26 and = as %3D.
    request.SetFormField("a", "first").SetFormField("b", "x y&z=1").SetFormField("a", "second");
    const HttpResponse response = Roundtrip(request);
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "POST\napplication/x-www-form-urlencoded\na=second&b=x+y%26z%3D1");
}

TEST_F(HttpClientTest, PostWithoutFieldsSendsAnEmptyForm) {
    HttpRequest request;
    request.method = "POST";
    request.url = server_.Url("/echo");
    EXPECT_EQ(Roundtrip(request).body, "POST\napplication/x-www-form-urlencoded\n");
}

TEST_F(HttpClientTest, ARawBodyCarriesItsContentTypeAndAHeaderOverridesIt) {
    HttpRequest request;
    request.method = "PUT";
    request.url = server_.Url("/echo");
    request.body = Engine::HttpRawBody{"{\"a\":1}", "application/json"};
    EXPECT_EQ(Roundtrip(request).body, "PUT\napplication/json\n{\"a\":1}");

    request.method = "PATCH";
    // An empty content type falls back to application/octet-stream.
    request.body = Engine::HttpRawBody{"bytes", ""};
    EXPECT_EQ(Roundtrip(request).body, "PATCH\napplication/octet-stream\nbytes");

    request.method = "POST";
    // The raw body must go before form fields are used again. The explicit header then replaces
    // the form's usual content type.
    request.body.reset();
    request.SetFormField("k", "v").SetHeader("Content-Type", "text/plain");
    EXPECT_EQ(Roundtrip(request).body, "POST\ntext/plain\nk=v");
}

TEST_F(HttpClientTest, GetCarriesNoBodyEvenWithFields) {
    HttpRequest request;
    request.url = server_.Url("/echo");
    request.SetFormField("ignored", "1");
    // Both the content type line and the body are empty: the field is dropped and not moved into a
    // body.
    EXPECT_EQ(Roundtrip(request).body, "GET\n\n");
}

TEST(HttpClientWire, HeadersAndFieldsGoOutInTheOrderGiven) {
    // Records the request as it came over the socket, so order and duplicates can be checked,
    // which a parsed request might hide.
    HttpTest::RawRecorder recorder;
    HttpClient client;
    HttpRequest request;
    request.method = "POST";
    request.url = recorder.Url("/oauth/v2/token");
    request.headers = {{"X-Zeta", "1"},
                       {"Content-Type", "application/x-www-form-urlencoded"},
                       {"X-Alpha", "2"},
                       {"X-Empty", ""}};
    request.formFields = {{"grant_type", "password"},
                          {"username", "anna"},
                          {"password", "p w"},
                          {"client_id", "id"},
                          {"client_secret", "s"}};
    std::optional<HttpResponse> answer;
    client.Send(request, [&](const HttpResponse& response) { answer = response; });
    ASSERT_TRUE(PollUntil(client, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->statusCode, 200);
    EXPECT_EQ(answer->body, "ok");

    const std::string raw = recorder.Raw();
    EXPECT_TRUE(raw.starts_with("POST /oauth/v2/token HTTP/1.1\r\n")) << raw;
    const auto zeta = raw.find("X-Zeta: 1\r\n");
    const auto type = raw.find("Content-Type: application/x-www-form-urlencoded\r\n");
    const auto alpha = raw.find("X-Alpha: 2\r\n");
    // libcurl drops a custom header given as a name and a bare colon, so a header with an empty
    // value needs special handling to be sent at all.
    const auto empty = raw.find("X-Empty:");
    ASSERT_NE(zeta, std::string::npos) << raw;
    ASSERT_NE(type, std::string::npos) << raw;
    ASSERT_NE(alpha, std::string::npos) << raw;
    ASSERT_NE(empty, std::string::npos) << raw;
    // Offsets into the raw text stand for the order: each header must begin after the one before
    // it.
    EXPECT_LT(zeta, type);
    EXPECT_LT(type, alpha);
    EXPECT_LT(alpha, empty);
    // The one content type is the caller's; no second one and no Expect round trip.
    EXPECT_EQ(raw.find("Content-Type", type + 1), std::string::npos) << raw;
    EXPECT_EQ(raw.find("Expect:"), std::string::npos) << raw;
    // The blank line ends the headers, and the fields must follow in the order given, with "p w"
    // encoded as p+w and nothing after them.
    EXPECT_TRUE(raw.ends_with(
        "\r\n\r\ngrant_type=password&username=anna&password=p+w&client_id=id&client_secret=s"))
        << raw;
}

TEST(HttpClientWire, GetSendsNoContentType) {
    HttpTest::RawRecorder recorder;
    HttpClient client;
    HttpRequest request;
    request.url = recorder.Url("/api/v2/gameaccount/list");
    request.SetHeader("Authorization", "Bearer abc");
    bool done = false;
    client.Send(request, [&](const HttpResponse&) { done = true; });
    ASSERT_TRUE(PollUntil(client, [&] { return done; }));
    const std::string raw = recorder.Raw();
    EXPECT_TRUE(raw.starts_with("GET /api/v2/gameaccount/list HTTP/1.1\r\n")) << raw;
    EXPECT_NE(raw.find("Authorization: Bearer abc\r\n"), std::string::npos) << raw;
    EXPECT_EQ(raw.find("Content-Type"), std::string::npos) << raw;
    // Ending on the blank line proves that no body was sent.
    EXPECT_TRUE(raw.ends_with("\r\n\r\n")) << raw;
}

TEST(HttpClientFailures, ConnectionRefusedIsStatusZeroWithTheReason) {
    // Holding the port without listening makes the system refuse the connection, and no other
    // program can take the port meanwhile.
    HttpTest::LoopbackSocket closed;  // bound, not listening
    HttpClient client;
    HttpRequest request;
    request.url = closed.Url("/x");
    std::optional<HttpResponse> answer;
    client.Send(request, [&](const HttpResponse& response) { answer = response; });
    ASSERT_TRUE(PollUntil(client, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->statusCode, 0);
    EXPECT_FALSE(answer->errorText.empty());
    EXPECT_TRUE(answer->body.empty());
}

TEST_F(HttpClientTest, AServerThatNeverAnswersEndsAtTheTimeOutAndTheNextRequestWorks) {
    HttpTest::LoopbackSocket silent;
    // A listening socket completes the connection although nobody accepts it, so the request hangs
    // waiting for an answer and only the time limit ends it.
    silent.Listen();
    HttpRequest stuck;
    stuck.url = silent.Url("/never");
    stuck.timeoutSeconds = 1.0;
    std::optional<HttpResponse> answer;
    client_.Send(stuck, [&](const HttpResponse& response) { answer = response; });
    ASSERT_TRUE(PollUntil(client_, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->statusCode, 0);
    EXPECT_NE(answer->errorText.find("timed out"), std::string::npos) << answer->errorText;

    // The same client is used again to show that a timed-out transfer leaves it working.
    HttpRequest next;
    next.url = server_.Url("/status/200");
    EXPECT_EQ(Roundtrip(next).statusCode, 200);
}

TEST_F(HttpClientTest, TheDefaultTimeOutIsASetting) {
    EXPECT_EQ(HttpClient().Options().defaultTimeoutSeconds, 30.0);
    HttpTest::LoopbackSocket silent;
    silent.Listen();
    // The request below sets no limit of its own, so the client's default of half a second
    // applies.
    client_.SetDefaultTimeout(0.5);
    HttpRequest stuck;
    stuck.url = silent.Url("/never");
    EXPECT_EQ(Roundtrip(stuck).statusCode, 0);
}

TEST_F(HttpClientTest, SeveralRequestsInFlightEachGetTheirOwnAnswer) {
    // 200 appears twice, so answers have to be told apart by request id and not by status.
    const std::vector<int> statuses{200, 201, 401, 500, 200, 404};
    std::map<Engine::HttpRequestId, int> expected;
    std::map<Engine::HttpRequestId, HttpResponse> answers;
    for (int status : statuses) {
        HttpRequest request;
        request.url = server_.Url("/status/" + std::to_string(status));
        // The callback needs the id that Send returns only after taking the callback. The shared
        // pointer is filled in afterwards and read later, which holds because callbacks run from
        // Poll and not from Send.
        auto id = std::make_shared<Engine::HttpRequestId>(0);
        *id = client_.Send(
            request, [&answers, id](const HttpResponse& response) { answers[*id] = response; });
        expected[*id] = status;
    }
    EXPECT_EQ(expected.size(), statuses.size());  // ids are distinct
    // Id 0 is not handed out, so it can mean "no request".
    EXPECT_EQ(expected.count(0), 0u);
    EXPECT_EQ(client_.InFlight(), statuses.size());
    ASSERT_TRUE(PollUntil(client_, [&] { return answers.size() == statuses.size(); }));
    for (const auto& [id, status] : expected) {
        EXPECT_EQ(answers[id].statusCode, status);
        EXPECT_EQ(answers[id].body, "status " + std::to_string(status));
    }
    EXPECT_EQ(client_.InFlight(), 0u);
}

TEST_F(HttpClientTest, CallbacksRunOnlyFromPollAndMaySendTheNextRequest) {
    std::vector<long> seen;
    HttpRequest first;
    first.url = server_.Url("/status/401");
    client_.Send(first, [&](const HttpResponse& response) {
        seen.push_back(response.statusCode);
        HttpRequest again;
        again.url = server_.Url("/status/200");
        // This Send happens while Poll is delivering the first answer, so the client must accept
        // new requests in the middle of a round.
        client_.Send(again, [&](const HttpResponse& second) { seen.push_back(second.statusCode); });
    });
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(PollUntil(client_, [&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<long>{401, 200}));
}

TEST_F(HttpClientTest, ACancelledRequestNeverCallsBack) {
    HttpTest::LoopbackSocket silent;
    silent.Listen();
    HttpRequest stuck;
    stuck.url = silent.Url("/never");
    bool called = false;
    const auto id = client_.Send(stuck, [&](const HttpResponse&) { called = true; });
    // One round gets the transfer going, so the cancel below hits a request already handed to the
    // transport.
    client_.Poll();
    EXPECT_TRUE(client_.Progress(id).has_value());
    EXPECT_TRUE(client_.Cancel(id));
    // The id is forgotten after the first cancel, so a second one reports that there was nothing
    // to cancel.
    EXPECT_FALSE(client_.Cancel(id));
    EXPECT_FALSE(client_.Progress(id).has_value());
    EXPECT_EQ(client_.InFlight(), 0u);

    // A cancelled request must not disturb the next one.
    HttpRequest next;
    next.url = server_.Url("/status/200");
    EXPECT_EQ(Roundtrip(next).statusCode, 200);
    // Checked last, because the polling for the next request gave a late callback its chance to
    // run.
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ACallbackCanCancelAnotherAnswerOfTheSameRound) {
    // Both fail at once (bad header), so both are ready in the same Poll.
    HttpRequest bad;
    bad.url = server_.Url("/status/200");
    bad.SetHeader("X-Bad", "a\r\nInjected: 1");
    // Captured by reference and assigned by the second Send, before Poll runs the first callback
    // that reads it.
    Engine::HttpRequestId second = 0;
    int calls = 0;
    client_.Send(bad, [&](const HttpResponse&) {
        ++calls;
        EXPECT_TRUE(client_.Cancel(second));
    });
    second = client_.Send(bad, [&](const HttpResponse&) { ++calls; });
    // The count covers delivered answers only: the second was ready too, but was cancelled before
    // its turn.
    EXPECT_EQ(client_.Poll(), 1u);
    EXPECT_EQ(calls, 1);
}

struct RejectedCase {
    std::string method;
    std::string headerName;
    std::string headerValue;
    std::string url;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a case. It prints the
// size of the header value, not the value, which may contain line breaks.
void PrintTo(const RejectedCase& c, std::ostream* os) {
    *os << c.method << " " << c.url << " " << c.headerName << " (" << c.headerValue.size()
        << " bytes)";
}

class HttpClientRejects : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(HttpClientRejects, RequestsThatCannotBeSentAnswerStatusZeroFromPoll) {
    HttpClient client;
    HttpRequest request;
    request.method = GetParam().method;
    request.url = GetParam().url;
    // An empty name marks a case without a header, where the method or the URL is what gets
    // refused.
    if (!GetParam().headerName.empty()) {
        request.headers.emplace_back(GetParam().headerName, GetParam().headerValue);
    }
    std::optional<HttpResponse> answer;
    client.Send(request, [&](const HttpResponse& response) { answer = response; });
    EXPECT_FALSE(answer.has_value());  // never from inside Send
    ASSERT_TRUE(PollUntil(client, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->statusCode, 0);
    EXPECT_FALSE(answer->errorText.empty());
}

// The first and third cases carry line breaks that would end the header early, and the second has
// a space in its name. The rest spoil the method (a space, or empty) or the URL (a scheme other
// than HTTP, or no URL at all).
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientRejects,
    ::testing::Values(RejectedCase{"GET", "X-A", "1\r\nX-Injected: 2", "http://127.0.0.1:1/"},
                      RejectedCase{"GET", "Bad Name", "1", "http://127.0.0.1:1/"},
                      RejectedCase{"GET", "X-A", "line\nfeed", "http://127.0.0.1:1/"},
                      RejectedCase{"GE T", "", "", "http://127.0.0.1:1/"},
                      RejectedCase{"", "", "", "http://127.0.0.1:1/"},
                      RejectedCase{"GET", "", "", "file:///etc/passwd"},
                      RejectedCase{"GET", "", "", "not a url"}));

TEST_F(HttpClientTest, AnAnswerOverTheSizeLimitIsCutOff) {
    // The second option is the largest accepted body in bytes: /big sends 100 against a limit of
    // 10.
    HttpClient small(Engine::HttpClientOptions{30.0, 10});
    HttpRequest request;
    request.url = server_.Url("/big");
    std::optional<HttpResponse> answer;
    small.Send(request, [&](const HttpResponse& response) { answer = response; });
    ASSERT_TRUE(PollUntil(small, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->statusCode, 0);
    // The bytes received before the cut are thrown away, so a caller cannot mistake a part for the
    // whole.
    EXPECT_TRUE(answer->body.empty());
    EXPECT_NE(answer->errorText.find("10 bytes"), std::string::npos) << answer->errorText;
}

TEST_F(HttpClientTest, UploadProgressIsReadableWhileTheRequestIsOpen) {
    // 256 * 1024 is 262144 bytes, the number that uploadedBytes, uploadTotal and the server's
    // reply must all agree on.
    const std::string payload(256 * 1024, 'p');
    HttpRequest request;
    request.method = "POST";
    request.url = server_.Url("/hold");
    request.body = Engine::HttpRawBody{payload, "application/octet-stream"};
    std::optional<HttpResponse> answer;
    const auto id = client_.Send(request, [&](const HttpResponse& response) { answer = response; });
    // The server holds its answer until released, so the request stays open after the upload.
    ASSERT_TRUE(PollUntil(client_, [&] {
        // Progress gives an empty optional once the request is over, so it is tested before the
        // count is read.
        const auto progress = client_.Progress(id);
        return progress && progress->uploadedBytes == payload.size();
    }));
    const auto progress = client_.Progress(id);
    EXPECT_EQ(progress->uploadTotal, payload.size());
    EXPECT_FLOAT_EQ(progress->UploadFraction(), 1.0f);
    EXPECT_FALSE(answer.has_value());
    // The handler answers only after this call; without it the polling below would wait in vain.
    Release();
    ASSERT_TRUE(PollUntil(client_, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->body, std::to_string(payload.size()));
    // Progress ends with the request: once the answer is delivered, the id is unknown.
    EXPECT_FALSE(client_.Progress(id).has_value());
}

TEST_F(HttpClientTest, NothingOfTheRequestReachesTheLog) {
    Engine::LogCapture capture;
    HttpRequest request;
    request.method = "POST";
    request.url = server_.Url("/echo");
    request.SetHeader("Authorization", "Bearer token-abc");
    request.SetFormField("password", "hunter2").SetFormField("client_secret", "s3cret");
    // The request must succeed, so that the log is searched after a full send and answer and not
    // after an early refusal.
    EXPECT_EQ(Roundtrip(request).statusCode, 200);
    // Looks for the header token and both secret form values in lines of any level.
    for (const auto& line : capture.Lines()) {
        EXPECT_EQ(line.text.find("token-abc"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("hunter2"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("s3cret"), std::string::npos) << line.text;
    }
}

TEST_F(HttpClientTest, AThrowingCallbackIsLoggedAndTheOtherAnswersStillArrive) {
    Engine::LogCapture capture;
    // Two answers of the same round (both refused at once): the second follows the throw.
    HttpRequest refused;
    refused.url = server_.Url("/status/200");
    refused.SetHeader("X-Bad", "a\nb");
    int delivered = 0;
    // The exception is thrown inside Poll, which must catch it, or the second callback would not
    // run and the test itself would end here.
    client_.Send(refused, [&](const HttpResponse&) {
        ++delivered;
        throw std::runtime_error("bad body");
    });
    client_.Send(refused, [&](const HttpResponse&) { ++delivered; });
    // The answer whose callback threw counts as delivered, so the round reports 2.
    EXPECT_EQ(client_.Poll(), 2u);
    EXPECT_EQ(delivered, 2);
    EXPECT_TRUE(capture.Has(Engine::LogLevel::Error, "HTTP callback failed: bad body"));

    // And the transport goes on with network answers afterwards.
    HttpRequest next;
    next.url = server_.Url("/status/201");
    EXPECT_EQ(Roundtrip(next).statusCode, 201);
}

}  // namespace

namespace {

bool CurlMapped() {
    // RTLD_NOLOAD gives a handle only for a library already in the process, so the question itself
    // cannot load libcurl.
    void* handle = dlopen(Engine::CurlLibrary::SONAME, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);  // drops only the reference NOLOAD added
    return handle != nullptr;
}

}  // namespace

TEST(HttpClientLibrary, LibcurlIsLoadedOnTheFirstRequestNotBefore) {
    // Once libcurl is mapped, this process can no longer show the moment of its first loading.
    if (CurlMapped())
        GTEST_SKIP() << "an earlier test of this process loaded libcurl";
    HttpClient client;
    EXPECT_FALSE(CurlMapped()) << "an unused client must not load the HTTP library";
    HttpTest::LoopbackSocket closed;
    HttpRequest request;
    request.url = closed.Url("/x");
    std::optional<HttpResponse> answer;
    client.Send(request, [&](const HttpResponse& response) { answer = response; });
    // Checked before any Poll: Send itself loads the library, even for a request that will then be
    // refused.
    EXPECT_TRUE(CurlMapped());
    ASSERT_TRUE(PollUntil(client, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->statusCode, 0);
}

TEST(HttpClientLibrary, WithoutTheLibraryEveryRequestFailsWithTheReasonAndIsLoggedOnce) {
    Engine::LogCapture capture;
    Engine::HttpClientOptions options;
    // No library has this name, so loading fails the same way on a machine that has libcurl
    // installed.
    options.curlLibrary = "libcurl-not-installed.so.4";
    HttpClient client(options);
    HttpRequest request;
    request.url = "http://127.0.0.1:1/";
    std::vector<HttpResponse> answers;
    client.Send(request, [&](const HttpResponse& response) { answers.push_back(response); });
    client.Send(request, [&](const HttpResponse& response) { answers.push_back(response); });
    EXPECT_TRUE(answers.empty());  // never from inside Send
    // Both requests are answered in one round, since there is no transfer to wait for.
    EXPECT_EQ(client.Poll(), 2u);
    ASSERT_EQ(answers.size(), 2u);
    for (const HttpResponse& answer : answers) {
        EXPECT_EQ(answer.statusCode, 0);
        // The error text must give both the general reason and the name of the library that was
        // tried.
        EXPECT_NE(answer.errorText.find("HTTP transport not available"), std::string::npos)
            << answer.errorText;
        EXPECT_NE(answer.errorText.find("libcurl-not-installed.so.4"), std::string::npos)
            << answer.errorText;
    }
    EXPECT_EQ(client.InFlight(), 0u);
    client.WaitForActivity(std::chrono::milliseconds(1));  // nothing to wait on, no crash
    // A second client meets the same missing library, which shows that the message is logged once
    // across clients and not once for each.
    HttpClient another(options);
    another.Send(request, [&](const HttpResponse& response) { answers.push_back(response); });
    another.Poll();
    // Each comparison adds 1 or 0. Three requests from two clients failed, yet the sum must be 1.
    int logged = 0;
    for (const auto& line : capture.Lines())
        logged += line.level == Engine::LogLevel::Error &&
                  line.text.find("No HTTP requests can be made") != std::string::npos;
    EXPECT_EQ(logged, 1);
}
