// "Reset settings" from the main menu's settings panel: nothing is forgotten until the player
// confirms; then the language, sign-in and chosen player are gone, the saved game is still
// there, and the start screen comes back in the first language.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GameFixture.h"
#include "engine/core/Files.h"
#include "engine/core/SettingsStore.h"
#include "engine/paint/RgbaImage.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/scene/Find.h"
#include "localisation/LocalisationManager.h"
#include "scenes/MainMenuSettings.h"
#include "engine/secrets/CredentialStore.h"
#include "signin/GameManager.h"
#include "signin/StoredCredentials.h"
#include "support/PrivateSessionBus.h"

namespace GameTest {
namespace {

using Engine::UI::UiDriver;

// Each test starts with the reset question already open over the settings panel, with a language,
// a sign-in and a saved game in place that a reset could lose.
class ResetSettings : public GameScene {
protected:
    // The settings are written before the menu opens, so that it comes up in German; the first
    // ASSERT proves that it did. A fatal failure in here keeps the test body from running.
    void SetUp() override {
        auto& store = Engine::SettingsStore::Shared();
        store.SetString("Language", "de");
        store.SetString("Username", "anna");
        store.SetInt("RememberMe", 1);
        store.SetString("PlayerIdentifier", "42");
        // The folder has to exist first, since an ofstream creates a file but not its folders.
        std::filesystem::create_directories(temp / "data");
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement. The tests look only at whether the file exists.
        std::ofstream(temp / "data" / "offline-save.json") << "{\"Player\":{}}";
        OpenMainMenu();
        ASSERT_EQ(Corvex::Localisation::LocalisationManager::CurrectLanguageCulture(), "de");
        ASSERT_TRUE(ui.Click("SettingsButton"));
        driver.AdvanceFrames(2);
        ASSERT_TRUE(ui.Click("ResetSettingsButton"));
        driver.AdvanceFrames(2);
        ASSERT_TRUE(UiDriver::IsActiveInHierarchy("ResetConfirmation"));
    }
    // With EB_KEEP_SCREENSHOTS set to a folder, the screen as the renderer draws it.
    void KeepPicture(const std::string& name) {
        const char* keep = std::getenv("EB_KEEP_SCREENSHOTS");
        // Without the variable nothing is drawn and no frame passes, so the checks after a call
        // must not depend on a frame from here.
        if (keep == nullptr)
            return;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32,
                                                              SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        {
            // The inner block ends this object's life before the SDL renderer it draws with is
            // destroyed.
            Engine::UiRenderer ui(renderer,
                                  [this](std::string_view id) { return assets.Picture(id); });
            ui.InstallTextMeasure();
            ui.SetBudgeted(false);
            // The frame comes after the text measure is installed, so that labels are laid out
            // with the font they are drawn in.
            driver.AdvanceFrame();
            ui.Prepare();
            ui.Draw();
            Engine::SavePng(Engine::FromSurface(surface),
                            std::filesystem::path(keep) / (name + ".png"));
        }
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // True only while all four settings are there. Language and user name must have their exact
    // values; for the other two the key is enough.
    static bool Kept() {
        const auto& store = Engine::SettingsStore::Shared();
        return store.GetString("Language") == "de" && store.GetString("Username") == "anna" &&
               store.HasKey("RememberMe") && store.HasKey("PlayerIdentifier");
    }
};

TEST_F(ResetSettings, ForgetsLanguageAndSignInOnlyOnceConfirmedAndKeepsTheSave) {
    // Asked, not yet done: the settings are all there, also on file.
    KeepPicture("reset_confirmation");
    EXPECT_TRUE(Kept());
    EXPECT_TRUE(UiDriver::IsTextShown(
        Corvex::Localisation::LocalisationManager::T(
            "This forgets your language and sign-in. Your saved game is kept.")));
    // A second store opened on the same file shows what is on disk, which the shared store in
    // memory could not prove.
    Engine::SettingsStore reread(Engine::SettingsStore::Shared().File());
    EXPECT_EQ(reread.GetString("Language"), "de");

    ASSERT_TRUE(ui.Click("ResetConfirmButton"));
    const auto& store = Engine::SettingsStore::Shared();
    // Language is not in this list; it is checked at the end, when the start screen is back.
    for (const char* key : {"Username", "RememberMe", "PlayerIdentifier"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    // Opened after the click, because `reread` was loaded before the reset.
    Engine::SettingsStore onDisk(store.File());
    EXPECT_FALSE(onDisk.HasKey("Username"));
    EXPECT_FALSE(onDisk.HasKey("PlayerIdentifier"));
    EXPECT_TRUE(std::filesystem::exists(temp / "data" / "offline-save.json"));

    // Back at the start screen, in English.
    ASSERT_TRUE(driver.AdvanceUntil(
        [] { return UiDriver::IsActiveInHierarchy("NewGameButton") &&
                    !UiDriver::IsActiveInHierarchy("ResetConfirmation"); },
        FRAMES_PER_SECOND * 20));
    EXPECT_EQ(Corvex::Localisation::LocalisationManager::CurrectLanguageCulture(), "en");
    // Holds whether the key is gone or another language has been stored since.
    EXPECT_NE(store.GetString("Language"), "de");
}

// SetUp has already opened the question, so the password is stored while it is showing and the
// confirming click follows directly.
TEST_F(ResetSettings, AlsoForgetsThePasswordKeptInTheKeyring) {
    std::string whyNot;
    // `bus` is held to the end of the test, as the keyring calls below need the service. Where
    // none can be started, the test is skipped with the reason instead of failing.
    const auto bus = TestSupport::PrivateSessionBus::Start(
        TestSupport::PrivateSessionBus::With::SecretService, whyNot);
    if (!bus)
        GTEST_SKIP() << "no Secret Service for the test: " << whyNot;
    ASSERT_TRUE(SignIn::StoredCredentials::RememberSignIn("anna", "open sesame", true));
    const Engine::CredentialStore keyring(std::string(SignIn::StoredCredentials::SERVICE));
    // Proves that the password really was stored; without this, finding nothing after the reset
    // would mean little.
    ASSERT_EQ(keyring.Lookup("Password").secret, std::optional<std::string>("open sesame"));

    ASSERT_TRUE(ui.Click("ResetConfirmButton"));
    // The status must be NotFound itself, so a lookup that failed for another reason does not pass
    // as a forgotten password.
    EXPECT_EQ(keyring.Lookup("Password").status, Engine::CredentialStore::Status::NotFound);
    EXPECT_FALSE(SignIn::StoredCredentials::Password().has_value());
}

TEST_F(ResetSettings, CancelAndEscapeLeaveEverythingAsItWas) {
    ASSERT_TRUE(ui.Click("ResetCancelButton"));
    KeepPicture("reset_cancelled");
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("ResetConfirmation"));
    EXPECT_TRUE(Kept());

    // The button can be clicked again straight after Cancel, so cancelling leads back to the
    // settings panel. The second round leaves by Escape instead.
    ASSERT_TRUE(ui.Click("ResetSettingsButton"));
    driver.AdvanceFrames(2);
    ASSERT_TRUE(UiDriver::IsActiveInHierarchy("ResetConfirmation"));
    ui.PressKey(Engine::Key::Escape);
    driver.AdvanceFrames(2);
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("ResetConfirmation"));
    EXPECT_TRUE(Kept());
    EXPECT_TRUE(std::filesystem::exists(temp / "data" / "offline-save.json"));
}

}  // namespace
}  // namespace GameTest
