// The online game in a real window on a virtual X display, with real mouse and key events
// from xdotool, against the development backend the test starts and a real keyring on a
// private session bus: signing in with remember-me, choosing the second of three accounts,
// paying the first bill (the save goes to the server), and the next start signed in
// automatically with that account's save. Then what a person sees when it goes wrong: a wrong
// password, a server that is gone, a system without a keyring. Pictures are kept beside the
// test program (online_window_*.png), with the game's logs.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "WindowTest.h"
#include "engine/paint/RgbaImage.h"
#include "rest/DevServerProcess.h"
#include "support/PrivateSessionBus.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kPassword = "anna's w\xC3\xBCrd/42";

class OnlineWindow : public DisplayWindowTest {
protected:
    OnlineWindow() : DisplayWindowTest("online_window") {}

    void SetUp() override {
        DisplayWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        server.AddUser("anna", kPassword);
        server.AddAccount("anna", "ANNA-1", "Anna", "Berg");
        server.AddAccount("anna", "ANNA-2", "Anni", "Bergson");
        server.AddAccount("anna", "ANNA-3", "Ann", "Bergmann");
        // The server knows the game by the client id and secret its settings carry.
        const auto settings = nlohmann::json::parse(
            TestSupport::ReadFile(fs::path(EB_SOURCE_DIR) / "assets/data/app_settings.json"));
        clientId = settings.at("ApiKey").get<std::string>();
        clientSecret = settings.at("SecretAppID").get<std::string>();
        server.Start(clientId, clientSecret);
    }

    // Starts the game online against `restHost`; its log and output are named after the test
    // and `name`.
    Process StartOnline(const std::string& name, const std::string& restHost,
                        std::map<std::string, std::string> environment = {}) {
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        from = 0;
        return StartGame({"--data-dir", data.string(), "--seed", "1", "--online", "--rest-host",
                          restHost},
                         test + "_" + name, std::move(environment));
    }
    // Where the game reported the element (the line from `from` on); moves `from` past it.
    Point Reported(const std::string& text) {
        return DisplayWindowTest::Reported(text, from).value_or(Point{});
    }
    void ClickReported(const std::string& text) { Click(Reported(text)); }
    // Real key events into the focused text field.
    void Type(const std::string& text) {
        Xdotool({"windowfocus", "--sync", window});
        Xdotool({"type", "--delay", "40", text});
        std::this_thread::sleep_for(150ms);
    }
    void KeepPicture(const std::string& name) {
        const auto picture = SettledScreen(20s);
        ASSERT_TRUE(picture.has_value()) << "the screen did not settle for " << name;
        Keep(name);
    }

    // The first bill of the month paid exactly, as in the offline window test.
    void PayTheFirstBill();

    void SignInByHand(const std::string& password, bool remember) {
        ClickReported("Shown UsernameInput at");
        Type("anna");
        ClickReported("Shown PasswordInput at");
        Type(password);
        if (remember)
            ClickReported("Shown RememberMeToggle at");
    }

    // Every file the game wrote (the data folder, its config, its logs and what it printed):
    // none may hold `secret` in any form a file could.
    void ExpectNowhere(const std::string& secret) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(temp.Path()))
            if (entry.is_regular_file() &&
                (entry.path().extension() == ".log" || entry.path().extension() == ".out" ||
                 entry.path().string().rfind(data.string(), 0) == 0))
                files.push_back(entry.path());
        for (const auto& file : files) {
            const std::string content = TestSupport::ReadFile(file);
            EXPECT_EQ(content.find(secret), std::string::npos) << file << " holds it";
        }
    }

    RestTest::DevServerProcess server;
    std::string clientId;
    std::string clientSecret;
    fs::path data = temp / "data";
    std::size_t from = 0;
};

void OnlineWindow::PayTheFirstBill() {
    ClickReported("Popup New Month Right at");
    ClickReported(" Left at");  // "Start" on the first event
    const auto cost = PaymentOpened(from);
    ASSERT_TRUE(cost);
    const Point zone = Reported("Shown DropZone at");
    std::this_thread::sleep_for(1s);  // the screen's fade is over
    KeepPicture("payment");
    LayExactly(*cost, zone);
    ASSERT_FALSE(HasFailure());
    ClickReported("Shown PayButton at");
    ClickReported("Popup Congratulations! Right at");
}

// The save the server holds for the account, read through its API as any client would.
std::string SaveOnServer(int port, const std::string& identifier, const std::string& clientId,
                         const std::string& clientSecret) {
    httplib::Client client("127.0.0.1", port);
    const auto token = client.Post("/oauth/v2/token",
                                   httplib::Params{{"grant_type", "password"},
                                                   {"username", "anna"},
                                                   {"password", kPassword},
                                                   {"client_id", clientId},
                                                   {"client_secret", clientSecret}});
    if (!token || token->status != 200)
        return {};
    const std::string body = token->body;
    const auto at = body.find("\"access_token\":\"") + 16;
    const std::string access = body.substr(at, body.find('"', at) - at);
    const auto account =
        client.Post("/api/v2/gameaccount/get", httplib::Headers{{"Authorization", "Bearer " + access}},
                    httplib::Params{{"GameAccountIdentifier", identifier}});
    return account && account->status == 200 ? account->body : std::string();
}

TEST_F(OnlineWindow, SignInChooseAnAccountPayAndComeBackSignedIn) {
    std::string whyNot;
    auto bus = TestSupport::PrivateSessionBus::Start(TestSupport::PrivateSessionBus::With::SecretService,
                                                     whyNot);
    ASSERT_TRUE(bus) << whyNot;
    {
        Process game = StartOnline("first", server.BaseUrl());
        ASSERT_TRUE(WaitFor("First frame drawn", 0, 30s)) << "the window never showed";
        FindWindow();
        SignInByHand(kPassword, true);
        KeepPicture("login");
        ClickReported("Shown LoginButton at");
        // The chooser: the second of three accounts, picked from the dropdown's list, which
        // opens below it with one row per account.
        const auto dropdownLine = WaitFor("Shown AccountDropdown at", from, 30s);
        ASSERT_TRUE(dropdownLine);
        const std::string line = Lines()[*dropdownLine];
        from = *dropdownLine + 1;
        Point dropdown = *PointIn(line);
        int w = 0, h = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + line.find(" size ") + 6, "%dx%d", &w, &h), 2);
        KeepPicture("chooser");
        Click(dropdown);
        KeepPicture("dropdown");
        // Rows are as tall as 64 reference units; the window shows 1920x1080 at 1280x720.
        const int row = 64 * 720 / 1080;
        Click({dropdown.x, dropdown.y + h / 2 + row + row / 2});
        KeepPicture("chooser_second");
        ClickReported("Shown EnterButton at");
        ASSERT_TRUE(WaitFor("Playing game account ANNA-2 without a save", 0, 30s));
        KeepPicture("menu");
        // The settings hold "Change player" and "Sign out" for the online game.
        // (In the corner since the start screen, so reported before.)
        const auto settingsLine = WaitFor("Shown SettingsButton at", 0);
        ASSERT_TRUE(settingsLine);
        Click(*PointIn(Lines()[*settingsLine]));
        KeepPicture("settings");
        Key("Escape");
        ClickReported("Shown PlayButton at");
        PayTheFirstBill();
        ASSERT_TRUE(WaitFor("Save completed", from, 30s)) << "the save did not reach the server";
        Close(game);
    }
    const std::string account = SaveOnServer(server.Port(), "ANNA-2", clientId, clientSecret);
    EXPECT_NE(account.find("PerfectPayments"), std::string::npos) << account.substr(0, 300);
    EXPECT_EQ(SaveOnServer(server.Port(), "ANNA-1", clientId, clientSecret).find("PerfectPayments"), std::string::npos);

    // The next start signs in by itself and opens the main menu with ANNA-2's save.
    {
        Process game = StartOnline("again", server.BaseUrl());
        ASSERT_TRUE(WaitFor("Playing game account ANNA-2 with its save", 0, 60s))
            << "no automatic sign-in";
        const auto menu = WaitFor("Main menu ", 0, 10s);
        ASSERT_TRUE(menu);
        std::printf("%s\n", Lines()[*menu].c_str());  // the figure: sign-in to main menu
        ASSERT_TRUE(WaitFor("Shown PlayButton at", 0, 30s));
        EXPECT_FALSE(Logged("Shown AccountDropdown"));
        KeepPicture("menu_again");
        Close(game);
    }
    ExpectNowhere(kPassword);
    ExpectNowhere("w\\u00fcrd");
    ExpectNowhere(clientSecret);
    ExpectNowhere("access_token");
    ExpectNowhere("refresh_token");
}

TEST_F(OnlineWindow, AWrongPasswordAndAServerThatIsGoneSayWhy) {
    std::string whyNot;
    auto bus = TestSupport::PrivateSessionBus::Start(TestSupport::PrivateSessionBus::With::SecretService,
                                                     whyNot);
    ASSERT_TRUE(bus) << whyNot;
    Process game = StartOnline("refused", server.BaseUrl());
    ASSERT_TRUE(WaitFor("First frame drawn", 0, 30s));
    FindWindow();
    SignInByHand("not her password", false);
    const Point login = Reported("Shown LoginButton at");
    Click(login);
    ASSERT_TRUE(WaitFor("Login panel says: Wrong user name or password.", 0, 30s));
    KeepPicture("wrong_password");

    // The server goes away; the next try says so well within the request time-out and the
    // game goes on answering.
    server.Stop();
    const auto pressed = std::chrono::steady_clock::now();
    const std::size_t before = Lines().size();
    Click(login);
    ASSERT_TRUE(WaitFor("Login panel says: The server cannot be reached.", before, 30s));
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 30s);
    KeepPicture("no_server");
    const std::size_t again = Lines().size();
    Click(login);
    EXPECT_TRUE(WaitFor("Sign-in failed", again, 30s)) << "the game no longer answers";
    Close(game);
}

TEST_F(OnlineWindow, WithoutAKeyringOnlyTheUserNameIsRemembered) {
    std::string whyNot;
    auto bus =
        TestSupport::PrivateSessionBus::Start(TestSupport::PrivateSessionBus::With::Nothing, whyNot);
    ASSERT_TRUE(bus) << whyNot;
    {
        Process game = StartOnline("first", server.BaseUrl());
        ASSERT_TRUE(WaitFor("First frame drawn", 0, 30s));
        FindWindow();
        SignInByHand(kPassword, true);
        KeepPicture("no_keyring");
        ClickReported("Shown LoginButton at");
        ASSERT_TRUE(WaitFor("Shown EnterButton at", from, 30s));
        EXPECT_TRUE(Logged("The password cannot be remembered"));
        Close(game);
    }
    {
        Process game = StartOnline("again", server.BaseUrl());
        ASSERT_TRUE(WaitFor("Shown UsernameInput at", 0, 30s));
        std::this_thread::sleep_for(1s);
        EXPECT_FALSE(Logged("oauth/v2/token")) << "it signed in without a password";
        KeepPicture("no_keyring_again");
        Close(game);
    }
    ExpectNowhere(kPassword);
    ExpectNowhere("w\\u00fcrd");
    ExpectNowhere(clientSecret);
}

}  // namespace
}  // namespace E2e
