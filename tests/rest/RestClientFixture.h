/*
 * Gives client tests a fresh world and the means to wait for asynchronous answers. The constructor
 * redirects storage to a temporary folder, clears static state, then creates the engine and client
 * components. A test names its server with UseHost, starts an operation with callbacks from
 * Replies, and pumps frames until one of them has fired. The player and calendar source are static
 * and outlive a test, so they are reset both before and after it.
 */
#pragma once
// A headless world with the engine object (application settings pointing at a test server)
// and the backend client component, plus recorders for the client's callbacks.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppEngine.h"
#include "engine/core/Files.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/HeadlessDriver.h"
#include "player/Player.h"
#include "rest/CalendarPositionSource.h"
#include "rest/DevServerProcess.h"
#include "rest/FramePump.h"
#include "rest/RestManager.h"
#include "support/TempDir.h"

namespace RestTest {

// What the callbacks of one operation received.
struct Replies {
    // A count rather than a flag, so a completion that fires twice is noticed.
    int completions = 0;
    std::vector<Corvex::Rest::RestCallError> errors;
    std::vector<PlayerAccountInfo> accounts;
    std::optional<PlayerAccount> account;

    // True after a success or a failure, so waiting on it also ends when the call fails.
    bool Answered() const { return completions + static_cast<int>(errors.size()) > 0; }
    Corvex::Rest::RestManager::Completion Done() {
        // The callbacks capture this object's address, so it must stay in place until the
        // operation can no longer call back.
        return [this] { ++completions; };
    }
    Corvex::Rest::RestManager::ErrorCallback Failed() {
        return [this](const Corvex::Rest::RestCallError& error) { errors.push_back(error); };
    }
    // Counts a completion as well, so an empty list is still seen as an answer.
    Corvex::Rest::RestManager::AccountListCompletion List() {
        return [this](const std::vector<PlayerAccountInfo>& list) {
            accounts = list;
            ++completions;
        };
    }
    Corvex::Rest::RestManager::AccountCompletion Account() {
        return [this](const PlayerAccount& value) {
            account = value;
            ++completions;
        };
    }
};

class RestClientTest : public testing::Test {
protected:
    RestClientTest() {
        // Storage is redirected before the components are created, so they start with this test's
        // own folder.
        Engine::Files::SetDataDir(temp_.Path());
        Engine::SettingsStore::OpenShared(temp_ / "settings.json");
        Player::ResetForTests();
        CalendarPositionSource::Unregister();

        engine_ = &Engine::CreateObject("AppEngine").AddComponent<Corvex::Framework::AppEngine>();
        Corvex::Settings::AppSettings settings;
        // The same pair that DevServerProcess::Start uses by default.
        settings.ApiKey = kClientId;
        settings.SecretAppID = kClientSecret;
        settings.OfflineVersion = false;
        engine_->appSettings = settings;
        client_ = &Engine::CreateObject("RestManager").AddComponent<Corvex::Rest::RestManager>();
    }
    ~RestClientTest() override {
        CalendarPositionSource::Unregister();
        Player::ResetForTests();
    }

    // Requires appSettings to hold a value; a test that resets it must assign new settings before
    // using this or UseHost.
    Corvex::Settings::AppSettings& Settings() { return *engine_->appSettings; }
    void UseHost(const std::string& restHost) { Settings().RestHost = restHost; }

    // Null when there is no client; the pumping helpers accept that and just advance frames.
    Corvex::Rest::RestUtil* Transport() {
        auto client = Corvex::Rest::RestManager::Instance();
        return client ? client->Transport() : nullptr;
    }
    // Returns false when the limit passes, so callers need to check it. The transport is looked up
    // once, before the first frame, and must live until the pump ends.
    bool Pump(const std::function<bool()>& done,
              std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        return PumpUntil(driver_, Transport(), done, limit);
    }
    bool PumpUntilAnswered(const Replies& replies) {
        return Pump([&] { return replies.Answered(); });
    }
    // Frames on after an answer, so that a call that should not follow would show.
    void PumpIdleFrames(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            driver_.AdvanceFrame();
            // Looked up anew on each frame, so a client that goes away in between is tolerated.
            if (auto* transport = Transport())
                transport->WaitForNetwork(std::chrono::milliseconds(2));
        }
    }

    // A failed ASSERT returns from this function only; the calling test carries on unless it
    // checks for fatal failures itself.
    void SignIn(const std::string& username, const std::string& password) {
        Replies replies;
        Corvex::Rest::RestManager::GetAccessToken(username, password, replies.Done(),
                                                  replies.Failed());
        ASSERT_TRUE(PumpUntilAnswered(replies));
        ASSERT_EQ(replies.completions, 1)
            << (replies.errors.empty() ? "" : replies.errors[0].Error);
    }

    // Declared before driver_, so the folder is created first and removed after the driver is
    // gone.
    TestSupport::TempDir temp_;
    Engine::HeadlessDriver driver_;
    // Plain pointers to the components created in the constructor; the fixture does not delete
    // them.
    Corvex::Framework::AppEngine* engine_ = nullptr;
    Corvex::Rest::RestManager* client_ = nullptr;
};

}  // namespace RestTest
