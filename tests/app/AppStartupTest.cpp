// The start of the app as it runs: a start scene with the engine object (which carries the
// scene manager and its overlay), the start-up step, and a main menu scene, driven headless
// at a fixed step.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AppEngine.h"
#include "app/ApplicationInit.h"
#include "app/FadeCanvasGroupUI.h"
#include "app/MessageType.h"
#include "app/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Device.h"
#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/MessageBus.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace {

using Corvex::Framework::AppEngine;
using Corvex::Framework::MessageType;
using Corvex::Framework::SceneManager;
using Corvex::Settings::AppSettings;
using Engine::MessageBus;
using Nerida::Tools::FadeCanvasGroupUI;

// At 0.05 s a frame, the 2 s wait of the start-up step takes about 40 frames and a 0.5 s fade
// about 10.
constexpr float STEP = 0.05f;
// Slack for rounding: 0.05f is not exactly 0.05, so a sum of steps can land just beside 2.0 or
// 0.5.
constexpr double EPS = 1e-4;

// One notification of the scene manager, with the game time it arrived at.
struct Notice {
    int topic;
    // Stays empty for ChangeSceneEnded, whose message carries a bool and no name.
    std::string scene;
    // Empty for the two started topics, which report no outcome, so a missing result can't be
    // mistaken for a failed one.
    std::optional<bool> success;
    double time;
};

// Records what the scene manager announces while the driver steps the app. The builders count
// their runs and note the game time, and the tests compare those with the recorded notices.
class AppStartup : public ::testing::Test {
protected:
    // The settings are filled in before a scene can be built, because BuildStart copies them, and
    // Listen subscribes before the first load so that no notice is missed.
    void SetUp() override {
        Engine::SettingsStore::OpenShared(temp / "settings.json");
        settings.AppVersion = "1.4";
        settings.MainMenuScene = "MainMenu";
        driver.RegisterScene("Start", [this](Engine::Scene& scene) { BuildStart(scene); });
        driver.RegisterScene("MainMenu", [this](Engine::Scene& scene) {
            ++mainMenuBuilds;
            mainMenuBuiltAt = Engine::Time::GameTime();
            scene.CreateObject("Menu");
        });
        driver.RegisterScene("Hud", [](Engine::Scene& scene) { scene.CreateObject("HudRoot"); });
        Listen();
    }

    // Runs on each load of "Start", so a second load makes a second engine object. The duplicate
    // test depends on that.
    void BuildStart(Engine::Scene& scene) {
        ++startBuilds;
        Engine::SceneObject& engineObject = scene.CreateObject("AppEngine");
        auto& engine = engineObject.AddComponent<AppEngine>();
        engine.appSettings = settings;

        auto& label = Engine::UI::CreateUIObject("Version", &engineObject);
        engine.appVersionLabel = &label.gameObject().AddComponent<Engine::UI::Text>();

        auto& overlay = Engine::UI::CreateUIObject("Overlay", &engineObject);
        overlay.gameObject().AddComponent<Engine::UI::Canvas>().sortingOrder = 1000;
        overlay.gameObject().AddComponent<Engine::UI::CanvasGroup>();
        auto& fade = overlay.gameObject().AddComponent<FadeCanvasGroupUI>();
        // Copied at build time: a test that wants another duration must set the fixture's field
        // before it loads "Start".
        fade.fadeDuration = fadeDuration;
        auto& curtain = Engine::UI::CreateUIObject("Curtain", &overlay.gameObject());
        // The curtain goes on and off with the overlay, which lets a test tell by name whether the
        // overlay's objects are off.
        fade.objectsToDisable = {&curtain.gameObject()};

        // The manager sits on the engine object itself, so it persists with it through scene
        // changes and is destroyed with it.
        auto& manager = engineObject.AddComponent<SceneManager>();
        manager.fadeCanvasGroupUI = &fade;

        // After the engine object, which moves itself to the persistent scene as it wakes:
        // the roots that follow it must still wake up.
        scene.CreateObject("Init").AddComponent<Ambrel::AppInit::ApplicationInit>();
    }

    // Subscribes to the started and ended topics but not to the requests, so the subscriber counts
    // of ChangeScene and AddScene stay those of the app.
    void Listen() {
        for (int topic : {MessageType::ChangeSceneStarted, MessageType::AddSceneStarted}) {
            // The topic is captured by value because the loop variable is gone by the time a
            // message arrives.
            MessageBus::Subscribe<std::string>(topic, [this, topic](std::string name) {
                notices.push_back({topic, name, std::nullopt, Engine::Time::GameTime()});
            });
        }
        MessageBus::Subscribe<bool>(MessageType::ChangeSceneEnded, [this](bool ok) {
            notices.push_back({MessageType::ChangeSceneEnded, "", ok, Engine::Time::GameTime()});
            // The opacity has to be read inside the handler, since the fade-out lowers it
            // afterwards. A refused or failed request leaves the earlier sample as it was.
            if (ok)
                alphaWhenEnded = Overlay().canvasGroup->alpha;
        });
        MessageBus::Subscribe<std::string, bool>(
            MessageType::AddSceneEnded, [this](std::string name, bool ok) {
                notices.push_back({MessageType::AddSceneEnded, name, ok, Engine::Time::GameTime()});
            });
    }

    // Needs a built start scene, as the search result is dereferenced directly. The overlay is
    // looked up on each call, so no pointer is kept across scene loads.
    FadeCanvasGroupUI& Overlay() { return *Engine::FindFirstObjectOfType<FadeCanvasGroupUI>(true); }
    SceneManager& Manager() { return *SceneManager::Instance(); }

    // Loads the start scene and runs until the main menu is shown and the change is over.
    void StartUp() {
        // ASSERT_TRUE returns from the function it stands in, which is why this helper has to
        // return void.
        ASSERT_TRUE(driver.LoadSceneNow("Start"));
        startedAt = Engine::Time::GameTime();
        // The build is awaited first because the manager is idle until the start-up step posts its
        // request; waiting for IsLoading to be false could otherwise end before the change began.
        ASSERT_TRUE(driver.AdvanceUntil([&] { return mainMenuBuilds > 0; }, 200));
        ASSERT_TRUE(driver.AdvanceUntil([&] { return !Manager().IsLoading(); }, 200));
    }

    // Returns copies in order of arrival, so a result held by a test doesn't grow when later
    // notices come in. Call it again to see them.
    std::vector<Notice> Of(int topic) const {
        std::vector<Notice> out;
        for (const auto& n : notices)
            if (n.topic == topic)
                out.push_back(n);
        return out;
    }

    // Declared first and so destroyed last: the directory with the settings file outlives the
    // driver.
    TestSupport::TempDir temp;
    Engine::HeadlessDriver driver{STEP};
    AppSettings settings;
    float fadeDuration = 0.5f;
    int startBuilds = 0;
    int mainMenuBuilds = 0;
    // Game time doesn't go below zero here, so -1 means the main menu has not been built yet.
    double mainMenuBuiltAt = -1.0;
    double startedAt = 0.0;
    // Outside the range of an opacity, so a check against 1 fails if no successful change was ever
    // announced.
    float alphaWhenEnded = -1.0f;
    std::vector<Notice> notices;
};

TEST_F(AppStartup, TwoSecondsAfterTheFirstFrameTheMainMenuReplacesTheStartScene) {
    StartUp();
    const auto started = Of(MessageType::ChangeSceneStarted);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].scene, "MainMenu");
    // The first frame of the start scene is the one it was loaded in; the step waits 2 s of
    // game time from there (to the frame, at a fixed step).
    EXPECT_GE(started[0].time - startedAt, 2.0 - EPS);
    // One step of tolerance, because the wait can end only on a frame: the request comes between
    // 2.0 and 2.05 s after the load.
    EXPECT_LE(started[0].time - startedAt, 2.0 + STEP + EPS);

    const auto ended = Of(MessageType::ChangeSceneEnded);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].success, true);
    EXPECT_EQ(alphaWhenEnded, 1.0f);  // the screen was covered while the scene changed

    EXPECT_NE(Engine::Scenes::Find("MainMenu"), nullptr);
    EXPECT_EQ(Engine::Scenes::Find("Start"), nullptr);
    // The start-up object was a root of the start scene and went with it, unlike the engine
    // object, which had moved to the persistent scene.
    EXPECT_EQ(Engine::FindObjectByName("Init"), nullptr);
    EXPECT_EQ(mainMenuBuilds, 1);

    // Uncovered again, its objects off.
    EXPECT_EQ(Overlay().canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(Overlay().visible);
    EXPECT_EQ(Engine::FindObjectByName("Curtain"), nullptr);
}

// Measures the change from its request: the fade-in comes first, then the load, and the end is
// announced in the frame that builds the menu.
TEST_F(AppStartup, FadeTimesFrameTheLoad) {
    StartUp();
    const double requestedAt = Of(MessageType::ChangeSceneStarted).at(0).time;
    // The load is asked for when the fade-in has had its 0.5 s and runs in the next frame.
    EXPECT_GE(mainMenuBuiltAt - requestedAt, 0.5 - EPS);
    // Ten frames of fade and at most one more for the load give a window of 0.5 to 0.55 s.
    EXPECT_LE(mainMenuBuiltAt - requestedAt, 0.5 + STEP + EPS);
    EXPECT_NEAR(Of(MessageType::ChangeSceneEnded).at(0).time, mainMenuBuiltAt, EPS);
}

// Spells out the steps of StartUp because it has to read the clock between the two waits, when the
// menu is built and when the manager is free.
TEST_F(AppStartup, ANewRequestIsAcceptedWhenTheFadeOutHasHadItsTime) {
    ASSERT_TRUE(driver.LoadSceneNow("Start"));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return mainMenuBuilds > 0; }, 200));
    const double loadedAt = Engine::Time::GameTime();
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !Manager().IsLoading(); }, 200));
    const double freeAt = Engine::Time::GameTime();
    EXPECT_GE(freeAt - loadedAt, 0.5 - EPS);
    EXPECT_LE(freeAt - loadedAt, 0.5 + STEP + EPS);
}

TEST_F(AppStartup, ARequestDuringTheChangeIsRefusedAtOnce) {
    ASSERT_TRUE(driver.LoadSceneNow("Start"));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !Of(MessageType::ChangeSceneStarted).empty(); }));
    // Three frames are 0.15 s, well inside the 0.5 s fade-in, so the next request meets a change
    // that has not loaded anything yet.
    driver.AdvanceFrames(3);
    MessageBus::Post(MessageType::ChangeScene, std::string("Hud"));
    auto ended = Of(MessageType::ChangeSceneEnded);
    ASSERT_EQ(ended.size(), 1u);  // answered inside the post
    EXPECT_EQ(ended[0].success, false);
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !Manager().IsLoading(); }, 200));
    EXPECT_EQ(Engine::Scenes::Find("Hud"), nullptr);
    EXPECT_NE(Engine::Scenes::Find("MainMenu"), nullptr);
    // A refused request is answered with an ended notice alone. The one start recorded here
    // belongs to the change to the main menu.
    EXPECT_EQ(Of(MessageType::ChangeSceneStarted).size(), 1u);
}

TEST_F(AppStartup, ChangeSceneTwiceInOneFrameLoadsOnce) {
    ASSERT_TRUE(driver.LoadSceneNow("Start"));
    // One frame in, the start-up step is still far from its 2 s, so both requests come from this
    // test. The load follows after about 0.5 s and removes the start scene, and the step with it,
    // before it can post a third.
    driver.AdvanceFrame();
    MessageBus::Post(MessageType::ChangeScene, std::string("MainMenu"));
    MessageBus::Post(MessageType::ChangeScene, std::string("MainMenu"));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !Manager().IsLoading(); }, 200));
    EXPECT_EQ(mainMenuBuilds, 1);
    EXPECT_EQ(Of(MessageType::ChangeSceneStarted).size(), 1u);
    const auto ended = Of(MessageType::ChangeSceneEnded);
    ASSERT_EQ(ended.size(), 2u);
    // The refusal comes first although it answers the second request: it is sent inside the post,
    // while the accepted request ends only after the fade-in and the load.
    EXPECT_EQ(ended[0].success, false);
    EXPECT_EQ(ended[1].success, true);
}

TEST_F(AppStartup, AddSceneDuringAChangeLoadsItAndLeavesTheChangeAlone) {
    Engine::LogCapture log;
    ASSERT_TRUE(driver.LoadSceneNow("Start"));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return mainMenuBuilds > 0; }, 200));
    ASSERT_TRUE(Manager().IsLoading());  // fading out
    MessageBus::Post(MessageType::AddScene, std::string("Hud"));
    // No frame has run since the post, so the line must have been written while the message was
    // handled.
    EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Add scene Hud"));
    ASSERT_EQ(Of(MessageType::AddSceneStarted).size(), 1u);
    // The added scene has to be in before the 0.5 s fade-out is over, or the checks below would
    // find the manager idle.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !Of(MessageType::AddSceneEnded).empty(); }));
    const auto added = Of(MessageType::AddSceneEnded).at(0);
    EXPECT_EQ(added.scene, "Hud");
    EXPECT_EQ(added.success, true);
    EXPECT_NE(Engine::Scenes::Find("Hud"), nullptr);
    EXPECT_NE(Engine::Scenes::Find("MainMenu"), nullptr);
    // Still changing, and still refusing.
    EXPECT_TRUE(Manager().IsLoading());
    MessageBus::Post(MessageType::ChangeScene, std::string("Start"));
    // The list already holds the successful end of the change to the main menu, so the refusal is
    // its last entry.
    EXPECT_EQ(Of(MessageType::ChangeSceneEnded).back().success, false);
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !Manager().IsLoading(); }, 200));
}

TEST_F(AppStartup, AnUnknownSceneEndsTheChangeAsFailedAndFreesTheManager) {
    ASSERT_TRUE(driver.LoadSceneNow("Start"));
    driver.AdvanceFrame();
    MessageBus::Post(MessageType::ChangeScene, std::string("Nowhere"));
    // Fade-in, failed load and fade-out take about 1 s, so this is over before the start-up step,
    // still alive in the old scene, posts its own request at 2 s. The single ended notice below
    // relies on that.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !Manager().IsLoading(); }, 200));
    const auto ended = Of(MessageType::ChangeSceneEnded);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].success, false);
    EXPECT_NE(Engine::Scenes::Find("Start"), nullptr);  // the old scene stays
    EXPECT_EQ(Overlay().canvasGroup->alpha, 0.0f);      // and is uncovered again
    // The manager takes the next request.
    MessageBus::Post(MessageType::ChangeScene, std::string("MainMenu"));
    // True without another frame: an accepted request marks the manager as loading inside the
    // post.
    EXPECT_TRUE(Manager().IsLoading());
}

TEST_F(AppStartup, TheEngineObjectSurvivesAndASecondOneRemovesItself) {
    StartUp();
    AppEngine* engine = AppEngine::Instance();
    ASSERT_NE(engine, nullptr);
    // Both pointers are taken before the second load, to show afterwards that the first instances
    // were kept and not replaced by equal ones.
    SceneManager* manager = SceneManager::Instance();
    EXPECT_TRUE(engine->gameObject().GetScene()->IsPersistent());
    ASSERT_NE(AppEngine::Settings(), nullptr);
    EXPECT_EQ(AppEngine::Settings()->MainMenuScene, "MainMenu");

    Engine::LogCapture log;
    ASSERT_TRUE(driver.LoadSceneNow("Start"));
    driver.AdvanceFrame();
    EXPECT_EQ(startBuilds, 2);
    EXPECT_EQ(Engine::FindObjectsOfType<AppEngine>(true).size(), 1u);
    EXPECT_EQ(AppEngine::Instance(), engine);
    EXPECT_EQ(SceneManager::Instance(), manager);
    size_t duplicates = 0;
    // Each comparison adds 0 or 1, so the sum is the number of matching error lines.
    for (const auto& line : log.Lines())
        duplicates += line.level == Engine::LogLevel::Error &&
                      line.text == "You can not have more than one instance of the AppEngine.";
    EXPECT_EQ(duplicates, 1u);
    // The duplicate's manager went with it: one handler of each request remains.
    EXPECT_EQ(MessageBus::SubscriberCount(MessageType::ChangeScene), 1);
    // The fixture listens to neither request topic, so the one subscriber left is the surviving
    // manager.
    EXPECT_EQ(MessageBus::SubscriberCount(MessageType::AddScene), 1);
}

TEST_F(AppStartup, StartUpDeletesTheAccountKeyShowsTheVersionAndKeepsTheScreenOn) {
    // Both keys are stored before the load because the start-up work is done by the time it
    // returns. "Language" shows that other keys are kept.
    Engine::SettingsStore::Shared().SetString("Account", "left by an older run");
    Engine::SettingsStore::Shared().SetString("Language", "de");
    ASSERT_TRUE(driver.LoadSceneNow("Start"));
    EXPECT_FALSE(Engine::SettingsStore::Shared().HasKey("Account"));
    EXPECT_EQ(Engine::SettingsStore::Shared().GetString("Language"), "de");
    auto* label = Engine::FindObjectByName("Version")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(label->text, "v 1.4");
    EXPECT_EQ(Engine::Screen::SleepTimeout(), Engine::Screen::NEVER_SLEEP);
}

TEST_F(AppStartup, ManagedUpdateIsCalledOncePerFrameWhileTheEngineLives) {
    int calls = 0;
    // The event belongs to the class and not to an instance, so it can be subscribed to before an
    // engine exists and the subscription outlives the engine.
    const auto token = AppEngine::ManagedUpdate.Subscribe([&] { ++calls; });
    ASSERT_TRUE(driver.LoadSceneNow("Start"));
    // Loading may already have raised the event, so the count starts afresh: four frames then give
    // exactly 4.
    calls = 0;
    driver.AdvanceFrames(4);
    EXPECT_EQ(calls, 4);
    Engine::Destroy(AppEngine::Instance()->gameObject());
    driver.AdvanceFrames(2);
    EXPECT_EQ(calls, 4);
    // The handler refers to a local variable and the event is static, so it must be taken off
    // before the test returns.
    AppEngine::ManagedUpdate.Unsubscribe(token);
}

// Without a scene there is no instance: the static accessor answers null and logs an error instead
// of failing.
TEST(AppEngineMissing, SettingsAreNullAndTheErrorIsLogged) {
    Engine::HeadlessDriver driver;
    Engine::LogCapture log;
    EXPECT_EQ(AppEngine::Settings(), nullptr);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "AppEngine instance is missing."));
}

TEST(ApplicationInitAlone, WithoutEngineItPostsNothing) {
    Engine::HeadlessDriver driver{STEP};
    Engine::LogCapture log;
    int posts = 0;
    // Takes the place of the scene manager as receiver, so that a request would be counted if one
    // were posted.
    MessageBus::Subscribe<std::string>(MessageType::ChangeScene, [&](std::string) { ++posts; });
    auto& init = Engine::CreateObject("Init").AddComponent<Ambrel::AppInit::ApplicationInit>();
    init.timeBeforeChangingScene = 0.5f;
    // Twice the 0.5 s wait, so the step has come to its end and the zero below is not just a
    // request still pending.
    driver.AdvanceSeconds(1.0);
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "AppEngine instance is missing."));
}

}  // namespace
