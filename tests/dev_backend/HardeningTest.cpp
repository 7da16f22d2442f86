// The server against clients that are slow, broken or hostile: trickled requests, bodies cut
// off, framing that could be read two ways, text that is not UTF-8, forged log lines.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "RawClient.h"
#include "ServerFixture.h"
#include "engine/core/Log.h"

namespace {

using namespace DevBackendTest;
using namespace std::chrono_literals;
using DevBackend::kAccountListPath;
using DevBackend::kActionLogPath;
using DevBackend::kTokenPath;

class Hardening : public ServerTest {
protected:
    // A sign-in and an account list through an ordinary client that gives each answer one
    // second: both must come, whatever else is connected.
    void ExpectPromptAnswers() {
        httplib::Client client("127.0.0.1", port_);
        client.set_connection_timeout(1, 0);
        client.set_read_timeout(1, 0);
        client.set_write_timeout(1, 0);
        const auto signIn =
            client.Post(kTokenPath,
                        Engine::FormUrlEncode({{"grant_type", "password"},
                                               {"username", "anna"},
                                               {"password", kAnnaPassword},
                                               {"client_id", kClientId},
                                               {"client_secret", kClientSecret}}),
                        "application/x-www-form-urlencoded");
        ASSERT_TRUE(signIn) << httplib::to_string(signIn.error());
        ASSERT_EQ(signIn->status, 200) << signIn->body;
        const std::string token =
            Engine::Json::Parse(signIn->body).value("access_token", std::string());
        const auto list = client.Get(kAccountListPath, {{"Authorization", "Bearer " + token}});
        ASSERT_TRUE(list) << httplib::to_string(list.error());
        EXPECT_EQ(list->status, 200);
    }

    // One raw request; the whole answer, read until the server closes or two seconds pass.
    std::string RawExchange(const std::string& request, bool finish = true) {
        RawClient client(port_);
        EXPECT_TRUE(client.Connected());
        client.Send(request);
        if (finish) {
            client.FinishSending();
        }
        return client.ReadUntilClosed(2s);
    }

    std::string FormPost(const std::string& path, const std::string& body,
                         const std::string& extraHeaders = "") {
        return "POST " + path +
               " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token_ +
               "\r\nContent-Type: application/x-www-form-urlencoded\r\n" + extraHeaders + "\r\n" +
               body;
    }

    void SetUp() override { token_ = SignIn("anna", kAnnaPassword); }

    std::string token_;
};

// Slow clients: each sends a header line now and then, never finishing its request.
class Tricklers {
public:
    Tricklers(int port, int count, std::chrono::milliseconds every) {
        for (int i = 0; i < count; ++i) {
            clients_.push_back(std::make_unique<RawClient>(port, "127.0.0.2"));
            clients_.back()->Send("POST /oauth/v2/token HTTP/1.1\r\n");
        }
        thread_ = std::thread([this, every] {
            // Bounded: at most 15 s of trickling, whatever the server does.
            for (int round = 0; round < 15000 / every.count() && !stop_; ++round) {
                for (auto& client : clients_) {
                    client->Send("X-Slow: " + std::to_string(round) + "\r\n");
                }
                std::this_thread::sleep_for(every);
            }
        });
    }
    ~Tricklers() {
        stop_ = true;
        thread_.join();
    }

    // How many the server has closed, waiting up to `wait` for all of them.
    int ClosedWithin(std::chrono::milliseconds wait) {
        const auto until = std::chrono::steady_clock::now() + wait;
        int closed = 0;
        do {
            closed = 0;
            for (auto& client : clients_) {
                closed += client->ClosedByServer() ? 1 : 0;
            }
            if (closed == static_cast<int>(clients_.size())) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < until);
        return closed;
    }

private:
    std::vector<std::unique_ptr<RawClient>> clients_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(Hardening, OthersAreAnsweredWhileSlowClientsTrickleAndTheSlowOnesAreCutOff) {
    for (const int count : {20, 200}) {
        SCOPED_TRACE(count);
        Tricklers slow(port_, count, 300ms);
        ExpectPromptAnswers();
        ExpectPromptAnswers();
        // Each has had two seconds to send its request whole (the fixture's deadline); the
        // ones over the per-address cap were turned away at once.
        EXPECT_EQ(slow.ClosedWithin(6s), count);
        ExpectPromptAnswers();
    }
}

TEST_F(Hardening, ABodyCutOffBeforeItsAnnouncedLengthChangesNothing) {
    const std::string action = "GameAccountIdentifier=ANNA-1&actionName=Cut&payload=%7B%7D";
    const std::string save =
        "GameAccountIdentifier=ANNA-1&Save=" + Engine::FormUrlEncode({{"x", "{\"Month\":1}"}});
    for (const auto& [path, body] :
         {std::pair{std::string(kActionLogPath), action},
          std::pair{std::string(DevBackend::kSavePath), save.substr(0, save.size() - 3)}}) {
        const std::string reply =
            RawExchange(FormPost(path, body, "Content-Length: 1000\r\n"));
        // The connection ends without a success: nothing was handed on.
        EXPECT_NE(StatusOf(reply), 200) << reply;
    }
    StopServer();
    EXPECT_TRUE(store_->Actions().empty());
    EXPECT_EQ(store_->SaveOf(1), "");
}

struct BadFraming {
    const char* name;
    std::string headers;  // after the request line and Host
    std::string body;
    int status;
};

TEST_F(Hardening, FramingThatCouldBeReadTwoWaysIsRefused) {
    const std::string form = "GameAccountIdentifier=ANNA-1&actionName=Smuggled&payload=%7B%7D";
    const BadFraming cases[] = {
        {"two lengths that differ",
         "Content-Length: 5\r\nContent-Length: " + std::to_string(form.size()) + "\r\n", form, 400},
        {"a coding beside a length",
         "Transfer-Encoding: chunked\r\nContent-Length: " + std::to_string(form.size()) + "\r\n",
         form, 400},
        {"a coding other than chunked", "Transfer-Encoding: gzip, chunked\r\n", "0\r\n\r\n", 400},
        {"no length at all", "", form, 411},
        {"a length that is not a number", "Content-Length: 12abc\r\n", form, 400},
        {"a chunk size that is not hex", "Transfer-Encoding: chunked\r\n", "zz\r\n" + form, 400},
    };
    for (const BadFraming& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reply = RawExchange(FormPost(kActionLogPath, c.body, c.headers), false);
        EXPECT_EQ(StatusOf(reply), c.status) << reply;
    }
    StopServer();
    EXPECT_TRUE(store_->Actions().empty());
}

TEST_F(Hardening, TextThatIsNotUtf8IsRefusedInTheShapeOfItsEndpoint) {
    const Answer action = PostRaw(
        kActionLogPath, "GameAccountIdentifier=ANNA-1&actionName=%FF%FEbad&payload=%7B%7D",
        "application/x-www-form-urlencoded", token_);
    EXPECT_EQ(action.status, 400) << action.raw;
    EXPECT_EQ(action.body.value("Tag", ""), "malformed_form") << action.raw;
    // A name given twice that is not UTF-8 either, on the token path: OAuth's shape.
    const Answer token =
        PostRaw(kTokenPath, "%FF=1&%FF=2&client_id=eurobudget-game&client_secret=dev-secret-42",
                "application/x-www-form-urlencoded");
    EXPECT_EQ(token.status, 400) << token.raw;
    EXPECT_EQ(token.body.value("Error", ""), "invalid_request") << token.raw;
    EXPECT_TRUE(store_->Actions().empty());
}

TEST_F(Hardening, NothingAClientSendsCanForgeALogLine) {
    Engine::LogCapture capture;
    RawExchange("GET /api/v2/gameaccount/list%0a[error]%20forged HTTP/1.1\r\nHost: x\r\n\r\n");
    RawExchange("GET /x\x1b[31mred HTTP/1.1\r\nHost: x\r\n\r\n");
    RawExchange("GET\r\n\r\n");
    StopServer();
    ASSERT_FALSE(capture.Lines().empty());
    for (const auto& line : capture.Lines()) {
        for (const char c : line.text) {
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << line.text;
        }
        EXPECT_NE(line.text.rfind("[error]", 0), 0u) << line.text;
    }
    EXPECT_TRUE(capture.HasContaining(Engine::LogLevel::Info,
                                      "GET /api/v2/gameaccount/list%0a[error]%20forged 404"));
    // A request line without a path is told as what it is, not as an empty request.
    EXPECT_TRUE(capture.HasContaining(
        Engine::LogLevel::Info,
        "A connection from 127.0.0.1 ended without a request line that could be read"));
}

TEST_F(Hardening, SmallAnswersSayWhatIsWrong) {
    // The token path takes POST only.
    const Answer get = Get(kTokenPath);
    EXPECT_EQ(get.status, 405) << get.raw;
    EXPECT_EQ(get.body.value("Error", ""), "invalid_request") << get.raw;
    const auto allow = get.headers.find("Allow");
    ASSERT_NE(allow, get.headers.end());
    EXPECT_EQ(allow->second, "POST");
    // A refused oversized body closes the connection, saying so once.
    const std::string reply = RawExchange(
        FormPost(kActionLogPath, "", "Content-Length: 100000000\r\n"), false);
    EXPECT_EQ(StatusOf(reply), 413) << reply;
    size_t headers = 0;
    for (size_t at = reply.find("Connection:"); at != std::string::npos;
         at = reply.find("Connection:", at + 1)) {
        ++headers;
    }
    EXPECT_EQ(headers, 1u) << reply;
}

}  // namespace
