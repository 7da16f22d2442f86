/*
 * Starts a server on its own thread for each test and talks to it over real HTTP connections. The
 * constructor fills the store, binds the port and only then starts the thread, so requests can be
 * sent as soon as a test body begins. The request helpers build on each other: the grants go
 * through the form helper, that one through the raw post, and each reply ends up as a plain value
 * holding status, text, parsed JSON and headers. Time passes for tokens only when a test advances
 * the shared clock.
 */
#pragma once
// A development server on a free loopback port with an in-memory database and a clock the
// test moves by hand, plus small helpers to talk to it.
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "BackendStore.h"
#include "DevServer.h"
#include "engine/core/Json.h"
#include "engine/http/HttpRequest.h"

namespace DevBackendTest {

// The test thread advances the time while the server's threads may read it, hence the atomic.
class ManualClock final : public DevBackend::Clock {
public:
    std::int64_t NowSeconds() const override { return now_; }
    void Advance(std::int64_t seconds) { now_ += seconds; }

private:
    std::atomic<std::int64_t> now_{1'800'000'000};
};

// A status of 0 means that no HTTP answer arrived at all.
struct Answer {
    int status = 0;
    std::string raw;
    Engine::Json::Value body;  // null when the body is not JSON
    httplib::Headers headers;
};

inline constexpr const char* kClientId = "eurobudget-game";
inline constexpr const char* kClientSecret = "dev-secret-42";
inline constexpr const char* kAnnaPassword = "correct horse";
// Has an apostrophe, a space and a two-byte UTF-8 letter, so signing in with it also exercises the
// form encoding.
inline constexpr const char* kBenPassword = "b3n's p\xC3\xA4ss";

class ServerTest : public ::testing::Test {
protected:
    ServerTest() {
        store_ = std::make_unique<DevBackend::BackendStore>(":memory:",
                                                            DevBackend::PasswordCost::Minimal);
        store_->AddUser("anna", kAnnaPassword);
        store_->AddUser("ben", kBenPassword);
        // One user has two accounts and the other has one, so a list shows by its size and
        // identifiers whose token was used.
        store_->AddAccount("anna", "ANNA-1", "Anna", "Berg");
        store_->AddAccount("anna", "ANNA-2", "Anni", "Berg");
        store_->AddAccount("ben", "BEN-1", "Ben", "Olsen");
        DevBackend::DevServerConfig config;
        config.clientId = kClientId;
        config.clientSecret = kClientSecret;
        // Access tokens live 1 second and refresh tokens 100. Advancing by 5 therefore ends the
        // first kind and leaves the second valid.
        config.lifetimes = {1, 100};  // as with --token-lifetime 1
        config.payloadLimit = 64 * 1024;
        config.requestSeconds = 2;  // slow-client tests wait this long at most
        server_ = std::make_unique<DevBackend::DevServer>(*store_, config, clock_);
        // Port 0 lets the system choose a free port. Binding happens before the thread starts, so
        // port_ is set before anything uses it.
        port_ = server_->Bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_->Run(); });
    }

    // Destroying a thread that is still joinable would terminate the whole test program, so it is
    // joined here first.
    ~ServerTest() override { StopServer(); }

    // May be called more than once: after the join the thread is no longer joinable, and the
    // destructor's call does nothing. Once it returns, the serving thread has finished.
    void StopServer() {
        if (thread_.joinable()) {
            server_->Stop();
            thread_.join();
        }
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // A transport error is recorded as a test failure without ending the test, and the caller gets
    // an answer with status 0 and a null body.
    static Answer Read(const httplib::Result& result) {
        Answer answer;
        if (!result) {
            ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
            return answer;
        }
        answer.status = result->status;
        answer.raw = result->body;
        answer.headers = result->headers;
        // A body that is not JSON is no failure here; tests that need the text can look at raw.
        try {
            answer.body = Engine::Json::Parse(result->body);
        } catch (const std::exception&) {
            answer.body = nullptr;
        }
        return answer;
    }

    // Each call opens a client of its own, so no connection state carries over between requests.
    // An empty bearer sends no Authorization header, which is different from sending an empty
    // token.
    Answer PostRaw(const std::string& path, const std::string& body, const std::string& contentType,
                   const std::string& bearer = "") {
        httplib::Client client("127.0.0.1", port_);
        httplib::Headers headers;
        if (!bearer.empty()) {
            headers.emplace("Authorization", "Bearer " + bearer);
        }
        return Read(client.Post(path.c_str(), headers, body, contentType.c_str()));
    }

    // Takes the fields as an ordered list and encodes them, so values with spaces or special
    // characters can be passed as they are.
    Answer PostForm(const std::string& path, const Engine::HttpFields& fields,
                    const std::string& bearer = "") {
        return PostRaw(path, Engine::FormUrlEncode(fields), "application/x-www-form-urlencoded",
                       bearer);
    }

    Answer Get(const std::string& path, const std::string& bearer = "") {
        httplib::Client client("127.0.0.1", port_);
        httplib::Headers headers;
        if (!bearer.empty()) {
            headers.emplace("Authorization", "Bearer " + bearer);
        }
        return Read(client.Get(path.c_str(), headers));
    }

    // The password grant with the fields in the order the game sends them.
    Answer PasswordGrant(const std::string& username, const std::string& password,
                         const std::string& secret = kClientSecret) {
        return PostForm(DevBackend::kTokenPath, {{"grant_type", "password"},
                                                 {"username", username},
                                                 {"password", password},
                                                 {"client_id", kClientId},
                                                 {"client_secret", secret}});
    }

    // Sends the client credentials along with the token, as the password grant does. The token is
    // passed on unchecked, so tests can hand in spent or made-up ones.
    Answer RefreshGrant(const std::string& refreshToken) {
        return PostForm(DevBackend::kTokenPath, {{"grant_type", "refresh_token"},
                                                 {"refresh_token", refreshToken},
                                                 {"client_id", kClientId},
                                                 {"client_secret", kClientSecret}});
    }

    // Signs in and returns the access token; fails the test when that does not work.
    std::string SignIn(const std::string& username, const std::string& password) {
        // EXPECT does not stop the test, so after a failed sign-in the caller goes on with an
        // empty token, and the helpers then send no Authorization header.
        const Answer answer = PasswordGrant(username, password);
        EXPECT_EQ(answer.status, 200) << answer.raw;
        return answer.body.is_object() ? answer.body.value("access_token", "") : "";
    }

    // Members are destroyed in reverse order. The server is given the store and the clock, so both
    // stand before it and outlive it.
    ManualClock clock_;
    std::unique_ptr<DevBackend::BackendStore> store_;
    std::unique_ptr<DevBackend::DevServer> server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace DevBackendTest
