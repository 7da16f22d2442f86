/*
 * Tests the settings store, the text asset loader and the log capture on temporary folders. Stores
 * are reopened on the same path to prove that values reached the disk, and a captured log shows
 * what was reported about unreadable files. The asset root is process-wide, so the tests that move
 * it set it back to EB_ASSETS_DIR at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "support/TempDir.h"

namespace {

TEST(SettingsStore, KeepsValuesAcrossReopen) {
    TestSupport::TempDir dir;
    auto file = dir / "settings.json";
    {
        // The inner block destroys this store before the next one opens the file, so the values
        // below can come only from disk.
        Engine::SettingsStore store(file);
        store.SetString("Language", "de");
        store.SetInt("RememberMe", 1);
        store.SetString("Account", "x");
        store.DeleteKey("Account");
    }
    Engine::SettingsStore store(file);
    EXPECT_EQ(store.GetString("Language"), "de");
    EXPECT_EQ(store.GetInt("RememberMe"), 1);
    EXPECT_FALSE(store.HasKey("Account"));
    EXPECT_EQ(store.GetInt("Language", 7), 7);  // a text is no integer
    EXPECT_EQ(store.GetString("RememberMe", "none"), "none");
    store.DeleteAll();
    // A fresh store reads the file again, which shows that DeleteAll changed the file and not just
    // the store's memory.
    EXPECT_FALSE(Engine::SettingsStore(file).HasKey("Language"));
}

TEST(SettingsStore, UnreadableFileIsMovedAsideNotOverwritten) {
    // The last two texts are valid JSON but hold an array and a fraction as values, which make the
    // whole file count as unreadable just as broken syntax does.
    for (const char* bad : {"{not json", "[1,2]", R"({"a": [1]})", R"({"a": 1.5})"}) {
        TestSupport::TempDir dir;
        auto file = dir / "settings.json";
        TestSupport::WriteFile(file, bad);
        Engine::LogCapture log;
        Engine::SettingsStore store(file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u) << bad;
        EXPECT_EQ(TestSupport::ReadFile(dir / "settings.json.corrupt"), bad);
        store.SetString("Language", "en");
        // Saving writes a new settings.json and must leave the copy that was moved aside as it is.
        EXPECT_EQ(TestSupport::ReadFile(dir / "settings.json.corrupt"), bad);
        EXPECT_EQ(Engine::SettingsStore(file).GetString("Language"), "en");
    }
}

TEST(SettingsStore, EarlierUnreadableCopiesAreKeptBesideTheNewOne) {
    TestSupport::TempDir dir;
    const auto file = dir / "settings.json";
    for (const char* bad : {"{first", "{second", "{third"}) {
        TestSupport::WriteFile(file, bad);
        Engine::LogCapture log;
        // Opening the store is what moves the bad file away, which frees the name for the next
        // round. The copies are numbered from the second on: .corrupt, .corrupt.1, .corrupt.2.
        Engine::SettingsStore store(file);
    }
    EXPECT_EQ(TestSupport::ReadFile(dir / "settings.json.corrupt"), "{first");
    EXPECT_EQ(TestSupport::ReadFile(dir / "settings.json.corrupt.1"), "{second");
    EXPECT_EQ(TestSupport::ReadFile(dir / "settings.json.corrupt.2"), "{third");
}

TEST(SettingsStore, AMoveAsideThatFailsIsToldAsSuch) {
    // A name so long that adding ".corrupt" passes the file system's limit: the move fails.
    TestSupport::TempDir dir;
    // 248 letters and ".json" make 253 bytes, within the usual limit of 255 for a name; ".corrupt"
    // adds 8 and makes 261.
    const auto file = dir / (std::string(248, 's') + ".json");
    TestSupport::WriteFile(file, "{broken");
    Engine::LogCapture log;
    Engine::SettingsStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(log.HasContaining(Engine::LogLevel::Warning, "nor moved aside"));
    EXPECT_FALSE(log.HasContaining(Engine::LogLevel::Warning, "; moved to"));
    // With no copy made, the original is the only one left, so opening the store must not alter
    // it.
    EXPECT_EQ(TestSupport::ReadFile(file), "{broken");
}

TEST(Resources, LoadsTextAssetsByPathWithoutExtension) {
    TestSupport::TempDir dir;
    TestSupport::WriteFile(dir / "Localisation" / "dictionary_de.json", R"({"Start":"Los"})");
    Engine::Resources::SetRoot(dir.Path());
    auto text = Engine::Resources::LoadText("Localisation/dictionary_de");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, R"({"Start":"Los"})");
    // A missing asset is an empty optional, not an exception.
    EXPECT_FALSE(Engine::Resources::LoadText("Localisation/dictionary_fr").has_value());
    Engine::Resources::SetRoot(EB_ASSETS_DIR);
}

TEST(Resources, PathsCannotLeaveTheAssetsFolder) {
    TestSupport::TempDir dir;
    TestSupport::WriteFile(dir / "secret.json", "{}");
    // The root lies one level below secret.json, so a path that escaped would find a real file and
    // fail the test.
    Engine::Resources::SetRoot(dir / "assets");
    TestSupport::WriteFile(dir / "assets" / "ok.json", "{}");
    EXPECT_TRUE(Engine::Resources::LoadText("ok").has_value());
    // The third path starts inside the root and climbs out midway: "a/.." returns to the root and
    // the next ".." leaves it.
    for (const char* path : {"../secret", "/etc/passwd", "a/../../secret", ""}) {
        EXPECT_FALSE(Engine::Resources::LoadText(path).has_value()) << path;
    }
    Engine::Resources::SetRoot(EB_ASSETS_DIR);
}

TEST(Log, CaptureSeesExactLinesByLevel) {
    Engine::LogCapture log;
    Engine::LogWarning("Amount must be greater than 0");
    Engine::LogError("Failed to load offline save: bad");
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "Amount must be greater than 0"));
    // The text was logged, but as a warning, so both level and text must match.
    EXPECT_FALSE(log.Has(Engine::LogLevel::Error, "Amount must be greater than 0"));
    EXPECT_TRUE(log.HasContaining(Engine::LogLevel::Error, "Failed to load offline save: "));
    EXPECT_EQ(log.Count(Engine::LogLevel::Info), 0u);
}

}  // namespace
