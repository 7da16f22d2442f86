/*
 * Checks how the application settings are read, both from the shipped asset and from JSON texts
 * written in the tests. Missing members keep their defaults and members of the wrong type throw,
 * while a file that is missing or unreadable gives no settings and a logged error. The resource
 * root is shared by the whole process, so tests that depend on it set it themselves.
 */
#include "app/AppSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/TempDir.h"

namespace {

using Corvex::Settings::ApplicationType;
using Corvex::Settings::AppSettings;
namespace Json = Engine::Json;

// Points the resources at an empty temporary folder and puts the real assets back afterwards, so
// later tests find them again.
class ResourceRoot : public ::testing::Test {
protected:
    void SetUp() override { Engine::Resources::SetRoot(dir.Path()); }
    void TearDown() override { Engine::Resources::SetRoot(EB_ASSETS_DIR); }
    TestSupport::TempDir dir;
};

TEST(AppSettingsAsset, ShipsTheOfflineBuildOfThisVersion) {
    Engine::Resources::SetRoot(EB_ASSETS_DIR);
    const auto settings = AppSettings::LoadFromResources();
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->ProjectName, "eurobudget");
    // Ties the asset to the build: raising the project version without changing the asset fails
    // here.
    EXPECT_EQ(settings->AppVersion, EB_PROJECT_VERSION);
    EXPECT_TRUE(settings->OfflineVersion);
    EXPECT_EQ(settings->MainMenuScene, "MainMenu");
    EXPECT_FALSE(settings->RestHost.empty());
    EXPECT_FALSE(settings->ApiKey.empty());
    EXPECT_FALSE(settings->SecretAppID.empty());
    EXPECT_TRUE(Corvex::Settings::IsOffline(&*settings));
    EXPECT_NE(settings->Palette.GetPaletteElement("Button"), nullptr);
    EXPECT_NE(settings->Palette.GetPaletteElement("Title"), nullptr);
}

TEST(AppSettings, ReadsEveryFieldAndKeepsDefaultsOfMissingOnes) {
    const auto s = AppSettings::FromJson(Json::Parse(R"({
        "appversion": "1.4", "SaveFileVersion": 3, "RestHost": "https://example.test/",
        "ApiKey": "id", "SecretAppID": "secret", "ApplicationType": 1,
        "OfflineVersion": false, "BuildScenes": ["A", "B"], "MainMenuScene": "Menu",
        "SomethingElse": [1, 2]
    })"));
    EXPECT_EQ(s.AppVersion, "1.4");  // member names match without regard to case
    EXPECT_EQ(s.SaveFileVersion, 3);
    EXPECT_EQ(s.RestHost, "https://example.test/");
    EXPECT_EQ(s.ApiKey, "id");
    EXPECT_EQ(s.SecretAppID, "secret");
    EXPECT_EQ(s.ApplicationType, ApplicationType::Player);
    EXPECT_FALSE(s.OfflineVersion);
    EXPECT_EQ(s.BuildScenes, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(s.MainMenuScene, "Menu");
    // Not in the text above, so it keeps its default, as does AutoLogin; the unknown member is
    // skipped without an error.
    EXPECT_EQ(s.ProjectName, "");
    EXPECT_FALSE(s.AutoLogin);
}

TEST(AppSettings, RefusesMembersOfTheWrongType) {
    for (const char* text :
         {R"({"OfflineVersion": "yes"})", R"({"ApplicationType": 7})",
          R"({"ApplicationType": "Admin"})", R"({"BuildScenes": [1]})", R"([])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(AppSettings::FromJson(Json::Parse(text)), Json::ReadError);
    }
}

TEST_F(ResourceRoot, MissingOrBrokenAssetGivesNoSettingsAndAnError) {
    Engine::LogCapture log;
    EXPECT_FALSE(AppSettings::LoadFromResources("data/app_settings").has_value());
    // The same path now leads to a file that exists but cannot be parsed. Each attempt logs one
    // error, hence the two.
    TestSupport::WriteFile(dir / "data/app_settings.json", "{ not json");
    EXPECT_FALSE(AppSettings::LoadFromResources("data/app_settings").has_value());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
}

TEST(AppSettings, MissingSettingsCountAsOnline) {
    EXPECT_FALSE(Corvex::Settings::IsOffline(nullptr));
    // Default settings are online too, so offline mode has to be switched on explicitly.
    AppSettings online;
    EXPECT_FALSE(Corvex::Settings::IsOffline(&online));
}

}  // namespace
