// After a whole online session (sign-in with remember-me, the account list, an account with
// its save, a save uploaded, a rejected token refreshed, sign-out) no file the game wrote holds
// the password, a token or the client secret: not the settings store, not the log, nothing
// in the data folder. A scripted server hands out tokens the test knows, and answers every
// error with the request echoed back.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "engine/core/Log.h"
#include "rest/RecordingServer.h"
#include "save/SaveManager.h"

namespace {
using RestTest::RecordedRequest;
using RestTest::ScriptedReply;

constexpr const char* kPassword = "s3cret p\xC3\xA4ss/word";

class SecretsOnDisk : public SigninTest::OnlineFixture {};

TEST_F(SecretsOnDisk, NoFileHoldsThePasswordATokenOrTheClientSecret) {
    std::atomic<int> refreshes{0};
    std::atomic<bool> rejectOnce{true};
    RestTest::RecordingServer server([&](const RecordedRequest& r) {
        auto tokens = [](int n) {
            return ScriptedReply{200, R"({"access_token":"access-tok-)" + std::to_string(n) +
                                          R"(","expires_in":3600,"token_type":"bearer",)"
                                          R"("refresh_token":"refresh-tok-)" +
                                          std::to_string(n) + R"("})"};
        };
        if (r.path.ends_with("oauth/v2/token")) {
            if (r.Field("grant_type") == "password")
                return r.Field("password") == kPassword
                           ? tokens(0)
                           : ScriptedReply{400, R"({"error":"invalid_grant","echo":")" + r.body +
                                                    R"("})"};
            return tokens(++refreshes);
        }
        if (r.path.ends_with("gameaccount/save") && rejectOnce.exchange(false))
            return ScriptedReply{401, R"({"Code":401,"Message":"echo )" + r.body + " " +
                                          r.Header("Authorization") + R"("})"};
        if (r.path.ends_with("gameaccount/list"))
            return ScriptedReply{200, R"([{"id":1,"firstName":"Anna","lastName":"Berg",)"
                                      R"("identifier":"ANNA-1"}])"};
        if (r.path.ends_with("gameaccount/get"))
            return ScriptedReply{200, R"({"id":1,"firstName":"Anna","lastName":"Berg",)"
                                      R"("identifier":"ANNA-1","save":""})"};
        return ScriptedReply{200, "{}"};
    });
    const std::filesystem::path logFile = temp_ / "eurobudget.log";
    Engine::SetLogFile(logFile);

    Build(server.BaseUrl());
    IdleFrames(2);
    // A wrong password first: its answer echoes the request.
    Type("anna", "wrong " + std::string(kPassword), true);
    PressSignIn();
    ASSERT_TRUE(Pump([&] { return LoginSettled(); }));
    Type("anna", kPassword, true);
    PressSignIn();
    ASSERT_TRUE(Pump([&] { return AtChooser(); }));
    screen_.chooser->enterButton->Press();
    ASSERT_TRUE(Pump([&] { return AtMainMenu(); }));
    // A save, refused once with the token: the client refreshes and sends it again.
    SaveManager::SaveGame();
    ASSERT_TRUE(Pump([&] { return refreshes.load() == 1 && Idle(); }));
    screen_.manager->SignOut();
    Engine::SetLogFile({});

    std::vector<std::string> secrets{kPassword,          Engine::FormUrlEncode(kPassword),
                                     RestTest::kClientSecret, "access-tok-0",
                                     "refresh-tok-0",    "access-tok-1",
                                     "refresh-tok-1"};
    std::vector<std::filesystem::path> files{Settings().File(), logFile};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp_.Path()))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    for (const auto& file : files) {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const std::string content = TestSupport::ReadFile(file);
        for (const auto& secret : secrets)
            EXPECT_EQ(content.find(secret), std::string::npos) << file << " holds " << secret;
    }
    // The log did record the session, so its silence about the secrets means something.
    const std::string log = TestSupport::ReadFile(logFile);
    EXPECT_NE(log.find("Playing game account ANNA-1"), std::string::npos);
    EXPECT_NE(log.find("Refresh access"), std::string::npos);
}

}  // namespace
