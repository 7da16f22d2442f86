// The online sign-in's panels in every language at 1280x720 and 800x600 (see
// LanguageSweep.h), through the real menu scene of the online build against the development
// backend on a free loopback port: the sign-in panel with its cover and a refusal, the
// account chooser, and the settings with the player's entries. The lines a failure can put
// on the panels are each shown where the game shows them. No keyring is reachable, so the
// panel also says that only the user name can be remembered.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "LanguageSweep.h"
#include "engine/ui/InputField.h"
#include "localisation/LocalisationManager.h"
#include "rest/DevServerProcess.h"
#include "rest/FramePump.h"
#include "rest/RestManager.h"
#include "scenes/Scenes.h"
#include "signin/AccountSession.h"
#include "signin/SignInMessages.h"

namespace GameTest {
namespace {

using Corvex::Localisation::LocalisationManager;
using Engine::UI::UiDriver;

class SignInScreensInEveryLanguage : public LanguageSweep {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<RestTest::DevServerProcess>();
        server_->AddUser("anna", "anna-password");
        server_->AddAccount("anna", "ANNA-1", "Anna", "Berg");
        server_->AddAccount("anna", "ANNA-2", "Anni", "Bergson");
        server_->Start();
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        LanguageSweep::SetUp();
        // No session bus: the password cannot be kept, and the panel says so.
        if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            busBefore_ = bus;
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        settings->OfflineVersion = false;
        settings->RestHost = server_->BaseUrl();
        settings->ApiKey = RestTest::kClientId;
        settings->SecretAppID = RestTest::kClientSecret;
        Launch::RegisterScenes(assets, settings);
    }
    void TearDown() override {
        SignIn::CloseSession();
        if (busBefore_)
            setenv("DBUS_SESSION_BUS_ADDRESS", busBefore_->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    static Corvex::Rest::RestUtil* Transport() {
        auto client = Corvex::Rest::RestManager::Instance();
        return client ? client->Transport() : nullptr;
    }
    bool Pump(const std::function<bool()>& done) {
        return RestTest::PumpUntil(driver, Transport(), done);
    }
    static bool Active(const char* name) { return UiDriver::IsActiveInHierarchy(name); }
    static void Type(const char* field, const std::string& text) {
        if (auto* input = UiDriver::Find(field))
            if (auto* entry = input->GetComponent<Engine::UI::InputField>())
                entry->SetText(text);
    }
    // Each line in turn on `label`, checked there, then the label as it was.
    void CheckLines(const char* label, std::initializer_list<std::string_view> keys,
                    const std::string& screen) {
        Engine::UI::Text* text = UiDriver::Find(label)->GetComponent<Engine::UI::Text>();
        const std::string before = text->text;
        for (std::string_view key : keys) {
            text->text = LocalisationManager::T(std::string(key));
            Check(screen + ", the line \"" + std::string(key) + "\"");
        }
        text->text = before;
    }

    static inline std::unique_ptr<RestTest::DevServerProcess> server_;
    std::optional<std::string> busBefore_;
};

TEST_P(SignInScreensInEveryLanguage, ThePanelsOfTheOnlineGameFitTheirBoxes) {
    driver.LoadScene(Launch::START_SCENE);
    ASSERT_TRUE(driver.AdvanceUntil([] { return Active("LoginButton") && !Active("LoginCover"); },
                                    FRAMES_PER_SECOND * 20));
    driver.AdvanceSeconds(1.0);
    ASSERT_EQ(LocalisationManager::CurrectLanguageCulture(), Code());
    ASSERT_FALSE(UiDriver::TextOf("KeyringNotice").value_or("").empty());
    Check("sign-in");
    Keep("sign_in");

    Type("UsernameInput", "anna");
    Type("PasswordInput", "not her password");
    ASSERT_TRUE(ui.Click("LoginButton"));
    ASSERT_TRUE(Active("LoginCover"));
    Check("signing in");
    ASSERT_TRUE(Pump([] { return !Active("LoginCover"); }));
    ASSERT_EQ(UiDriver::TextOf("LoginMessage"),
              LocalisationManager::T(std::string(SignIn::Messages::WrongCredentials)));
    Check("sign-in refused");
    CheckLines("LoginMessage",
               {SignIn::Messages::Unreachable, SignIn::Messages::ServerFailed,
                SignIn::Messages::AccountsFailed},
               "sign-in");

    Type("PasswordInput", "anna-password");
    ASSERT_TRUE(ui.Click("LoginButton"));
    ASSERT_TRUE(Pump([] { return Active("AccountChooserPanel") && !Active("LoginCover"); }));
    driver.AdvanceSeconds(1.0);
    Check("account chooser");
    Keep("account_chooser");
    CheckLines("AccountMessage", {SignIn::Messages::AccountFailed}, "account chooser");

    ASSERT_TRUE(ui.Click("EnterButton"));
    ASSERT_TRUE(Pump([] { return Active("PlayButton"); }));
    driver.AdvanceSeconds(1.0);
    Check("main menu of an account");
    ASSERT_TRUE(ui.Click("SettingsButton"));
    ASSERT_TRUE(Active("SignOutButton"));
    Check("settings with the player's entries");
}

INSTANTIATE_LANGUAGE_SWEEP(SignInScreensInEveryLanguage);

}  // namespace
}  // namespace GameTest
