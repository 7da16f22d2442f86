// The client against a server that answers as RFC 6749 writes it: lower-case "error" and
// "error_description", and error bodies that echo the request with JSON's other escapes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "rest/RecordingServer.h"
#include "rest/RestClientFixture.h"
#include "rest/RestManager.h"

namespace {
using Corvex::Rest::RestManager;
using RestTest::RecordedRequest;
using RestTest::RecordingServer;
using RestTest::Replies;
using RestTest::ScriptedReply;

// Every character outside plain letters and digits written as \uXXXX, and "/" as "\/": a
// valid JSON text that none of the redacted forms of a secret matches.
std::string EscapedEcho(const std::string& text) {
    std::string out;
    // Each byte is taken as unsigned char, so the UTF-8 bytes above 127 stay positive:
    // std::isalnum requires that, and %04x then prints 0xC3 as 00c3 instead of a sign-extended
    // ffffffc3. Multi-byte characters are therefore escaped byte by byte, not as one code point.
    for (unsigned char c : text) {
        if (std::isalnum(c) != 0) {
            out += static_cast<char>(c);
        } else if (c == '/') {
            out += "\\/";
        } else {
            // Six characters of escape plus the terminating zero need seven bytes, so eight are
            // enough for every byte value.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        }
    }
    return out;
}

class StandardOauthServerTest : public RestTest::RestClientTest {
protected:
    // server_ is already constructed when the constructor body runs, so its address is known
    // before a test makes its first call.
    StandardOauthServerTest() { UseHost(server_.BaseUrl()); }
    RecordingServer server_;
};

// Follows a 400 from the token endpoint into the error object: the status becomes Code, the
// lower-case fields fill Error and Description, and the description also serves as
// Response->Message.
TEST_F(StandardOauthServerTest, ARefusedPasswordKeepsTheServersStatusCodeAndDescription) {
    server_.SetScript([](const RecordedRequest&) {
        return ScriptedReply{
            400, R"({"error":"invalid_grant","error_description":"Wrong user name or password"})"};
    });
    Replies replies;
    RestManager::GetAccessToken("anna", "wrong", replies.Done(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    // A refresh or a repeated request would go out in later frames, so the request count at the
    // end only means something after these have run.
    PumpIdleFrames();
    ASSERT_EQ(replies.errors.size(), 1u);
    const auto& error = replies.errors[0];
    EXPECT_EQ(error.Code, 400);
    EXPECT_EQ(error.Error, "invalid_grant");
    EXPECT_EQ(error.Description, "Wrong user name or password");
    ASSERT_TRUE(error.Response);
    EXPECT_EQ(error.Response->Message, "Wrong user name or password");
    EXPECT_EQ(server_.RequestCount(), 1u);  // nothing to refresh, nothing repeated
}

TEST_F(StandardOauthServerTest, AnUnknownClientIsAnsweredWith401AndItsBody) {
    const std::string body = R"({"error":"invalid_client"})";
    server_.SetScript([&](const RecordedRequest&) { return ScriptedReply{401, body}; });
    Replies replies;
    RestManager::GetAccessToken("anna", "pw", replies.Done(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    ASSERT_EQ(replies.errors.size(), 1u);
    EXPECT_EQ(replies.errors[0].Code, 401);
    // Raw has to equal the body exactly as sent, beside the parsed Error.
    EXPECT_EQ(replies.errors[0].Raw, body);
    EXPECT_EQ(replies.errors[0].Error, "invalid_client");
}

TEST_F(StandardOauthServerTest, TokenBodiesAreNeverLoggedHoweverTheServerEscapesThem) {
    const std::string password = "p\xC3\xBC/ss \"w\"";
    server_.SetScript([&](const RecordedRequest& r) {
        // Echoes the whole form body and then the password field by itself, so the secrets come
        // back in a spelling that a search for their plain or form-encoded text would miss.
        return ScriptedReply{400, R"({"error":"invalid_request","echo":")" +
                                      EscapedEcho(r.body) + R"(","also":")" +
                                      EscapedEcho(r.Field("password")) + R"("})"};
    });
    Engine::LogCapture log;
    Replies replies;
    RestManager::GetAccessToken("anna", password, replies.Done(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    ASSERT_EQ(replies.errors.size(), 1u);
    EXPECT_EQ(replies.errors[0].Error, "invalid_request");
    // The checks in the loop would also pass on an empty log; this flag proves that the failure
    // was logged, just without its body.
    bool sawStatus = false;
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("echo"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(EscapedEcho(password)), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(EscapedEcho(RestTest::kClientSecret)), std::string::npos)
            << line.text;
        EXPECT_EQ(line.text.find("p\xC3\xBC"), std::string::npos) << line.text;
        sawStatus = sawStatus || line.text.find("status 400, error invalid_request") !=
                                     std::string::npos;
    }
    EXPECT_TRUE(sawStatus) << "the status and error code are still logged";
}

// The counterpart to the token case: an error body from another endpoint is logged, with the
// bearer token replaced in it.
TEST_F(StandardOauthServerTest, OtherCallsStillLogTheirErrorBodiesRedacted) {
    server_.SetScript([](const RecordedRequest& r) {
        // The token path has to succeed so that SignIn gets tok-1; every other path answers 404
        // and repeats the Authorization header in its message.
        if (r.path.ends_with("oauth/v2/token"))
            return ScriptedReply{200, R"({"access_token":"tok-1","refresh_token":""})"};
        return ScriptedReply{404, R"({"Code":404,"Message":"no such account )" +
                                      r.Header("Authorization") + R"("})"};
    });
    SignIn("anna", "pw");
    Engine::LogCapture log;
    Replies replies;
    RestManager::GetAccount("X", replies.Account(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    EXPECT_TRUE(log.HasContaining(Engine::LogLevel::Info, "no such account Bearer [redacted]"));
}

}  // namespace
