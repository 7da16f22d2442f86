// The engine pieces together, in the shape the game uses them: a start scene whose start-up
// step waits and asks for the menu over the bus, and a persistent manager that loads it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/MessageBus.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

using namespace Engine;

namespace {

constexpr int CHANGE_SCENE = 10;
constexpr int CHANGE_SCENE_ENDED = 12;

struct Loader : Cloneable<Loader> {
    bool isLoading = false;
    MessageBus::Token token = 0;
    std::vector<std::string>* log = nullptr;

    void Awake() override {
        DontDestroyOnLoad(gameObject());
        token = MessageBus::Subscribe<std::string>(CHANGE_SCENE,
                                                   [this](std::string name) { OnChange(name); });
    }
    void OnDestroy() override { MessageBus::Unsubscribe(token); }

    void OnChange(const std::string& name) {
        if (isLoading) {
            MessageBus::Post(CHANGE_SCENE_ENDED, false);
            return;
        }
        isLoading = true;
        StartTask(Change(name));
    }
    Task<> Change(std::string name) {
        co_await WaitForSeconds(0.5f);  // the cover fades in
        log->push_back("load " + name + " at " + std::to_string(Time::FrameCount()));
        co_await Scenes::Load(name);
        MessageBus::Post(CHANGE_SCENE_ENDED, true);
        co_await WaitForSeconds(0.5f);  // and out again
        isLoading = false;
    }
};

struct StartUp : Cloneable<StartUp> {
    std::vector<std::string>* log = nullptr;
    void Start() override {
        log->push_back("start at " + std::to_string(Time::FrameCount()));
        StartTask(Run());
    }
    Task<> Run() {
        co_await WaitForSeconds(2.0f);
        log->push_back("ask at " + std::to_string(Time::FrameCount()));
        MessageBus::Post(CHANGE_SCENE, "Menu");
        MessageBus::Post(CHANGE_SCENE, "Menu");  // a second request in the same frame
    }
};

struct MenuMarker : Cloneable<MenuMarker> {};

TEST(SceneFlow, StartSceneAsksForTheMenuAfterTwoSecondsAndTheManagerLoadsItOnce) {
    HeadlessDriver driver;
    std::vector<std::string> log;
    std::vector<bool> ended;
    driver.RegisterScene("Start", [&log](Scene& s) {
        s.CreateObject("engine").AddComponent<Loader>().log = &log;
        s.CreateObject("init").AddComponent<StartUp>().log = &log;
    });
    int menuLoads = 0;
    driver.RegisterScene("Menu", [&menuLoads](Scene& s) {
        ++menuLoads;
        s.CreateObject("menu").AddComponent<MenuMarker>();
    });
    ASSERT_TRUE(driver.LoadSceneNow("Start"));
    MessageBus::Subscribe<bool>(CHANGE_SCENE_ENDED, [&ended](bool ok) { ended.push_back(ok); });

    driver.AdvanceSeconds(3.0);
    // Frame 1 loads and starts; 120 frames (2 s) later the menu is asked for; 30 frames
    // (0.5 s) after that the load begins and finishes on the next frame.
    EXPECT_THAT(log, ::testing::ElementsAre("start at 1", "ask at 121", "load Menu at 151"));
    EXPECT_THAT(ended, ::testing::ElementsAre(false, true));
    EXPECT_EQ(menuLoads, 1);
    EXPECT_NE(FindFirstObjectOfType<MenuMarker>(), nullptr);
    EXPECT_EQ(FindFirstObjectOfType<StartUp>(), nullptr);  // went with the start scene
    auto* loader = FindFirstObjectOfType<Loader>();
    ASSERT_NE(loader, nullptr);  // survived
    // The load finished on frame 152; the cover takes 0.5 s (30 frames) to go away.
    EXPECT_TRUE(loader->isLoading);
    driver.AdvanceFrame();  // frame 182
    EXPECT_FALSE(loader->isLoading);
}

}  // namespace
