// The token endpoint: password and refresh-token grants, client credentials, expiry.
#include <algorithm>

#include <ostream>

#include "ServerFixture.h"
#include "engine/core/Log.h"

namespace {

using DevBackend::kAccountListPath;
using DevBackend::kTokenPath;
using DevBackendTest::Answer;
using DevBackendTest::kAnnaPassword;
using DevBackendTest::kClientSecret;

// 64 hexadecimal digits, the written form of 32 bytes. The cast is needed because isxdigit is
// undefined for negative char values.
bool IsHexToken(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

// An OAuth error body with exactly the member names the game reads.
void ExpectOauthError(const Answer& answer, int status, const std::string& error) {
    // The ASSERT lines leave only this helper, so the calling test goes on with its next statement
    // after a failure.
    EXPECT_EQ(answer.status, status) << answer.raw;
    ASSERT_TRUE(answer.body.is_object()) << answer.raw;
    EXPECT_EQ(answer.body.value("Error", ""), error) << answer.raw;
    ASSERT_TRUE(answer.body.contains("Description")) << answer.raw;
    EXPECT_TRUE(answer.body["Description"].is_string());
    // Member names are case-sensitive, so the lower-case spelling must not appear beside the
    // capitalised one.
    EXPECT_FALSE(answer.body.contains("error"));
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class TokenEndpoint : public DevBackendTest::ServerTest {};

// The two tokens must differ from each other as well as from those of a later sign-in. The clock
// stands still in between, so the difference cannot come from the time.
TEST_F(TokenEndpoint, PasswordGrantIssuesABearerTokenPair) {
    const Answer answer = PasswordGrant("anna", kAnnaPassword);
    ASSERT_EQ(answer.status, 200) << answer.raw;
    EXPECT_TRUE(IsHexToken(answer.body.value("access_token", ""))) << answer.raw;
    EXPECT_TRUE(IsHexToken(answer.body.value("refresh_token", ""))) << answer.raw;
    EXPECT_NE(answer.body["access_token"], answer.body["refresh_token"]);
    // The access lifetime in seconds, as configured in the fixture.
    EXPECT_EQ(answer.body.value("expires_in", 0), 1);
    EXPECT_EQ(answer.body.value("token_type", ""), "bearer");
    EXPECT_EQ(answer.headers.find("Cache-Control")->second, "no-store");

    // A second sign-in gets fresh tokens.
    EXPECT_NE(PasswordGrant("anna", kAnnaPassword).body["access_token"],
              answer.body["access_token"]);
}

// The end of the lifetime is exclusive: the token works at second 0 after it was issued and is
// refused at exactly second 1.
TEST_F(TokenEndpoint, AccessTokenWorksUntilItsLifetimeIsOver) {
    const std::string token = SignIn("anna", kAnnaPassword);
    EXPECT_EQ(Get(kAccountListPath, token).status, 200);
    clock_.Advance(1);  // lifetime 1 s: now it is over
    const Answer expired = Get(kAccountListPath, token);
    EXPECT_EQ(expired.status, 401);
    // Outside the token endpoint errors have another shape, with Code and Tag instead of Error and
    // Description. The header repeats the reason.
    EXPECT_EQ(expired.body.value("Code", 0), 401) << expired.raw;
    EXPECT_EQ(expired.body.value("Tag", ""), "invalid_token");
    EXPECT_EQ(expired.headers.find("WWW-Authenticate")->second, "Bearer error=\"invalid_token\"");
}

// One row of the table below: what is sent, and the status and error code expected back. The name
// also becomes part of the test's name.
struct RejectedSignIn {
    std::string name;
    std::string username;
    std::string password;
    std::string secret;
    int status;
    std::string error;
};

// gtest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// type. Failure messages then show the row's name instead of its bytes.
void PrintTo(const RejectedSignIn& c, std::ostream* os) {
    *os << c.name;
}

// Combines the running server with the table, so each row gets a fresh server and store.
class TokenEndpointRejects : public TokenEndpoint,
                             public ::testing::WithParamInterface<RejectedSignIn> {};

TEST_P(TokenEndpointRejects, AnswersAnOauthError) {
    const RejectedSignIn& c = GetParam();
    ExpectOauthError(PasswordGrant(c.username, c.password, c.secret), c.status, c.error);
}

// The rows separate three outcomes: a wrong user or password is 400 invalid_grant, a wrong client
// secret is 401 invalid_client even with the right password, and an empty password is 400
// invalid_request. Several values are near misses, differing in the case of one letter, in the
// last digit or by a missing last character, so a loose comparison would be noticed. The last
// argument turns each name into a test name, so names must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenEndpointRejects,
    ::testing::Values(
        RejectedSignIn{"WrongPassword", "anna", "Correct horse", kClientSecret, 400,
                       "invalid_grant"},
        RejectedSignIn{"OtherUsersPassword", "anna", DevBackendTest::kBenPassword, kClientSecret,
                       400, "invalid_grant"},
        RejectedSignIn{"UnknownUser", "nobody", kAnnaPassword, kClientSecret, 400, "invalid_grant"},
        RejectedSignIn{"UserNameCaseMatters", "Anna", kAnnaPassword, kClientSecret, 400,
                       "invalid_grant"},
        RejectedSignIn{"WrongClientSecret", "anna", kAnnaPassword, "dev-secret-43", 401,
                       "invalid_client"},
        RejectedSignIn{"SecretPrefix", "anna", kAnnaPassword, "dev-secret-4", 401,
                       "invalid_client"},
        RejectedSignIn{"EmptyClientSecret", "anna", kAnnaPassword, "", 401, "invalid_client"},
        RejectedSignIn{"EmptyPassword", "anna", "", kClientSecret, 400, "invalid_request"}),
    [](const auto& info) { return info.param.name; });

// The user and password are right in both requests, so only the client credentials can cause the
// refusal.
TEST_F(TokenEndpoint, WrongClientIdIsRejected) {
    ExpectOauthError(PostForm(kTokenPath, {{"grant_type", "password"},
                                           {"username", "anna"},
                                           {"password", kAnnaPassword},
                                           {"client_id", "another-game"},
                                           {"client_secret", kClientSecret}}),
                     401, "invalid_client");
    // Leaving the client fields out gets the same answer as sending a wrong id.
    ExpectOauthError(
        PostForm(kTokenPath,
                 {{"grant_type", "password"}, {"username", "anna"}, {"password", kAnnaPassword}}),
        401, "invalid_client");
}

// Follows one chain: the first refresh token buys a second pair, is then refused, and the second
// refresh token can in turn be used once.
TEST_F(TokenEndpoint, RefreshRotatesThePairAndSpendsTheOldRefreshToken) {
    const Answer first = PasswordGrant("anna", kAnnaPassword);
    const std::string refresh = first.body.value("refresh_token", "");
    // 5 seconds lie past the access lifetime of 1 and well inside the refresh lifetime of 100.
    clock_.Advance(5);  // the access token is long expired, the refresh token still lives

    const Answer second = RefreshGrant(refresh);
    ASSERT_EQ(second.status, 200) << second.raw;
    const std::string newAccess = second.body.value("access_token", "");
    const std::string newRefresh = second.body.value("refresh_token", "");
    EXPECT_TRUE(IsHexToken(newAccess));
    EXPECT_NE(newRefresh, refresh);
    // The new access token counts its second from the refresh, not from the first sign-in, so it
    // is valid at second 5.
    EXPECT_EQ(Get(kAccountListPath, newAccess).status, 200);
    // The first access token had already run out by the clock.
    EXPECT_EQ(Get(kAccountListPath, first.body.value("access_token", "")).status, 401);

    // Trying the spent token again is refused but does not cancel the newer pair, as the next line
    // shows.
    ExpectOauthError(RefreshGrant(refresh), 400, "invalid_grant");  // spent
    EXPECT_EQ(RefreshGrant(newRefresh).status, 200);                // the new one works once
    ExpectOauthError(RefreshGrant(newRefresh), 400, "invalid_grant");
}

TEST_F(TokenEndpoint, ExpiredOrForeignRefreshTokensAreRejected) {
    const std::string refresh =
        PasswordGrant("anna", kAnnaPassword).body.value("refresh_token", "");
    // The right length and alphabet but never issued, so it is refused for being unknown and not
    // for its form.
    ExpectOauthError(RefreshGrant(std::string(64, 'a')), 400, "invalid_grant");
    // An access token is no refresh token.
    ExpectOauthError(RefreshGrant(SignIn("anna", kAnnaPassword)), 400, "invalid_grant");
    // Exactly the refresh lifetime, so the last second is exclusive here too. The token was never
    // used before, which leaves its age as the only reason to refuse it.
    clock_.Advance(100);
    ExpectOauthError(RefreshGrant(refresh), 400, "invalid_grant");
}

// Uses the user with a single account. The other user's token would list two, so both the size and
// the identifier would show a mix-up.
TEST_F(TokenEndpoint, ARefreshedTokenBelongsToTheSameUser) {
    const std::string benRefresh =
        PasswordGrant("ben", DevBackendTest::kBenPassword).body.value("refresh_token", "");
    const std::string access = RefreshGrant(benRefresh).body.value("access_token", "");
    const Answer list = Get(kAccountListPath, access);
    ASSERT_EQ(list.status, 200);
    ASSERT_EQ(list.body.size(), 1u);
    EXPECT_EQ(list.body[0].value("identifier", ""), "BEN-1");
}

TEST_F(TokenEndpoint, NoSecretReachesTheLog) {
    // Must exist before the first request, so that the lines of all four requests are captured.
    Engine::LogCapture capture;
    const Answer signIn = PasswordGrant("anna", kAnnaPassword);
    const std::string access = signIn.body.value("access_token", "");
    const std::string refresh = signIn.body.value("refresh_token", "");
    Get(kAccountListPath, access);
    RefreshGrant(refresh);
    // A rejected sign-in counts too: the secret it sent must not appear in the log either.
    PasswordGrant("anna", "wrong", "wrong-secret");
    StopServer();  // the server's threads have written all their lines
    // At least one line for each of the four requests. Without this, an empty log would pass the
    // search below.
    EXPECT_GE(capture.Lines().size(), 4u);
    for (const auto& line : capture.Lines()) {
        for (const std::string& secret : {std::string(kAnnaPassword), std::string(kClientSecret),
                                          access, refresh, std::string("wrong-secret")}) {
            // Searches for each value as plain text anywhere in the line, so one embedded in a
            // longer message is found as well.
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
    // The request is still logged with method, path and status, so the log stays useful without
    // the secrets.
    EXPECT_TRUE(capture.Has(Engine::LogLevel::Info, "POST /oauth/v2/token 200"));
}

}  // namespace
