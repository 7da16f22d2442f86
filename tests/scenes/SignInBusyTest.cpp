// The busy spinner on the online sign-in, in the real main menu scene of the online build: it
// turns on the login panel's cover while the token, the list of game accounts and the
// remembered account's save are on their way, and on the account chooser while the chosen
// account is fetched; it is gone as soon as the answer is in.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "SceneShot.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "rest/DevServerProcess.h"
#include "rest/FramePump.h"
#include "rest/RecordingServer.h"
#include "rest/RestManager.h"
#include "scenes/Scenes.h"
#include "signin/AccountSession.h"
#include "signin/LoginManager.h"
#include "signin/PlayerIdentifierSelection.h"
#include "support/PrivateSessionBus.h"

namespace GameTest {
namespace {

using Engine::SceneObject;
using Engine::UI::UiDriver;

// Shared by the account set up on the server and the sign-ins in the tests, so the two can't drift
// apart.
constexpr const char* PASSWORD = "anna-password";

// Fixture for the three sign-ins below. The server is shared by the whole suite, while the session
// bus belongs to one test. A test calls OpenLogin, then SignInAs, and then advances frames itself,
// by hand or through Pump.
class SignInBusy : public GameScene {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<RestTest::DevServerProcess>();
        server_->AddUser("anna", PASSWORD);
        // Two accounts, so that signing in without a remembered one stops at the chooser; the last
        // test depends on it.
        server_->AddAccount("anna", "ANNA-1", "Anna", "Berg");
        server_->AddAccount("anna", "ANNA-2", "Anni", "Bergson");
        server_->Start();
    }
    static void TearDownTestSuite() { server_.reset(); }

    // ADD_FAILURE, because gtest's ASSERT macros can't be used in a constructor. It marks the test
    // as failed but doesn't stop it.
    SignInBusy() {
        std::string whyNot;
        bus_ = TestSupport::PrivateSessionBus::Start(
            TestSupport::PrivateSessionBus::With::SecretService, whyNot);
        if (!bus_)
            ADD_FAILURE() << "no private session bus: " << whyNot;
    }
    // The session is closed here because this body runs before the members are destroyed, so bus_
    // still exists at that point.
    ~SignInBusy() override { SignIn::CloseSession(); }

    // The online build against `restHost`, from the start scene to the login panel.
    void OpenLogin(const std::string& restHost) {
        // The settings are filled in before the scenes are registered with them and the start
        // scene is loaded.
        settings->OfflineVersion = false;
        settings->RestHost = restHost;
        settings->ApiKey = RestTest::kClientId;
        settings->SecretAppID = RestTest::kClientSecret;
        Launch::RegisterScenes(assets, settings);
        driver.LoadScene(Launch::START_SCENE);
        ASSERT_TRUE(driver.AdvanceUntil([] { return UiDriver::IsActiveInHierarchy("LoginPanel"); },
                                        FRAMES_PER_SECOND * 20));
        driver.AdvanceSeconds(1.0);
    }
    // Needs the login panel on screen, since the found objects are used unchecked. It returns
    // right after the press without advancing a frame.
    void SignInAs(const std::string& username, const std::string& password) {
        UiDriver::Find("UsernameInput")->GetComponent<Engine::UI::InputField>()->SetText(username);
        UiDriver::Find("PasswordInput")->GetComponent<Engine::UI::InputField>()->SetText(password);
        UiDriver::Find("LoginButton")->GetComponent<Engine::UI::Button>()->Press();
    }
    // Found through their owners: a search by name sees only active objects.
    static SceneObject* CoverSpinner() {
        auto* manager = Engine::FindFirstObjectOfType<LoginManager>(true);
        SceneObject* cover = manager != nullptr ? manager->loginCover.Get() : nullptr;
        return cover != nullptr ? cover->Find("BusySpinner") : nullptr;
    }
    static SceneObject* ChooserSpinner() {
        auto* chooser = Engine::FindFirstObjectOfType<PlayerIdentifierSelection>(true);
        SceneObject* panel = chooser != nullptr ? chooser->settingsPanel.Get() : nullptr;
        return panel != nullptr ? panel->Find("BusySpinner") : nullptr;
    }
    static float Turn(const SceneObject& spinner) {
        return spinner.transform().GetLocalEulerAngles().z;
    }
    // Degrees turned from `before` to `after`, counter-clockwise.
    static float Turned(float before, float after) {
        // Adding 360 keeps the result from going negative when the angle wraps past zero: from 350
        // to 10 gives -340 + 360 = 20. Whole turns are lost, so compare angles less than one turn
        // apart.
        return std::fmod(after - before + 360.0f, 360.0f);
    }
    // Says nothing about LoginCover; a caller that needs the cover gone must test for that too.
    static bool AtMainMenu() {
        return UiDriver::IsActiveInHierarchy("QuitButton") && SignIn::SessionOpen() &&
               !UiDriver::IsActiveInHierarchy("LoginPanel") &&
               !UiDriver::IsActiveInHierarchy("AccountChooserPanel");
    }
    bool Pump(const std::function<bool()>& done) {
        auto client = Corvex::Rest::RestManager::Instance();
        return RestTest::PumpUntil(driver, client ? client->Transport() : nullptr, done);
    }

    static inline std::unique_ptr<RestTest::DevServerProcess> server_;
    std::unique_ptr<TestSupport::PrivateSessionBus> bus_;
};

TEST_F(SignInBusy, TheSpinnerTurnsOnTheCoverWhileTheServerIsSilentAndGoesWithTheAnswer) {
    auto silent = std::make_unique<RestTest::SilentServer>();
    OpenLogin(silent->BaseUrl());
    SceneObject* spinner = CoverSpinner();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->ActiveInHierarchy());

    SignInAs("anna", PASSWORD);
    driver.AdvanceFrame();
    ASSERT_TRUE(spinner->ActiveInHierarchy());
    const float before = Turn(*spinner);
    driver.AdvanceFrames(10);
    EXPECT_TRUE(spinner->ActiveInHierarchy());
    // 0.3 turns a second, counter-clockwise, at the fixture's 64 frames a second.
    EXPECT_NEAR(Turned(before, Turn(*spinner)), 108.0f * 10.0f / FRAMES_PER_SECOND, 0.01f);
    ShootScene(assets, driver, "sign_in_busy", "sign_in_busy_cover");

    // The server goes away: the sign-in fails, the cover and its spinner go.
    silent.reset();
    ASSERT_TRUE(Pump([] { return !UiDriver::IsActiveInHierarchy("LoginCover"); }));
    EXPECT_FALSE(spinner->ActiveInHierarchy());
    // A missing label counts as empty, so this fails both without the label and without a message.
    EXPECT_FALSE(UiDriver::TextOf("LoginMessage").value_or("").empty());
}

TEST_F(SignInBusy, TheCoverSpinnerStaysThroughTokenAccountsAndSaveOfTheRememberedAccount) {
    // Set before the scene loads. With this account remembered the chooser must stay away: nothing
    // here presses its button, so the wait below would not end at the main menu.
    Engine::SettingsStore::Shared().SetString("PlayerIdentifier", "ANNA-2");
    OpenLogin(server_->BaseUrl());
    SignInAs("anna", PASSWORD);
    int busyFrames = 0;
    bool spinnerWithEveryCover = true;
    // The condition doubles as a probe: each time it is evaluated with the cover up, it also looks
    // at the spinner. One miss leaves the flag false for good.
    ASSERT_TRUE(Pump([&] {
        if (UiDriver::IsActiveInHierarchy("LoginCover")) {
            ++busyFrames;
            spinnerWithEveryCover = spinnerWithEveryCover && CoverSpinner()->ActiveInHierarchy();
        }
        return AtMainMenu() && !UiDriver::IsActiveInHierarchy("LoginCover");
    }));
    // Without this, a cover that never appeared would let the next check pass with nothing
    // observed.
    EXPECT_GE(busyFrames, 1);
    EXPECT_TRUE(spinnerWithEveryCover);
    EXPECT_FALSE(CoverSpinner()->ActiveInHierarchy());
}

TEST_F(SignInBusy, TheChooserShowsTheSpinnerWhileTheChosenAccountIsFetched) {
    OpenLogin(server_->BaseUrl());
    SignInAs("anna", PASSWORD);
    ASSERT_TRUE(Pump([] {
        return UiDriver::IsActiveInHierarchy("AccountChooserPanel") &&
               !UiDriver::IsActiveInHierarchy("LoginCover");
    }));
    SceneObject* spinner = ChooserSpinner();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->ActiveInHierarchy());

    UiDriver::Find("EnterButton")->GetComponent<Engine::UI::Button>()->Press();
    // No frame is advanced after the press, so the spinner has to come on within the button's own
    // handler.
    EXPECT_TRUE(spinner->ActiveInHierarchy());
    ShootScene(assets, driver, "sign_in_busy", "sign_in_busy_chooser");
    ASSERT_TRUE(Pump([] { return AtMainMenu(); }));
    // ActiveSelf, because the chooser panel is already hidden at the main menu and
    // ActiveInHierarchy would be false even with the spinner left on.
    EXPECT_FALSE(spinner->ActiveSelf());
}

}  // namespace
}  // namespace GameTest
