/*
 * Checks the file helpers against real temporary folders: atomic replacement, refusal of missing
 * or oversized files, and the override of the data and config folders. Failures are expected as
 * std::runtime_error.
 */
#include "engine/core/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/TempDir.h"

namespace {

TEST(Files, WriteAtomicReplacesWholeFileAndLeavesNoTemporaries) {
    TestSupport::TempDir dir;
    // Nothing here creates "sub", so the write has to make the missing folder itself.
    auto file = dir / "sub" / "save.json";
    Engine::Files::WriteAtomic(file, "first version, long text");
    Engine::Files::WriteAtomic(file, "second");
    EXPECT_EQ(Engine::Files::ReadText(file), "second");
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir / "sub")) {
        (void)e;
        ++entries;
    }
    // A temporary left by either of the two writes would raise this count above 1.
    EXPECT_EQ(entries, 1);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // private to the player
}

TEST(Files, WriteFailureKeepsTheOldFile) {
    TestSupport::TempDir dir;
    auto file = dir / "save.json";
    Engine::Files::WriteAtomic(file, "kept");
    // A folder where the file's folder should be makes the write fail.
    auto blocked = dir / "blocker" / "x.json";
    TestSupport::WriteFile(dir / "blocker", "not a folder");
    EXPECT_THROW(Engine::Files::WriteAtomic(blocked, "data"), std::runtime_error);
    // The failed write went to another path, and the earlier file must come through it unchanged.
    EXPECT_EQ(Engine::Files::ReadText(file), "kept");
}

TEST(Files, ReadTextRefusesMissingAndOversizedFiles) {
    TestSupport::TempDir dir;
    EXPECT_THROW(Engine::Files::ReadText(dir / "none"), std::runtime_error);
    TestSupport::WriteFile(dir / "big", std::string(2048, 'x'));
    // The second argument is a limit in bytes: 2048 bytes fail against 1024 and pass against 4096.
    EXPECT_THROW(Engine::Files::ReadText(dir / "big", 1024), std::runtime_error);
    EXPECT_EQ(Engine::Files::ReadText(dir / "big", 4096).size(), 2048u);
}

TEST(Files, DataDirOverridesBothFolders) {
    TestSupport::TempDir dir;
    Engine::Files::SetDataDir(dir.Path());
    EXPECT_EQ(Engine::Files::DataFolder(), dir.Path());
    EXPECT_EQ(Engine::Files::ConfigFolder(), dir.Path());
    EXPECT_EQ(Engine::Files::PathJoin(dir.Path(), "offline-save.json"), dir / "offline-save.json");
    Engine::Files::Remove(dir / "absent");  // removing nothing is fine
}

}  // namespace
