// The online sign-in from pressing "Sign in" to the main menu of the account chosen last: the
// token request, the account list, the account with its save, the password kept in the
// keyring. Against the development backend on this machine (its own process, as in the tests)
// and a real keyring (gnome-keyring-daemon on a private session bus), the login scene driven
// headless: the frames cost nothing here, so a window at 60 frames a second adds up to a frame
// per request on top.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/AppEngine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "rest/DevServerProcess.h"
#include "rest/FramePump.h"
#include "rest/RestManager.h"
#include "signin/AccountSession.h"
#include "signin/LoginScreen.h"
#include "support/PrivateSessionBus.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kPassword = "bench-password";

void BM_SignInToMainMenu(benchmark::State& state) {
    TestSupport::TempDir data;
    Engine::Files::SetDataDir(data.Path());
    Engine::SettingsStore::OpenShared(data / "settings.json");
    Engine::Resources::SetRoot(EB_ASSETS_DIR);
    Engine::SetLogFile(data / "bench.log");

    RestTest::DevServerProcess server;
    server.AddUser("anna", kPassword);
    server.AddAccount("anna", "ANNA-1", "Anna", "Berg");
    server.AddAccount("anna", "ANNA-2", "Anni", "Berg");
    server.Start();
    std::string whyNot;
    auto bus = TestSupport::PrivateSessionBus::Start(
        TestSupport::PrivateSessionBus::With::SecretService, whyNot);
    if (!bus) {
        state.SkipWithError(("no keyring: " + whyNot).c_str());
        return;
    }

    Engine::HeadlessDriver driver;
    auto& engine = Engine::CreateObject("AppEngine").AddComponent<Corvex::Framework::AppEngine>();
    Corvex::Settings::AppSettings settings;
    settings.OfflineVersion = false;
    settings.RestHost = server.BaseUrl();
    settings.ApiKey = RestTest::kClientId;
    settings.SecretAppID = RestTest::kClientSecret;
    engine.appSettings = settings;
    auto& client = Engine::CreateObject("RestManager").AddComponent<Corvex::Rest::RestManager>();
    Engine::CreateObject("EventSystem").AddComponent<Engine::UI::EventSystem>();
    auto& canvas = Engine::CreateObject("Canvas");
    canvas.AddComponent<Engine::UI::RectTransform>();
    canvas.AddComponent<Engine::UI::Canvas>();
    auto& menu = Engine::UI::CreateStretchedUIObject("MainMenuPanel", canvas);
    const SignIn::LoginScreen screen = SignIn::BuildLoginScreen(canvas, &menu.gameObject());
    Engine::SettingsStore::Shared().SetString("PlayerIdentifier", "ANNA-2");
    driver.AdvanceFrame();

    for (auto _ : state) {
        screen.manager->usernameInput->SetText("anna");
        screen.manager->passwordInput->SetText(kPassword);
        screen.manager->rememberMeToggel->SetIsOn(true);
        screen.loginButton->Press();
        const bool reached = RestTest::PumpUntil(driver, client.Transport(), [&] {
            return SignIn::SessionOpen() && menu.gameObject().ActiveInHierarchy();
        });
        if (!reached) {
            state.SkipWithError("the main menu never opened");
            break;
        }
        state.PauseTiming();
        screen.manager->SignOut();
        driver.AdvanceFrame();
        state.ResumeTiming();
    }
    Engine::World::Reset();
}
BENCHMARK(BM_SignInToMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
