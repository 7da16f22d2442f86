#pragma once
// A headless world with a fresh data folder and settings store, an engine object whose
// settings say offline or online, and the player and current save back at their start.
#include <gtest/gtest.h>

#include "app/AppEngine.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/HeadlessDriver.h"
#include "localisation/LocalisationManager.h"
#include "player/Player.h"
#include "save/SaveManager.h"
#include "signin/GameManager.h"
#include "support/TempDir.h"

namespace SigninTest {

class SigninFixture : public testing::Test {
protected:
    SigninFixture() {
        Engine::Files::SetDataDir(temp_.Path());
        Engine::SettingsStore::OpenShared(temp_ / "settings.json");
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
        Player::ResetForTests();
        SaveManager::Save.reset();
        GameManager::ResetForTests();
        Corvex::Localisation::LocalisationManager::ResetForTests();
    }
    ~SigninFixture() override {
        Player::ResetForTests();
        SaveManager::Save.reset();
        GameManager::ResetForTests();
        Corvex::Localisation::LocalisationManager::ResetForTests();
    }

    void MakeEngine(bool offline) {
        auto& engine =
            Engine::CreateObject("AppEngine").AddComponent<Corvex::Framework::AppEngine>();
        Corvex::Settings::AppSettings settings;
        settings.OfflineVersion = offline;
        engine.appSettings = settings;
    }

    TestSupport::TempDir temp_;
    Engine::HeadlessDriver driver_;
};

}  // namespace SigninTest
