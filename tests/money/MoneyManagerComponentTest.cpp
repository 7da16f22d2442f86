/*
 * Tests how the money manager behaves as a scene component, with a headless driver loading scenes
 * and advancing frames. Adding a component makes it the global instance, the newest one wins, and
 * destroying it clears that instance unless a newer one has taken over. Settings assigned while a
 * scene is built are brought into range by the time the load returns, and instantiating a
 * component copies its settings.
 */
#include "money/MoneyManagerComponent.h"

#include <gtest/gtest.h>

#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"

namespace {

using Money::MoneyManager;
using Money::MoneyManagerComponent;

class MoneyManagerComponentTest : public ::testing::Test {
protected:
    // The instance is global state, so it is reset here to keep a manager of one test from being
    // seen by the next.
    void TearDown() override { MoneyManager::SetInstance(nullptr); }
    Engine::HeadlessDriver driver;
};

TEST_F(MoneyManagerComponentTest, TheSceneManagerRegistersAndTheNextSceneReplacesIt) {
    MoneyManagerComponent* first = nullptr;
    MoneyManagerComponent* second = nullptr;
    // The builders capture the local pointers by reference and fill them in during the load, so
    // the pointers are read only after LoadSceneNow.
    driver.RegisterScene("Game", [&](Engine::Scene& scene) {
        first = &scene.CreateObject("Money").AddComponent<MoneyManagerComponent>();
        first->thresholds = {{4.5f, 5.0f}};
    });
    driver.RegisterScene("Minigame", [&](Engine::Scene& scene) {
        second = &scene.CreateObject("Money").AddComponent<MoneyManagerComponent>();
    });
    ASSERT_TRUE(driver.LoadSceneNow("Game"));
    EXPECT_EQ(MoneyManager::Instance(), first);
    // The settings set by the scene are the ones the game's calls use.
    const auto breakdown = MoneyManager::Instance()->GenerateRandomBreakdown(4.7f, true);
    ASSERT_NE(breakdown, nullptr);
    EXPECT_EQ(breakdown->TotalValueInCents(), 500);

    ASSERT_TRUE(driver.LoadSceneNow("Minigame"));
    EXPECT_EQ(MoneyManager::Instance(), second);
}

TEST_F(MoneyManagerComponentTest, ADestroyedManagerCountsAsAbsent) {
    auto& manager = Engine::CreateObject("Money").AddComponent<MoneyManagerComponent>();
    EXPECT_EQ(MoneyManager::Instance(), &manager);
    Engine::Destroy(manager.gameObject());
    // The instance is checked only after a frame has run, by which time the destruction must have
    // taken effect.
    driver.AdvanceFrame();
    EXPECT_EQ(MoneyManager::Instance(), nullptr);
}

TEST_F(MoneyManagerComponentTest, DestroyingAnOlderManagerKeepsTheNewerOne) {
    auto& older = Engine::CreateObject("Old").AddComponent<MoneyManagerComponent>();
    auto& newer = Engine::CreateObject("New").AddComponent<MoneyManagerComponent>();
    // The older manager is no longer the registered one, so its destruction must not clear the
    // instance.
    Engine::Destroy(older.gameObject());
    driver.AdvanceFrame();
    EXPECT_EQ(MoneyManager::Instance(), &newer);
}

TEST_F(MoneyManagerComponentTest, SceneDataIsHeldInRange) {
    MoneyManagerComponent* manager = nullptr;
    driver.RegisterScene("Game", [&](Engine::Scene& scene) {
        manager = &scene.CreateObject("Money").AddComponent<MoneyManagerComponent>();
        manager->euroAmount = -3.0f;
        // The chances are first limited to 0.9, 0.4 and 0.05, which add up to 1.35. As that is
        // above 1, each is divided by it, so the highest ends at 0.9 / 1.35, about 0.667.
        manager->randomizerSettings = {0.95f, 0.5f, 0.01f};
    });
    ASSERT_TRUE(driver.LoadSceneNow("Game"));
    EXPECT_EQ(manager->euroAmount, 0.0f);
    const auto& s = manager->randomizerSettings;
    EXPECT_LE(s.highestChance + s.secondChance + s.thirdChance, 1.0f + 1e-6f);
    EXPECT_NEAR(s.highestChance, 0.9f / 1.35f, 1e-5f);
}

TEST_F(MoneyManagerComponentTest, ACopyTakesTheSettingsAndRegistersItself) {
    auto& original = Engine::CreateObject("Money").AddComponent<MoneyManagerComponent>();
    original.useCommonDenominations = false;
    original.thresholds = {{1.0f, 2.0f}};
    auto& copy = Engine::Instantiate(original);
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(MoneyManager::Instance(), &copy);
    EXPECT_FALSE(copy.useCommonDenominations);
    ASSERT_EQ(copy.thresholds.size(), 1u);
    EXPECT_EQ(copy.thresholds[0].Value, 2.0f);
}

}  // namespace
