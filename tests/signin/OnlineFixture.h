/*
 * Sets up a complete online login scene for a test and offers the waits and shortcuts for driving
 * it. The backend process is shared by a suite, while the session bus and the screen belong to a
 * single test. Build makes the engine and the client before the screen, whose manager may sign in
 * on its first frames. Tests then act through the screen and call Pump, which runs frames and
 * network until a condition such as AtChooser or AtMainMenu holds.
 */
#pragma once
// The login scene of the online build, headless, against the real development backend on a
// free loopback port and a real keyring (gnome-keyring-daemon on a private session bus): the
// panels the game builds, an engine object whose settings point at the server, and the
// backend client.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "SigninFixture.h"
#include "app/AppEngine.h"
#include "engine/core/SettingsStore.h"
#include "engine/secrets/CredentialStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "rest/DevServerProcess.h"
#include "rest/FramePump.h"
#include "rest/RestManager.h"
#include "signin/AccountSession.h"
#include "signin/LoginScreen.h"
#include "signin/StoredCredentials.h"
#include "support/PrivateSessionBus.h"

namespace SigninTest {

// An apostrophe, a space, a two-byte UTF-8 letter and a slash send the password through the
// encoding on its way to the server and the keyring. The hex escape ends after A4 because the s
// that follows is not a hex digit.
inline constexpr const char* kAnnaPassword = "anna's p\xC3\xA4ssword/1";
inline constexpr const char* kCaraPassword = "cara-password";

class OnlineFixture : public SigninFixture {
protected:
    // One backend for the suite: anna has three accounts, cara five, dora none.
    static void SetUpTestSuite() {
        server_ = std::make_unique<RestTest::DevServerProcess>();
        server_->AddUser("anna", kAnnaPassword);
        server_->AddUser("cara", kCaraPassword);
        server_->AddUser("dora", "dora-password");
        server_->AddAccount("anna", "ANNA-1", "Anna", "Berg");
        server_->AddAccount("anna", "ANNA-2", "Anni", "Bergson");
        server_->AddAccount("anna", "ANNA-3", "Ann", "Bergmann");
        const char* names[] = {"Ada", "Bo", "Cleo", "Dan", "Eve"};
        // Identifiers count from 1 and the names from 0: i = 2 gives CARA-3 with the first name
        // Cleo.
        for (int i = 0; i < 5; ++i)
            server_->AddAccount("cara", "CARA-" + std::to_string(i + 1), names[i], "Quist");
        server_->Start();
    }
    // Ends the process with the suite; the static pointer would otherwise hold it until the
    // program exits.
    static void TearDownTestSuite() { server_.reset(); }

    explicit OnlineFixture(
        TestSupport::PrivateSessionBus::With with = TestSupport::PrivateSessionBus::With::SecretService) {
        // Fatal assertions cannot be used in a constructor, so a missing bus is recorded with
        // ADD_FAILURE and bus_ stays null.
        std::string whyNot;
        bus_ = TestSupport::PrivateSessionBus::Start(with, whyNot);
        if (!bus_)
            ADD_FAILURE() << "no private session bus: " << whyNot;
    }
    // The destructor body runs before the members are destroyed, so the session is closed while
    // the private bus and the screen still exist.
    ~OnlineFixture() override { SignIn::CloseSession(); }

    // The engine object and client; the login screen is built by Build().
    void MakeOnlineEngine(const std::string& restHost) {
        auto& engine =
            Engine::CreateObject("AppEngine").AddComponent<Corvex::Framework::AppEngine>();
        Corvex::Settings::AppSettings settings;
        settings.OfflineVersion = false;
        settings.RestHost = restHost;
        settings.ApiKey = RestTest::kClientId;
        settings.SecretAppID = RestTest::kClientSecret;
        // The settings are in place before the RestManager is added, so the client never sees an
        // engine without a host.
        engine.appSettings = settings;
        Engine::CreateObject("RestManager").AddComponent<Corvex::Rest::RestManager>();
    }

    // The default argument is evaluated at each call, by which time SetUpTestSuite has started the
    // server and its address is known.
    void Build(const std::string& restHost = server_->BaseUrl()) {
        MakeOnlineEngine(restHost);
        BuildScreen();
    }
    void BuildScreen() {
        Engine::CreateObject("EventSystem").AddComponent<Engine::UI::EventSystem>();
        auto& canvasObject = Engine::CreateObject("Canvas");
        canvasObject.AddComponent<Engine::UI::RectTransform>();
        auto& canvas = canvasObject.AddComponent<Engine::UI::Canvas>();
        (void)canvas;
        auto& menu = Engine::UI::CreateStretchedUIObject("MainMenuPanel", canvasObject);
        screen_ = SignIn::BuildLoginScreen(canvasObject, &menu.gameObject());
    }

    // Null before a RestManager exists; the callers below have to allow for that.
    Corvex::Rest::RestUtil* Transport() {
        auto client = Corvex::Rest::RestManager::Instance();
        return client ? client->Transport() : nullptr;
    }
    // Returns whether the condition came true within the limit, so a hanging request ends as a
    // failed assertion after 15 seconds.
    bool Pump(const std::function<bool()>& done,
              std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        return RestTest::PumpUntil(driver_, Transport(), done, limit);
    }
    // Frames on, so that a request that should not come would show.
    void IdleFrames(int frames = 30) {
        // Each frame can wait up to 2 ms for the network, so the default 30 frames give a stray
        // request about 60 ms to appear.
        for (int i = 0; i < frames; ++i) {
            driver_.AdvanceFrame();
            if (auto* transport = Transport())
                transport->WaitForNetwork(std::chrono::milliseconds(2));
        }
    }
    // A queued request counts as much as a running one, since it would still go out on a later
    // frame. With no client there is nothing to wait for.
    bool Idle() {
        auto* transport = Transport();
        return transport == nullptr || (!transport->Busy() && transport->QueuedCount() == 0);
    }

    static bool Active(const char* name) { return Engine::UI::UiDriver::IsActiveInHierarchy(name); }
    static std::string TextOf(const char* name) {
        return Engine::UI::UiDriver::TextOf(name).value_or("");
    }
    // Idle is part of each of these three states, so a test does not look at results while a
    // request is still under way.
    bool AtMainMenu() {
        return Active("MainMenuPanel") && !Active("LoginPanel") && SignIn::SessionOpen() && Idle();
    }
    bool AtChooser() { return Active("AccountChooserPanel") && Idle(); }
    bool LoginSettled() { return Active("LoginPanel") && !Active("LoginCover") && Idle(); }

    // Sets the fields directly, without focus or key events; the sign-in starts with PressSignIn.
    void Type(const std::string& username, const std::string& password, bool remember) {
        screen_.manager->usernameInput->SetText(username);
        screen_.manager->passwordInput->SetText(password);
        screen_.manager->rememberMeToggel->SetIsOn(remember);
    }
    void PressSignIn() { screen_.loginButton->Press(); }

    static Engine::CredentialStore Keyring() {
        return Engine::CredentialStore(std::string(SignIn::StoredCredentials::SERVICE));
    }
    // Empty when the keyring holds no password, so it can be used as a yes or no as well as
    // compared with a text.
    static std::optional<std::string> KeyringPassword() { return Keyring().Lookup("Password").secret; }
    static Engine::SettingsStore& Settings() { return Engine::SettingsStore::Shared(); }

    // Static because SetUpTestSuite runs before any fixture object exists, and inline so that this
    // header can be included by several sources.
    static inline std::unique_ptr<RestTest::DevServerProcess> server_;
    std::unique_ptr<TestSupport::PrivateSessionBus> bus_;
    SignIn::LoginScreen screen_;
};

}  // namespace SigninTest
