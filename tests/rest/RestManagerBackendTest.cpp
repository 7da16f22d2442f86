// The client against the real development backend, started as a process on a free port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "player/Save.h"
#include "rest/BackendFixture.h"

namespace {
using Corvex::Rest::RestManager;
using RestTest::Replies;

class RestManagerBackendTest : public RestTest::BackendTest {};

// Signs in for real and then lists, so the bearer token the backend issued must be the one the
// client sends. The account identifiers are copied out in answer order, which makes the comparison
// check the order as well as the set.
TEST_F(RestManagerBackendTest, SignInThenListTheUsersAccounts) {
    SignIn("anna", RestTest::kAnnaPassword);
    ASSERT_TRUE(RestManager::AccessToken());
    EXPECT_FALSE(RestManager::AccessToken()->empty());
    EXPECT_TRUE(RestManager::HasRefreshToken());

    Replies replies;
    RestManager::GetAccountList(replies.List(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    ASSERT_EQ(replies.completions, 1);
    std::vector<std::string> identifiers;
    for (const auto& account : replies.accounts) identifiers.push_back(account.identifier);
    EXPECT_EQ(identifiers, (std::vector<std::string>{"ANNA-1", "ANNA-2", "ANNA-3"}));
    EXPECT_EQ(replies.accounts[1].firstName, "Anni");
}

// No sign-in comes first, so the client holds no tokens when the password grant is refused.
TEST_F(RestManagerBackendTest, AWrongPasswordReachesOnErrorWithTheServersReason) {
    Replies replies;
    RestManager::GetAccessToken("anna", "not her password", replies.Done(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    ASSERT_EQ(replies.errors.size(), 1u);
    EXPECT_EQ(replies.errors[0].Code, 400);
    EXPECT_EQ(replies.errors[0].Error, "invalid_grant");
    // The refusal has the OAuth form, which the transport reports without a Response. RestManager
    // puts the description there as the Message when it has no refresh token to try, so a caller
    // can read the reason in one place.
    ASSERT_TRUE(replies.errors[0].Response);
    EXPECT_EQ(replies.errors[0].Response->Message, "Invalid username and password combination");
    EXPECT_FALSE(RestManager::AccessToken());
}

TEST_F(RestManagerBackendTest, AStaleAccessTokenIsRefreshedAndTheCallRepeated) {
    SignIn("ben", RestTest::kBenPassword);
    // Replaces the access token alone. The refresh token from SignIn stays, and that is what lets
    // the client recover from the rejection.
    RestManager::SetAccessToken("stale-token");
    Replies replies;
    RestManager::GetAccountList(replies.List(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    // Extra frames after the answer give a second callback or a further repeat the chance to show
    // up before the counts are checked.
    PumpIdleFrames();
    EXPECT_TRUE(replies.errors.empty());
    ASSERT_EQ(replies.completions, 1);
    ASSERT_EQ(replies.accounts.size(), 1u);
    EXPECT_EQ(replies.accounts[0].identifier, "BEN-1");
    // A changed token shows that the refresh result was stored for later calls too, not just used
    // for this repeat.
    EXPECT_NE(RestManager::AccessToken(), "stale-token");
}

TEST_F(RestManagerBackendTest, AFailedRefreshGivesItsOwnErrorAndNothingRepeats) {
    SignIn("ben", RestTest::kBenPassword);
    RestManager::SetAccessToken("stale-token");
    // Must come after SignIn, which needs the right secret. The refresh reads the settings when it
    // is built, so it picks up the changed value.
    Settings().SecretAppID = "not-the-secret";  // the refresh is refused as a bad client
    Replies replies;
    RestManager::GetAccountList(replies.List(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    PumpIdleFrames();
    EXPECT_EQ(replies.completions, 0);
    ASSERT_EQ(replies.errors.size(), 1u);
    EXPECT_EQ(replies.errors[0].Code, 401);
    // The rejected list call and the refused refresh both end in 401, so the code alone cannot
    // tell them apart. This name shows that the caller got the refresh's error.
    EXPECT_EQ(replies.errors[0].Error, "invalid_client");
    // A failed refresh must leave nothing behind, neither a call in flight nor a repeat waiting in
    // the queue.
    EXPECT_FALSE(Transport()->Busy());
    EXPECT_EQ(Transport()->QueuedCount(), 0u);
}

TEST_F(RestManagerBackendTest, ARejectedTokenWithoutRefreshTokenGivesItsStatusAndTheMessage) {
    // Set without a sign-in, so there is no refresh token and the 401 goes to the caller instead
    // of starting a refresh.
    RestManager::SetAccessToken("never-issued");
    Replies replies;
    RestManager::GetAccount("ANNA-1", replies.Account(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    ASSERT_EQ(replies.errors.size(), 1u);
    EXPECT_EQ(replies.errors[0].Code, 401);
    ASSERT_TRUE(replies.errors[0].Response);
    EXPECT_EQ(replies.errors[0].Response->Message,
              "The access token is missing, invalid or expired");
}

// The token is valid here and the account belongs to another user. The backend answers 404, which
// does not count as a rejected token, so the error arrives without a refresh.
TEST_F(RestManagerBackendTest, AnotherUsersAccountIsNotFound) {
    SignIn("ben", RestTest::kBenPassword);
    Replies replies;
    RestManager::GetAccount("ANNA-1", replies.Account(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    ASSERT_EQ(replies.errors.size(), 1u);
    EXPECT_EQ(replies.errors[0].Code, 404);
    EXPECT_EQ(replies.errors[0].Response->Message, "Game account not found");
}

TEST_F(RestManagerBackendTest, AnUploadedSaveReadsBackEqual) {
    SignIn("anna", RestTest::kAnnaPassword);
    Calendar::Month month;
    month.MonthCount = 2;
    month.Days = {{"Monday", 1, PaymentEvents::Type::NO_EVENT},
                  {"Tuesday", 2, PaymentEvents::Type::PAY_RENT}};
    month.FirstDay = month.Days.front();
    month.LastDay = month.Days.back();
    const MonthEconomics spending(45000, 1250);
    auto stats = std::make_shared<Statistics::Stats>();
    // The second achievement ends in the UTF-8 bytes of the euro sign, so the text must survive
    // JSON, form encoding and the backend's storage unchanged.
    const Save sent(month, 1, spending, "", {"First pay", "Saver \xE2\x82\xAC"}, stats);

    Replies upload;
    RestManager::SendSave("ANNA-2", sent, upload.Done(), upload.Failed());
    // Sent without waiting for the upload. The transport runs calls one after another in sending
    // order, so the fetch reads the account after the save was written.
    Replies fetch;
    RestManager::GetAccount("ANNA-2", fetch.Account(), fetch.Failed());
    ASSERT_TRUE(Pump([&] { return upload.Answered() && fetch.Answered(); }));
    ASSERT_EQ(upload.completions, 1) << (upload.errors.empty() ? "" : upload.errors[0].Error);
    ASSERT_EQ(fetch.completions, 1);
    EXPECT_EQ(fetch.account->identifier, "ANNA-2");
    const Save received = Save::FromJson(fetch.account->save);
    EXPECT_EQ(received.Month, sent.Month);
    EXPECT_EQ(received.CurrentDay, 1);
    EXPECT_EQ(received.MonthEconomics, sent.MonthEconomics);
    EXPECT_EQ(received.Achievements, sent.Achievements);
    // Comparing the whole JSON also covers what the lines above do not compare one by one, such as
    // the statistics.
    EXPECT_EQ(received.ToJson(), sent.ToJson());
}

TEST_F(RestManagerBackendTest, AnAnalyticsRecordIsLoggedInItsWireForm) {
    SignIn("anna", RestTest::kAnnaPassword);
    const Analytics::PaymentAnalytics record("ANNA-3", PaymentEvents::Type::PAY_RENT,
                                             Analytics::Score::Perfect,
                                             Analytics::CentsToEuros(1250), 3);
    Replies replies;
    RestManager::SendAnalytics("ANNA-3", record, replies.Done(), replies.Failed());
    ASSERT_TRUE(PumpUntilAnswered(replies));
    ASSERT_EQ(replies.completions, 1) << (replies.errors.empty() ? "" : replies.errors[0].Raw);
    const std::string actions = server_->ListActions();
    // The record is JSON text held as a string inside the JSON listing, so its quotes appear there
    // with backslashes. Dumping the text as a JSON string value gives that escaped form to search
    // for.
    EXPECT_NE(actions.find(Engine::Json::Dump(Engine::Json::Value(Analytics::ToJsonText(record)))),
              std::string::npos)
        << actions;
    EXPECT_NE(actions.find(R"(\"AmountPaid\":12.5)"), std::string::npos) << actions;
}

}  // namespace
