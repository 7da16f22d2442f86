// The online sign-in as a person meets it, headless against the real development backend and
// a real keyring: what is remembered, where the sign-in leads, what a failure says.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OnlineFixture.h"
#include "money/MoneyBreakdownExtensions.h"
#include "money/MoneyTestSupport.h"
#include "player/Player.h"
#include "rest/RecordingServer.h"
#include "save/SaveManager.h"

namespace {
using SignIn::StoredCredentials;
using SigninTest::kAnnaPassword;
using SigninTest::kCaraPassword;

// A save told apart by two values: cash100 pieces of 10000 cents and one achievement.
// AccountSave(3, "Saver") is worth 30000.
Save AccountSave(std::int32_t cash100, const std::string& achievement) {
    Calendar::Month month;
    month.MonthCount = 2;
    month.Days = {{"Monday", 1, PaymentEvents::Type::NO_EVENT},
                  {"Tuesday", 2, PaymentEvents::Type::PAY_RENT}};
    month.FirstDay = month.Days.front();
    month.LastDay = month.Days.back();
    Save save(month, 2, MonthEconomics(3000, 500),
              Money::MoneyBreakdownExtensions::ToJson(MoneyTest::Make({{10000, cash100}})),
              {achievement}, std::make_shared<Statistics::Stats>());
    save.Stats->AddEvaluation(PaymentEvents::Type::PAY_RENT, 2);
    return save;
}

class OnlineSignIn : public SigninTest::OnlineFixture {
protected:
    // Puts a save on the server for the account, through the game's own client, and signs
    // out again.
    void UploadSave(const std::string& user, const std::string& password,
                    const std::string& identifier, const Save& save) {
        // A failure sets done as well as failed, so Pump returns at once and the second assertion
        // reports it, instead of the wait running to its limit.
        bool done = false;
        bool failed = false;
        Corvex::Rest::RestManager::GetAccessToken(
            user, password,
            [&] {
                // Sent from inside the token callback, because the save needs the access token
                // that has just arrived.
                Corvex::Rest::RestManager::SendSave(
                    identifier, save, [&] { done = true; },
                    [&](const auto&) { failed = done = true; });
            },
            [&](const auto&) { failed = done = true; });
        ASSERT_TRUE(Pump([&] { return done; }));
        ASSERT_FALSE(failed);
        // The tokens are dropped so that the test's own sign-in starts without any.
        Corvex::Rest::RestManager::ForgetTokens();
    }
};

TEST_F(OnlineSignIn, NothingStoredWaitsForTheButtonAndSendsNothing) {
    Build();
    IdleFrames();
    EXPECT_TRUE(Active("LoginPanel"));
    for (const char* hidden :
         {"LoginCover", "OfflineStartPanel", "AccountChooserPanel", "MainMenuPanel"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    EXPECT_TRUE(Idle());
    // No token after 30 frames, together with an idle client, shows that the start did not sign in
    // by itself.
    EXPECT_FALSE(Corvex::Rest::RestManager::AccessToken());
    EXPECT_FALSE(screen_.manager->rememberMeToggel->IsOn());
    EXPECT_EQ(TextOf("KeyringNotice"), "");  // this system can keep a password
}

// Both settings are there but the keyring is empty, so the fields are filled and the sign-in is
// left to the button.
TEST_F(OnlineSignIn, RememberMeWithoutAPasswordDoesNotSignInButFillsTheUserName) {
    Settings().SetInt("RememberMe", 1);
    Settings().SetString("Username", "anna");
    Build();
    IdleFrames();
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(Corvex::Rest::RestManager::AccessToken());
    EXPECT_TRUE(Active("LoginPanel"));
    EXPECT_EQ(screen_.manager->usernameInput->text(), "anna");
    EXPECT_TRUE(screen_.manager->rememberMeToggel->IsOn());
}

TEST_F(OnlineSignIn, RememberMeOffStoresTheUserNameAndDeletesAKeptPassword) {
    // A password from an earlier sign-in has to be there first, or its absence at the end would
    // prove nothing.
    ASSERT_EQ(Keyring().Store("Password", "an old one", "test").status,
              Engine::CredentialStore::Status::Ok);
    Build();
    IdleFrames(2);
    Type("anna", kAnnaPassword, false);
    PressSignIn();
    // The cover and the disabled button are checked before any frame runs: the press itself puts
    // them up, which keeps a second press from starting another sign-in.
    EXPECT_TRUE(Active("LoginCover"));
    EXPECT_FALSE(screen_.loginButton->interactable);
    ASSERT_TRUE(Pump([&] { return AtChooser(); }));
    EXPECT_EQ(Settings().GetInt("RememberMe", -1), 0);
    EXPECT_EQ(Settings().GetString("Username"), "anna");
    EXPECT_FALSE(KeyringPassword());
    // The settings file must not hold the password either, whichever way the box is set.
    EXPECT_FALSE(Settings().HasKey("Password"));
    EXPECT_FALSE(Active("LoginPanel"));
    EXPECT_FALSE(Active("LoginCover"));
}

TEST_F(OnlineSignIn, RememberMeOnKeepsThePasswordInTheKeyringAndTheNextStartSignsIn) {
    Build();
    IdleFrames(2);
    Type("anna", kAnnaPassword, true);
    PressSignIn();
    ASSERT_TRUE(Pump([&] { return AtChooser(); }));
    EXPECT_EQ(Settings().GetInt("RememberMe", -1), 1);
    EXPECT_EQ(KeyringPassword(), kAnnaPassword);
    // The text "none" comes back only when the key is missing, so the keyring is the one place of
    // the two that has the password.
    EXPECT_EQ(Settings().GetString("Password", "none"), "none");
}

TEST_F(OnlineSignIn, TheRememberedAccountOpensTheMainMenuWithItsSaveAndNoChooser) {
    // Engine and screen are built separately here. The upload needs the client, but the screen
    // would sign in with the remembered credentials as soon as frames run, so it has to wait until
    // everything is stored.
    MakeOnlineEngine(server_->BaseUrl());
    UploadSave("anna", kAnnaPassword, "ANNA-2", AccountSave(3, "Saver"));
    ASSERT_EQ(Keyring().Store("Password", kAnnaPassword, "test").status,
              Engine::CredentialStore::Status::Ok);
    Settings().SetInt("RememberMe", 1);
    Settings().SetString("Username", "anna");
    Settings().SetString("PlayerIdentifier", "ANNA-2");
    // A player left over from an earlier account: nothing of it may carry over.
    Player::AchievementNames = {"Someone else's medal"};
    Player::AddSpenting(4200, true);

    // The login scene's start signs in with the remembered credentials.
    BuildScreen();
    // The chooser might be open for a few frames and be gone at the end, so its state is collected
    // each time the condition is tried.
    bool chooserSeen = false;
    ASSERT_TRUE(Pump([&] {
        chooserSeen = chooserSeen || Active("AccountChooserPanel");
        return AtMainMenu();
    }));
    EXPECT_FALSE(chooserSeen);
    EXPECT_EQ(Player::ID, std::optional<std::string>("ANNA-2"));
    ASSERT_TRUE(SaveManager::Save);
    EXPECT_EQ(SaveManager::Save->CurrentDay, 2);
    // Three pieces of 10000, as uploaded for ANNA-2.
    EXPECT_EQ(Player::GetMoneyBreakdown()->TotalValueInCents(), 30000);
    EXPECT_EQ(Player::AchievementNames, (std::vector<std::string>{"Saver"}));
    // Neither the 4200 spent by the earlier player nor the 3000 and 500 in the save appear here:
    // the month's figures start at their defaults.
    EXPECT_EQ(Player::LastMonthEconomics, MonthEconomics());
}

// An identifier that is not in the list is kept as it is until an account is entered; the dropdown
// falls back to index 0, which is Anna Berg.
TEST_F(OnlineSignIn, AStoredIdentifierNotInTheListOpensTheChooserOnTheFirstEntry) {
    Settings().SetString("PlayerIdentifier", "GONE-7");
    Build();
    IdleFrames(2);
    Type("anna", kAnnaPassword, false);
    PressSignIn();
    ASSERT_TRUE(Pump([&] { return AtChooser(); }));
    EXPECT_EQ(Player::ID, std::optional<std::string>("GONE-7"));
    EXPECT_EQ(Settings().GetString("PlayerIdentifier"), "GONE-7");
    EXPECT_EQ(screen_.chooser->identifierDropdown->Value(), 0);
    EXPECT_EQ(TextOf("FirstNameText"), "Anna");
    EXPECT_EQ(TextOf("LastNameText"), "Berg");
}

TEST_F(OnlineSignIn, TheThirdOfFiveIsPreselectedAndTheDropdownOnlyShowsNames) {
    // Stored before the sign-in, because the remembered account is looked up when the account list
    // arrives.
    Settings().SetString("PlayerIdentifier", "CARA-3");
    Build();
    IdleFrames(2);
    Type("cara", kCaraPassword, false);
    PressSignIn();
    // The remembered account is in the list: its main menu, without a save of its own.
    ASSERT_TRUE(Pump([&] { return AtMainMenu(); }));
    EXPECT_EQ(Player::ID, std::optional<std::string>("CARA-3"));

    // "Change player": the chooser opens on the third entry with its names.
    screen_.manager->OpenPlayerSelection();
    ASSERT_TRUE(Active("AccountChooserPanel"));
    const auto& dropdown = *screen_.chooser->identifierDropdown;
    ASSERT_EQ(dropdown.options.size(), 5u);
    // Dropdown values count from 0, so CARA-3, the third of five, is value 2.
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(dropdown.captionText->text, "CARA-3");
    EXPECT_EQ(TextOf("FirstNameText"), "Cleo");
    EXPECT_EQ(TextOf("LastNameText"), "Quist");

    // Value 4 is CARA-5, Eve. Moving the dropdown changes the names shown, while the stored
    // identifier and the player stay with CARA-3 until the enter button is pressed.
    screen_.chooser->identifierDropdown->SetValue(4);
    EXPECT_EQ(TextOf("FirstNameText"), "Eve");
    IdleFrames();
    EXPECT_TRUE(Idle());  // nothing fetched
    EXPECT_EQ(Settings().GetString("PlayerIdentifier"), "CARA-3");
    EXPECT_EQ(Player::ID, std::optional<std::string>("CARA-3"));
}

TEST_F(OnlineSignIn, ChoosingAnAccountWithoutASaveStartsAFreshPlayer) {
    Build();
    IdleFrames(2);
    Type("anna", kAnnaPassword, false);
    PressSignIn();
    ASSERT_TRUE(Pump([&] { return AtChooser(); }));
    // Achievement, spending and record are filled with another player's data, so each check for a
    // fresh player below has something that must have been cleared.
    Player::AchievementNames = {"Carried over"};
    Player::AddSpenting(1234, false);
    SaveManager::Save = std::make_shared<Save>(AccountSave(2, "Carried over"));

    screen_.chooser->identifierDropdown->SetValue(2);  // ANNA-3 has no save
    screen_.chooser->enterButton->Press();
    // Disabled by the press itself while the account is fetched, and enabled again once the main
    // menu is open.
    EXPECT_FALSE(screen_.chooser->enterButton->interactable);
    ASSERT_TRUE(Pump([&] { return AtMainMenu(); }));
    EXPECT_EQ(Player::ID, std::optional<std::string>("ANNA-3"));
    EXPECT_EQ(Settings().GetString("PlayerIdentifier"), "ANNA-3");
    EXPECT_FALSE(SaveManager::Save);
    EXPECT_TRUE(Player::AchievementNames.empty());
    EXPECT_EQ(Player::LastMonthEconomics, MonthEconomics());
    // The record put in place above was worth 20000; an account without a save starts from 0.
    EXPECT_EQ(Player::GetMoneyBreakdown()->TotalValueInCents(), 0);
    EXPECT_TRUE(screen_.chooser->enterButton->interactable);
    EXPECT_FALSE(Active("AccountChooserPanel"));
}

// One refused sign-in: name becomes the test's suffix, the next two are typed in, and message is
// the exact text expected on the panel.
struct FailureCase {
    const char* name;
    const char* username;
    const char* password;
    const char* message;
};

// The backend is started again for this suite, since the inherited SetUpTestSuite runs once per
// suite.
class OnlineSignInFailure : public OnlineSignIn,
                            public testing::WithParamInterface<FailureCase> {};

TEST_P(OnlineSignInFailure, SaysWhyOnTheLoginPanelAndStaysUsable) {
    Build();
    IdleFrames(2);
    // Remember me is switched on, so that the empty keyring and the missing user name below show
    // that a refused sign-in stores nothing.
    Type(GetParam().username, GetParam().password, true);
    PressSignIn();
    // The press puts the cover up, so this waits for the answer and not for the state before it.
    ASSERT_TRUE(Pump([&] { return LoginSettled(); }));
    EXPECT_EQ(TextOf("LoginMessage"), GetParam().message);
    EXPECT_TRUE(screen_.loginButton->interactable);
    EXPECT_FALSE(Active("AccountChooserPanel"));
    EXPECT_FALSE(KeyringPassword());
    EXPECT_FALSE(Settings().HasKey("Username"));
}

// The last argument names each case after its field, as in "WrongPassword". Such names may hold
// only letters, digits and underscores and must differ from one another.
INSTANTIATE_TEST_SUITE_P(
    Refusals, OnlineSignInFailure,
    testing::Values(FailureCase{"WrongPassword", "anna", "not hers", "Wrong user name or password."},
                    FailureCase{"UnknownUser", "nobody", "x", "Wrong user name or password."},
                    FailureCase{"EmptyFields", "", "", "Wrong user name or password."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineSignIn, ARememberedPasswordTheServerRefusesIsForgottenNotRetried) {
    // The keyring holds a password that is not anna's, so the automatic sign-in at the start gets
    // refused.
    ASSERT_EQ(Keyring().Store("Password", "changed since", "test").status,
              Engine::CredentialStore::Status::Ok);
    Settings().SetInt("RememberMe", 1);
    Settings().SetString("Username", "anna");
    Build();
    // The panel can look settled before the automatic sign-in has begun, so the wait also asks for
    // a message, which comes only with the answer.
    ASSERT_TRUE(Pump([&] { return LoginSettled() && !TextOf("LoginMessage").empty(); }));
    // Sixty more frames give a repeated attempt time to show; the client has to be idle still.
    IdleFrames(60);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(TextOf("LoginMessage"), "Wrong user name or password.");
    EXPECT_EQ(screen_.manager->usernameInput->text(), "anna");
    EXPECT_FALSE(KeyringPassword());
    EXPECT_FALSE(Corvex::Rest::RestManager::AccessToken());

    // The person types the new one and goes on.
    Type("anna", kAnnaPassword, true);
    // The earlier refusal must not block a new attempt, and this one stores the new password in
    // the emptied keyring.
    PressSignIn();
    ASSERT_TRUE(Pump([&] { return AtChooser(); }));
    EXPECT_EQ(KeyringPassword(), kAnnaPassword);
}

TEST_F(OnlineSignIn, NoServerSaysItCannotBeReachedAndKeepsTheRememberedPassword) {
    ASSERT_EQ(Keyring().Store("Password", kAnnaPassword, "test").status,
              Engine::CredentialStore::Status::Ok);
    Settings().SetInt("RememberMe", 1);
    Settings().SetString("Username", "anna");
    // Nothing listens at this address, so the connection fails before a server can judge the
    // password. That is the difference from a refusal, after which the password is deleted.
    Build(RestTest::ClosedPortUrl());
    ASSERT_TRUE(Pump([&] { return LoginSettled() && !TextOf("LoginMessage").empty(); }));
    EXPECT_EQ(TextOf("LoginMessage"),
              "The server cannot be reached. Check the connection and try again.");
    EXPECT_EQ(KeyringPassword(), kAnnaPassword);  // not the password's fault
    EXPECT_TRUE(screen_.loginButton->interactable);
}

TEST_F(OnlineSignIn, AServerFailureSaysSo) {
    // Answers each request with status 500 and an HTML body, so the client meets a failure that is
    // neither a refusal nor a lost connection and cannot read the reply as JSON.
    RestTest::RecordingServer broken([](const RestTest::RecordedRequest&) {
        return RestTest::ScriptedReply{500, "<html>down</html>", "text/html"};
    });
    Build(broken.BaseUrl());
    IdleFrames(2);
    Type("anna", kAnnaPassword, false);
    PressSignIn();
    ASSERT_TRUE(Pump([&] { return LoginSettled(); }));
    EXPECT_EQ(TextOf("LoginMessage"), "The server could not sign you in. Please try again later.");
}

// The password starts out in the settings and the keyring is empty. It has to be moved before the
// sign-in uses it, and this one start does both.
TEST_F(OnlineSignIn, AnOldPasswordKeyMovesToTheKeyringAndSignsIn) {
    Settings().SetInt("RememberMe", 1);
    Settings().SetString("Username", "anna");
    Settings().SetString("Password", kAnnaPassword);
    Build();
    ASSERT_TRUE(Pump([&] { return AtChooser(); }));
    EXPECT_FALSE(Settings().HasKey("Password"));
    // HasKey asks the store in memory, so the file is searched as well, to show that the text has
    // left the disk.
    EXPECT_EQ(TestSupport::ReadFile(Settings().File()).find("p\xC3\xA4ssword"), std::string::npos);
    EXPECT_EQ(KeyringPassword(), kAnnaPassword);
}

TEST_F(OnlineSignIn, AFailedAccountFetchSaysSoOnTheChooser) {
    Build();
    IdleFrames(2);
    Type("anna", kAnnaPassword, false);
    PressSignIn();
    ASSERT_TRUE(Pump([&] { return AtChooser(); }));
    // The tokens are changed only after the account list has arrived, so the sign-in succeeds and
    // the failure falls on the fetch behind the enter button.
    Corvex::Rest::RestManager::SetAccessToken("revoked");  // and no refresh token will do
    // The running engine's settings are changed, not a copy, so the next request goes to the
    // closed port.
    Corvex::Framework::AppEngine::Instance()->appSettings->RestHost = RestTest::ClosedPortUrl();
    screen_.chooser->enterButton->Press();
    // Idle alone could hold before the request is sent; the button is disabled by the press and
    // comes back when the failure has been handled.
    ASSERT_TRUE(Pump([&] { return Idle() && screen_.chooser->enterButton->interactable; }));
    EXPECT_EQ(TextOf("AccountMessage"),
              "The server cannot be reached. Check the connection and try again.");
    EXPECT_TRUE(Active("AccountChooserPanel"));
    EXPECT_FALSE(Active("MainMenuPanel"));
}

TEST_F(OnlineSignIn, SignOutForgetsPasswordAndTokensAndChangePlayerReopensTheChooser) {
    Build();
    IdleFrames(2);
    Type("anna", kAnnaPassword, true);
    PressSignIn();
    ASSERT_TRUE(Pump([&] { return AtChooser(); }));
    // The dropdown has not been touched, so its first entry, ANNA-1, is entered.
    screen_.chooser->enterButton->Press();
    ASSERT_TRUE(Pump([&] { return AtMainMenu(); }));
    EXPECT_EQ(Player::ID, std::optional<std::string>("ANNA-1"));

    screen_.manager->OpenPlayerSelection();
    EXPECT_TRUE(Active("AccountChooserPanel"));
    EXPECT_FALSE(Active("MainMenuPanel"));
    // The chooser reopens on the account in use, ANNA-1 at value 0, and value 1 below is ANNA-2.
    // No second sign-in is needed for the change.
    EXPECT_EQ(screen_.chooser->identifierDropdown->Value(), 0);
    screen_.chooser->identifierDropdown->SetValue(1);
    screen_.chooser->enterButton->Press();
    ASSERT_TRUE(Pump([&] { return AtMainMenu(); }));
    EXPECT_EQ(Player::ID, std::optional<std::string>("ANNA-2"));

    // The checks follow without a frame in between, so signing out has to finish within the call.
    screen_.manager->SignOut();
    EXPECT_TRUE(Active("LoginPanel"));
    EXPECT_FALSE(Active("MainMenuPanel"));
    EXPECT_FALSE(KeyringPassword());
    EXPECT_FALSE(Corvex::Rest::RestManager::AccessToken());
    EXPECT_FALSE(Corvex::Rest::RestManager::HasRefreshToken());
    EXPECT_FALSE(Player::ID);
    EXPECT_TRUE(GameManager::PlayerAccounts().empty());
    // The user name is left in its field for the next sign-in, while the password field is emptied
    // along with the keyring.
    EXPECT_EQ(screen_.manager->usernameInput->text(), "anna");
    EXPECT_EQ(screen_.manager->passwordInput->text(), "");
}

}  // namespace
