// The program with a data folder it cannot write: on a read-only file system (a private mount
// namespace with a read-only tmpfs, where the system allows one) and under a regular file,
// where it can never be made. Either way the console says so in one clear line, the game plays
// (here: its first seconds headless, with a picture at the end), and nothing crashes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "Processes.h"
#include "support/TempDir.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCannotSave = "): the game plays, but it cannot be saved";

void ExpectPlaysWithoutSaving(const RunResult& r, const std::filesystem::path& data,
                              const std::filesystem::path& shot) {
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("The data folder " + data.string() + " cannot be written ("),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(kCannotSave), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << r.output;
}

TEST(DataFolder, AReadOnlyDataFolderIsReportedAndTheGamePlays) {
    const auto unshare = FindProgram("unshare");
    if (!unshare)
        GTEST_SKIP() << "unshare is not installed (Debian package util-linux)";
    TestSupport::TempDir temp;
    const auto data = temp / "data";
    const auto shot = temp / "menu.png";
    std::filesystem::create_directories(data);
    const std::string script = "mount -t tmpfs -o ro tmpfs \"$1\" && shift && exec \"$@\"";
    Process::Options o;
    o.environment["DISPLAY"] = "";
    const RunResult r = E2e::Run({unshare->string(), "-m", "/bin/sh", "-c", script, "sh",
                                  data.string(), EB_GAME_BINARY, "--headless", "--frames", "300",
                                  "--data-dir", data.string(), "--screenshot", shot.string()},
                                 o, 60s);
    if (r.output.find("mount") != std::string::npos &&
        r.output.find("eurobudget") == std::string::npos)
        GTEST_SKIP() << "no private mount namespace here: " << r.output;
    ExpectPlaysWithoutSaving(r, data, shot);
    EXPECT_NE(r.output.find("Read-only file system"), std::string::npos) << r.output;
}

TEST(DataFolder, ADataFolderThatCannotBeMadeIsReportedAndTheGamePlays) {
    TestSupport::TempDir temp;
    TestSupport::WriteFile(temp / "a-file", "");
    const auto data = temp / "a-file" / "data";
    const auto shot = temp / "menu.png";
    Process::Options o;
    o.environment["DISPLAY"] = "";
    const RunResult r = E2e::Run({EB_GAME_BINARY, "--headless", "--frames", "300", "--data-dir",
                                  data.string(), "--screenshot", shot.string()},
                                 o, 60s);
    ExpectPlaysWithoutSaving(r, data, shot);
}

}  // namespace
}  // namespace E2e
