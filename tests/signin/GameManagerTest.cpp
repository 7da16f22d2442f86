/*
 * Exercises a GameManager on headless frames: it restores and stores the language, keeps one
 * registered manager across scene changes, holds the player accounts and loads a scene by name.
 * The language is read from the settings store at the manager's first frame, so the tests write
 * the setting first, then advance, then look at the store and at the translations. The instance
 * tests rely on the same frames, because a destroyed object is freed at the end of one.
 */
#include "signin/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SigninFixture.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Find.h"

namespace {
using Corvex::Localisation::LocalisationManager;

class GameManagerTest : public SigninTest::SigninFixture {
protected:
    static GameManager& MakeManager(const std::string& name = "GameManager") {
        return Engine::CreateObject(name).AddComponent<GameManager>();
    }
    // The fallback is a text no test stores, so a key that was never written shows up as a
    // mismatch and not as an empty language.
    static std::string StoredLanguage() {
        return Engine::SettingsStore::Shared().GetString("Language", "<none>");
    }
};

TEST_F(GameManagerTest, FirstStartWithNothingStoredSpeaksEnglish) {
    MakeManager();
    driver_.AdvanceFrame();
    EXPECT_EQ(StoredLanguage(), "en");
    EXPECT_EQ(LocalisationManager::T("Monday"), "Monday");
}

TEST_F(GameManagerTest, TheStoredLanguageIsRestoredAtItsFirstFrame) {
    Engine::SettingsStore::Shared().SetString("Language", "de");
    MakeManager();
    // Not before the first frame: the dictionary loads when the manager starts.
    EXPECT_EQ(LocalisationManager::T("Monday"), "Monday");
    driver_.AdvanceFrame();
    EXPECT_EQ(LocalisationManager::T("Monday"), "Montag");
    EXPECT_EQ(LocalisationManager::CurrectLanguageCulture(), std::optional<std::string>("de"));
    EXPECT_EQ(StoredLanguage(), "de");
}

TEST_F(GameManagerTest, ALanguageWithoutDictionaryIsStillStoredForTheNextStart) {
    Engine::SettingsStore::Shared().SetString("Language", "xx");
    MakeManager();
    driver_.AdvanceFrame();
    EXPECT_EQ(StoredLanguage(), "xx");
    // With no dictionary for "xx", T gives back the key it was asked for, which is also the
    // English text.
    EXPECT_EQ(LocalisationManager::T("Monday"), "Monday");
}

TEST_F(GameManagerTest, ChangeLanguageLoadsAndStores) {
    auto& manager = MakeManager();
    driver_.AdvanceFrame();
    manager.ChangeLanguage("de");
    EXPECT_EQ(LocalisationManager::T("Sunday"), "Sonntag");
    EXPECT_EQ(StoredLanguage(), "de");
}

TEST_F(GameManagerTest, ASecondManagerRemovesItsObjectAndTheFirstSurvivesSceneChanges) {
    driver_.RegisterScene("Next", [](Engine::Scene&) {});
    auto& first = MakeManager("First");
    // The Ref tells whether its object is still alive; a plain reference to the removed object
    // could not be asked that after the frame frees it.
    Engine::Ref<Engine::SceneObject> second(&MakeManager("Second").gameObject());
    EXPECT_FALSE(second);  // removed at once, freed at the end of the frame
    driver_.AdvanceFrame();
    EXPECT_EQ(GameManager::Instance(), &first);

    ASSERT_TRUE(driver_.LoadSceneNow("Next"));
    EXPECT_EQ(GameManager::Instance(), &first);
    EXPECT_FALSE(first.IsDestroyed());
}

TEST_F(GameManagerTest, InstanceFindsAManagerInTheSceneWhenTheRegisteredOneIsGone) {
    auto& first = MakeManager("First");
    driver_.AdvanceFrame();
    Engine::Destroy(first.gameObject());
    driver_.AdvanceFrame();
    EXPECT_EQ(GameManager::Instance(), nullptr);

    auto& next = MakeManager("Next");
    // Without this reset the new manager's own registration could answer, and the search through
    // the scene would not be tested.
    GameManager::ResetForTests();  // registration forgotten: the scene's manager is found
    EXPECT_EQ(GameManager::Instance(), &next);
}

TEST_F(GameManagerTest, AccountsAreACopyInTheirOrder) {
    std::vector<PlayerAccountInfo> accounts = {{1, "Ana", "Ban", "a-1"}, {2, "Cid", "Dor", "c-2"}};
    GameManager::SetPlayerAccounts(accounts);
    // Emptying the caller's vector separates a copy from a reference: a manager that kept a
    // reference would now report size 0.
    accounts.clear();
    ASSERT_EQ(GameManager::PlayerAccounts().size(), 2u);
    EXPECT_EQ(GameManager::PlayerAccounts()[0].identifier, "a-1");
    EXPECT_EQ(GameManager::PlayerAccounts()[1].identifier, "c-2");
}

TEST_F(GameManagerTest, LoadSceneLoadsByName) {
    bool built = false;
    driver_.RegisterScene("Menu", [&built](Engine::Scene&) { built = true; });
    auto& manager = MakeManager();
    manager.LoadScene("Menu");
    // The scene may be built some frames after LoadScene returns, so the test waits for the
    // builder's flag, for at most 10 frames.
    EXPECT_TRUE(driver_.AdvanceUntil([&] { return built; }, 10));
}

}  // namespace
