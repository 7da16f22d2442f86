// Game accounts, saves and the action log, each scoped to the signed-in user.
#include <ostream>

#include "ServerFixture.h"

namespace {

using DevBackend::kAccountGetPath;
using DevBackend::kAccountListPath;
using DevBackend::kActionLogPath;
using DevBackend::kSavePath;
using DevBackendTest::Answer;

// Checks the error shape shared by the API endpoints: the HTTP status repeated in Code, the
// expected Tag and a Message that is not empty. The raw answer is printed on most failures, since
// the parsed body may say little.
void ExpectApiError(const Answer& answer, int status, const std::string& tag) {
    EXPECT_EQ(answer.status, status) << answer.raw;
    // The lookups below need an object. A failed ASSERT leaves only this helper, so the calling
    // test carries on with its next check.
    ASSERT_TRUE(answer.body.is_object()) << answer.raw;
    EXPECT_EQ(answer.body.value("Code", 0), status) << answer.raw;
    EXPECT_EQ(answer.body.value("Tag", ""), tag) << answer.raw;
    ASSERT_TRUE(answer.body.contains("Message")) << answer.raw;
    EXPECT_FALSE(answer.body.value("Message", "").empty());
    // No OAuth member: the game would take the answer for a token error.
    EXPECT_FALSE(answer.body.contains("Error"));
}

// The backslashes are part of the text, because this is a raw string. The nested breakdown is JSON
// inside a JSON string, which makes the sample sensitive to any unescaping or rewriting on the
// way.
const char* kSave =
    R"({"Month":null,"CurrentDay":3,"MonthEconomics":{"AmountSpent":1250,"OptionalSpending":0},)"
    R"("SerializableMoneyBreakdown":"{\n  \"a\": 1\n}","Achievements":["First"],"Stats":null})";

// A complete analytics payload; the malformed cases further down change the type of one member or
// leave one out.
const char* kAnalytics =
    R"({"UserID":"ANNA-1","GameID":6,"GameName":"PAY_RENT","Score":3,"ScoreName":"Perfect",)"
    R"("AmountPaid":12.5,"GameMonth":3})";

class ApiEndpoints : public DevBackendTest::ServerTest {
protected:
    // Each test starts with Anna signed in, so token_ is her access token unless a test signs in
    // someone else.
    void SetUp() override { token_ = SignIn("anna", DevBackendTest::kAnnaPassword); }
    std::string token_;
};

TEST_F(ApiEndpoints, TheAccountListHoldsOnlyTheSignedInUsersAccounts) {
    const Answer anna = Get(kAccountListPath, token_);
    ASSERT_EQ(anna.status, 200) << anna.raw;
    // Comparing the raw text also fixes the order of the members and shows that the list carries
    // no save.
    EXPECT_EQ(anna.raw, R"([{"id":1,"firstName":"Anna","lastName":"Berg","identifier":"ANNA-1"},)"
                        R"({"id":2,"firstName":"Anni","lastName":"Berg","identifier":"ANNA-2"}])");

    const Answer ben = Get(kAccountListPath, SignIn("ben", DevBackendTest::kBenPassword));
    ASSERT_EQ(ben.status, 200);
    // Must hold before the first element is read below.
    ASSERT_EQ(ben.body.size(), 1u);
    EXPECT_EQ(ben.body[0].value("identifier", ""), "BEN-1");

    // A user without accounts gets an empty array with no error.
    store_->AddUser("cleo", "pw");
    const Answer cleo = Get(kAccountListPath, SignIn("cleo", "pw"));
    EXPECT_EQ(cleo.raw, "[]");
}

// The save member is present as an empty string rather than null or left out, so a client can read
// it the same way in both cases.
TEST_F(ApiEndpoints, AnAccountWithoutASaveHasAnEmptySave) {
    const Answer answer = PostForm(kAccountGetPath, {{"GameAccountIdentifier", "ANNA-2"}}, token_);
    ASSERT_EQ(answer.status, 200) << answer.raw;
    EXPECT_EQ(answer.raw,
              R"({"id":2,"firstName":"Anni","lastName":"Berg","identifier":"ANNA-2","save":""})");
}

// Two uploads go to the same account and only the second may come back. At the end, the other
// account's save is read with "?" as the fallback, so a missing member would fail as well as a
// wrong one.
TEST_F(ApiEndpoints, AnUploadedSaveComesBackWithTheAccountAndTheLatestWins) {
    ASSERT_EQ(
        PostForm(kSavePath, {{"GameAccountIdentifier", "ANNA-1"}, {"Save", "{\"CurrentDay\":1}"}},
                 token_)
            .status,
        200);
    const Answer saved =
        PostForm(kSavePath, {{"GameAccountIdentifier", "ANNA-1"}, {"Save", kSave}}, token_);
    ASSERT_EQ(saved.status, 200) << saved.raw;

    const Answer account = PostForm(kAccountGetPath, {{"GameAccountIdentifier", "ANNA-1"}}, token_);
    ASSERT_EQ(account.status, 200) << account.raw;
    EXPECT_EQ(account.body.value("save", ""), kSave);  // byte for byte, escapes included
    EXPECT_EQ(account.body.value("identifier", ""), "ANNA-1");
    // The other account of the same user is untouched.
    EXPECT_EQ(PostForm(kAccountGetPath, {{"GameAccountIdentifier", "ANNA-2"}}, token_)
                  .body.value("save", "?"),
              "");
}

// Someone else's account gets the same 404 and tag as an identifier that does not exist, so the
// answer does not reveal which identifiers are taken.
TEST_F(ApiEndpoints, AnotherUsersAccountIsNotFoundForEveryOperation) {
    const std::string ben = SignIn("ben", DevBackendTest::kBenPassword);
    ExpectApiError(PostForm(kAccountGetPath, {{"GameAccountIdentifier", "ANNA-1"}}, ben), 404,
                   "account_not_found");
    ExpectApiError(PostForm(kSavePath, {{"GameAccountIdentifier", "ANNA-1"}, {"Save", kSave}}, ben),
                   404, "account_not_found");
    // The payload and action name are valid here, which leaves ownership as the only reason to
    // refuse.
    ExpectApiError(PostForm(kActionLogPath,
                            {{"GameAccountIdentifier", "ANNA-1"},
                             {"payload", kAnalytics},
                             {"actionName", "Analytics"}},
                            ben),
                   404, "account_not_found");
    ExpectApiError(PostForm(kAccountGetPath, {{"GameAccountIdentifier", "NOPE"}}, ben), 404,
                   "account_not_found");
    // Nothing was written to Anna's account.
    EXPECT_EQ(store_->SaveOf(1), "");
    // An error answer alone would not show that the refused call had no effect, so the store
    // itself is checked.
    EXPECT_TRUE(store_->Actions().empty());
}

// Entries are kept in the order they arrive, each with the user and account it was sent for, and
// the payload is stored as the exact text received.
TEST_F(ApiEndpoints, TheActionLogKeepsPayloadAndActionName) {
    const Answer answer = PostForm(
        kActionLogPath,
        {{"GameAccountIdentifier", "ANNA-1"}, {"payload", kAnalytics}, {"actionName", "Analytics"}},
        token_);
    ASSERT_EQ(answer.status, 200) << answer.raw;
    // An array is accepted under the name Custom. Only Analytics payloads are held to a fixed set
    // of members, as the malformed cases show.
    ASSERT_EQ(
        PostForm(
            kActionLogPath,
            {{"GameAccountIdentifier", "ANNA-2"}, {"payload", "[1,2]"}, {"actionName", "Custom"}},
            token_)
            .status,
        200);
    const auto actions = store_->Actions();
    // Stops the test before the entries are indexed if one is missing.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].identifier, "ANNA-1");
    EXPECT_EQ(actions[0].username, "anna");
    EXPECT_EQ(actions[0].actionName, "Analytics");
    EXPECT_EQ(actions[0].payload, kAnalytics);
    // The time comes from the fixture's clock, so it can be compared exactly.
    EXPECT_EQ(actions[0].createdAt, clock_.NowSeconds());
    EXPECT_EQ(actions[1].actionName, "Custom");
    // Asking by user name filters the log: both entries are Anna's, so Ben has none.
    EXPECT_EQ(store_->Actions("ben").size(), 0u);
}

// Covers a call with no token, one with an unknown token and one with a token of the wrong kind.
// The API answers all of them alike.
TEST_F(ApiEndpoints, EveryApiCallNeedsALiveBearerToken) {
    ExpectApiError(Get(kAccountListPath), 401, "invalid_token");
    ExpectApiError(Get(kAccountListPath, "not-a-token"), 401, "invalid_token");
    ExpectApiError(PostForm(kAccountGetPath, {{"GameAccountIdentifier", "ANNA-1"}}), 401,
                   "invalid_token");
    ExpectApiError(PostForm(kSavePath, {{"GameAccountIdentifier", "ANNA-1"}, {"Save", kSave}}, "x"),
                   401, "invalid_token");
    // The refresh token does not open the API.
    const std::string refresh =
        PasswordGrant("anna", DevBackendTest::kAnnaPassword).body.value("refresh_token", "");
    // This refresh token has just been granted, so it is refused for its kind and not for its age.
    ExpectApiError(Get(kAccountListPath, refresh), 401, "invalid_token");
}

// Malformed requests: each gets a 4xx with an error body of the endpoint's shape.
struct Malformed {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    std::string name;
    std::string path;
    std::string contentType;
    // Sent exactly as written, which lets a case carry broken escapes or a repeated field that a
    // form encoder would not produce.
    std::string body;
    int status;
    std::string tagOrError;  // Tag for the API, Error for the token endpoint
};

// GoogleTest finds this overload through the namespace of Malformed and prints the short name
// instead of a dump of the object's bytes.
void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.name;
}

// Deriving from ApiEndpoints signs Anna in before each case, so the API cases get past the token
// check and fail for the fault they describe.
class MalformedRequests : public ApiEndpoints, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedRequests, GetA4xxWithAnErrorBody) {
    const Malformed& c = GetParam();
    const Answer answer = PostRaw(c.path, c.body, c.contentType, token_);
    // The two groups of endpoints report errors differently: the token endpoint uses Error and
    // Description, the rest use Code, Tag and Message.
    if (c.path == DevBackend::kTokenPath) {
        EXPECT_EQ(answer.status, c.status) << answer.raw;
        EXPECT_EQ(answer.body.value("Error", ""), c.tagOrError) << answer.raw;
        EXPECT_TRUE(answer.body.contains("Description")) << answer.raw;
    } else {
        ExpectApiError(answer, c.status, c.tagOrError);
    }
    // Nothing was stored, and the server still serves.
    EXPECT_TRUE(store_->Actions().empty());
    // Account 1 is ANNA-1, the one the save cases name, so a rejected upload that was stored
    // anyway would show here.
    EXPECT_EQ(store_->SaveOf(1), "");
    // The same token must still work after the bad request.
    EXPECT_EQ(Get(kAccountListPath, token_).status, 200);
}

const std::string kForm = "application/x-www-form-urlencoded";
// Shared by the token cases so that each differs only in the part it gets wrong, not in its client
// fields.
const std::string kTokenFields = "client_id=eurobudget-game&client_secret=dev-secret-42";

// Escapes the quotes, braces and equals signs of JSON and other values so that they arrive as one
// field. Cases about broken encoding write their body by hand instead.
std::string Encoded(const Engine::HttpFields& fields) {
    return Engine::FormUrlEncode(fields);
}

// The expected tag shows how far a request got. A save of "{broken" does not parse and gives
// invalid_json, while "[1]" parses but is no object and gives invalid_save. Analytics fails with
// invalid_payload when GameID is the string "6" or GameMonth is absent. A field given twice is
// refused rather than one value being picked. A wrong content type is 415 for the API but 400 at
// the token endpoint, and an oversized body is 413 at both.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRequests,
    ::testing::Values(
        Malformed{"TokenNotAForm", DevBackend::kTokenPath, "application/json", "{}", 400,
                  "invalid_request"},
        Malformed{"TokenBadEscape", DevBackend::kTokenPath, kForm,
                  "grant_type=pass%zzword&" + kTokenFields, 400, "invalid_request"},
        Malformed{"TokenCutEscape", DevBackend::kTokenPath, kForm, kTokenFields + "&grant_type=%4",
                  400, "invalid_request"},
        Malformed{"TokenFieldTwice", DevBackend::kTokenPath, kForm,
                  "grant_type=password&grant_type=refresh_token&" + kTokenFields, 400,
                  "invalid_request"},
        Malformed{"TokenNoGrant", DevBackend::kTokenPath, kForm, kTokenFields, 400,
                  "invalid_request"},
        Malformed{"TokenUnknownGrant", DevBackend::kTokenPath, kForm,
                  "grant_type=client_credentials&" + kTokenFields, 400, "unsupported_grant_type"},
        Malformed{"TokenNoUsername", DevBackend::kTokenPath, kForm,
                  "grant_type=password&password=x&" + kTokenFields, 400, "invalid_request"},
        Malformed{"TokenNoRefreshToken", DevBackend::kTokenPath, kForm,
                  "grant_type=refresh_token&" + kTokenFields, 400, "invalid_request"},
        Malformed{"TokenTooLarge", DevBackend::kTokenPath, kForm,
                  kTokenFields + "&x=" + std::string(70000, 'a'), 413, "invalid_request"},
        Malformed{"GetNotAForm", kAccountGetPath, "application/json",
                  R"({"GameAccountIdentifier":"ANNA-1"})", 415, "unsupported_media_type"},
        Malformed{"GetNoIdentifier", kAccountGetPath, kForm, "", 400, "missing_field"},
        Malformed{"GetEmptyIdentifier", kAccountGetPath, kForm, "GameAccountIdentifier=", 400,
                  "missing_field"},
        Malformed{"GetIdentifierTwice", kAccountGetPath, kForm,
                  "GameAccountIdentifier=ANNA-1&GameAccountIdentifier=BEN-1", 400,
                  "malformed_form"},
        Malformed{"GetIdentifierCaseMatters", kAccountGetPath, kForm,
                  "gameaccountidentifier=ANNA-1", 400, "missing_field"},
        Malformed{"SaveMissing", kSavePath, kForm, "GameAccountIdentifier=ANNA-1", 400,
                  "missing_field"},
        Malformed{"SaveNotJson", kSavePath, kForm,
                  Encoded({{"GameAccountIdentifier", "ANNA-1"}, {"Save", "{broken"}}), 400,
                  "invalid_json"},
        Malformed{"SaveNotAnObject", kSavePath, kForm,
                  Encoded({{"GameAccountIdentifier", "ANNA-1"}, {"Save", "[1]"}}), 400,
                  "invalid_save"},
        Malformed{"SaveTooLarge", kSavePath, kForm,
                  Encoded({{"GameAccountIdentifier", "ANNA-1"},
                           {"Save", "{\"a\":\"" + std::string(70000, 'a') + "\"}"}}),
                  413, "payload_too_large"},
        Malformed{"LogNoActionName", kActionLogPath, kForm,
                  Encoded({{"GameAccountIdentifier", "ANNA-1"}, {"payload", kAnalytics}}), 400,
                  "missing_field"},
        Malformed{"LogNoPayload", kActionLogPath, kForm,
                  Encoded({{"GameAccountIdentifier", "ANNA-1"}, {"actionName", "Analytics"}}), 400,
                  "missing_field"},
        Malformed{"LogPayloadNotJson", kActionLogPath, kForm,
                  Encoded({{"GameAccountIdentifier", "ANNA-1"},
                           {"payload", "GameID=6"},
                           {"actionName", "Custom"}}),
                  400, "invalid_json"},
        Malformed{
            "LogAnalyticsWrongType", kActionLogPath, kForm,
            Encoded(
                {{"GameAccountIdentifier", "ANNA-1"},
                 {"payload",
                  R"({"UserID":"A","GameID":"6","GameName":"PAY_RENT","Score":3,"ScoreName":"Perfect","AmountPaid":12.5,"GameMonth":3})"},
                 {"actionName", "Analytics"}}),
            400, "invalid_payload"},
        Malformed{
            "LogAnalyticsMissingMember", kActionLogPath, kForm,
            Encoded(
                {{"GameAccountIdentifier", "ANNA-1"},
                 {"payload",
                  R"({"UserID":null,"GameID":6,"GameName":"PAY_RENT","Score":3,"ScoreName":"Perfect","AmountPaid":12.5})"},
                 {"actionName", "Analytics"}}),
            400, "invalid_payload"},
        Malformed{"LogAnalyticsNotAnObject", kActionLogPath, kForm,
                  Encoded({{"GameAccountIdentifier", "ANNA-1"},
                           {"payload", "12.5"},
                           {"actionName", "Analytics"}}),
                  400, "invalid_payload"},
        Malformed{"UnknownPath", "/api/v2/gameaccount/delete", kForm,
                  "GameAccountIdentifier=ANNA-1", 404, "not_found"}),
    [](const auto& info) { return info.param.name; });

// The counterpart of the cases above: a null UserID and zeros for GameID and GameMonth are valid
// values, not missing ones.
TEST_F(ApiEndpoints, AnalyticsWithANullUserIdAndALargeSaveWithinTheLimitAreAccepted) {
    const std::string payload =
        R"({"UserID":null,"GameID":0,"GameName":"COUNT_MINIGAME","Score":2,"ScoreName":"Overpaid","AmountPaid":5.0,"GameMonth":0})";
    EXPECT_EQ(PostForm(kActionLogPath,
                       {{"GameAccountIdentifier", "ANNA-1"},
                        {"payload", payload},
                        {"actionName", "Analytics"}},
                       token_)
                  .status,
              200);
    // The text is 40008 characters long, 40000 letters and 8 for the JSON around them, and must be
    // accepted. The case with 70000 letters is refused as too large, so the limit lies between the
    // two.
    const std::string big = "{\"a\":\"" + std::string(40000, 'b') + "\"}";
    EXPECT_EQ(
        PostForm(kSavePath, {{"GameAccountIdentifier", "ANNA-1"}, {"Save", big}}, token_).status,
        200);
    // Reading the store shows that the large save was kept whole and not cut short.
    EXPECT_EQ(store_->SaveOf(1), big);
}

}  // namespace
