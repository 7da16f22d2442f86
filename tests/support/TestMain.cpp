// The main of every test program. A test must never touch the player's own files: before any
// test runs, the settings and data folders the game falls back to ($XDG_CONFIG_HOME,
// $XDG_DATA_HOME) are pointed at a fresh folder of this run, so a test that forgets to open a
// private settings store or data folder writes there instead of into ~/.config/eurobudget.
// And such a test fails: after each test the guard looks into that folder, names what was
// written there and removes it, so the next test starts clean again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class DefaultFolderGuard final : public ::testing::EmptyTestEventListener {
public:
    explicit DefaultFolderGuard(fs::path root) : root_(std::move(root)) {}

    // Listeners hear of a test's end in the reverse order of their adding, so this one, added
    // after the result printer, speaks while the test is still the current one: the failure
    // is the test's own and is printed with it.
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const char* folder : {"config", "data"}) {
            const fs::path game = root_ / folder / "eurobudget";
            std::error_code ec;
            if (!fs::exists(game, ec))
                continue;
            std::string files;
            for (const auto& entry : fs::recursive_directory_iterator(game, ec))
                files += " " + entry.path().lexically_relative(root_ / folder).string();
            ADD_FAILURE() << "The test wrote into the player's own " << folder
                          << " folder (redirected for tests to " << (root_ / folder).string()
                          << "):" << files
                          << ". Tests open a private settings store and data folder "
                             "(Engine::SettingsStore::OpenShared, Engine::Files::SetDataDir, "
                             "--data-dir for the program).";
            fs::remove_all(game, ec);
        }
    }

private:
    fs::path root_;
};

}  // namespace

int main(int argc, char** argv) {
    TestSupport::TempDir home;
    fs::create_directories(home / "config");
    fs::create_directories(home / "data");
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DefaultFolderGuard(home.Path()));
    return RUN_ALL_TESTS();
}
