// The offline save survives its writer being killed at any moment: a separate process
// (tools/save_writer) writes ever-changing saves through LocalSaveStorage in a loop and is
// killed with SIGKILL at random moments, 200 times. After every kill the file must load as a
// whole save of the writer's sequence, never older than the last write the writer reported,
// and the temporary files that killed writes leave behind must not pile up.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Files.h"
#include "player/LocalSaveStorage.h"
#include "player/Save.h"
#include "support/TempDir.h"

namespace {

// A successful write removes what killed writes of earlier runs left beside the save, and
// nothing else: not a younger temporary (a write of another run still in flight), not files
// that only look alike, not the temporaries of other files, not links or folders.
TEST(SaveTemporariesTest, AWriteRemovesOnlyStaleTemporariesOfTheSave) {
    namespace fs = std::filesystem;
    TestSupport::TempDir dir;
    Engine::Files::SetDataDir(dir.Path());
    const auto now = fs::file_time_type::clock::now();
    const auto make = [&](const std::string& name, fs::file_time_type written) {
        TestSupport::WriteFile(dir / name, "{\"Month\":nu");
        fs::last_write_time(dir / name, written);
    };
    make(".offline-save.json.Ab3xY9", now - std::chrono::hours(1));
    make(".offline-save.json.QQQQQQ", now - std::chrono::hours(24 * 400));
    make(".offline-save.json.Young1", now + std::chrono::hours(1));
    make(".offline-save.json.bak", now - std::chrono::hours(1));
    make(".offline-save.json.ab-12x", now - std::chrono::hours(1));
    make(".offline-save.json.Ab3xY9Z", now - std::chrono::hours(1));
    make(".settings.json.Ab3xY9", now - std::chrono::hours(1));
    make("elsewhere", now - std::chrono::hours(1));
    fs::create_symlink(dir / "elsewhere", dir / ".offline-save.json.Link12");
    fs::create_directory(dir / ".offline-save.json.Dir123");

    ASSERT_TRUE(LocalSaveStorage::Write(std::make_shared<Save>()));

    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"offline-save.json", ".offline-save.json.Young1",
                                           ".offline-save.json.bak", ".offline-save.json.ab-12x",
                                           ".offline-save.json.Ab3xY9Z", ".settings.json.Ab3xY9",
                                           "elsewhere", ".offline-save.json.Link12",
                                           ".offline-save.json.Dir123"}));
    EXPECT_TRUE(LocalSaveStorage::Load());
}

}  // namespace

#ifdef EB_SAVE_WRITER_BINARY

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "SaveSequence.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "player/LocalSaveStorage.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogLevel;

// The writer as a child process whose standard output comes back through a pipe.
class WriterProcess : public TestSupport::ChildProcess {
public:
    WriterProcess(const fs::path& dataDir, const fs::path& errorLog, long maxWrites = 0)
        : ChildProcess(Arguments(dataDir, maxWrites), errorLog) {}

private:
    static std::vector<std::string> Arguments(const fs::path& dataDir, long maxWrites) {
        std::vector<std::string> args{EB_SAVE_WRITER_BINARY, dataDir.string()};
        if (maxWrites > 0)
            args.push_back(std::to_string(maxWrites));
        return args;
    }
};

// "wrote N" -> N.
std::optional<std::int32_t> WrittenNumber(const std::string& line) {
    constexpr std::string_view kWrote = "wrote ";
    if (line.rfind(kWrote, 0) != 0)
        return std::nullopt;
    return std::stoi(line.substr(kWrote.size()));
}

class SaveCrashTest : public testing::Test {
protected:
    SaveCrashTest() { Engine::Files::SetDataDir(data_.Path()); }

    // The temporaries of killed writes beside the save, and anything else that is not the save.
    struct FolderContent {
        std::size_t temporaries = 0;
        std::vector<std::string> strangers;
    };
    FolderContent Content() const {
        FolderContent content;
        const std::string prefix = "." + std::string(LocalSaveStorage::SaveFileName) + ".";
        for (const auto& entry : fs::directory_iterator(data_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name == LocalSaveStorage::SaveFileName)
                continue;
            if (name.rfind(prefix, 0) == 0)
                ++content.temporaries;
            else
                content.strangers.push_back(name);
        }
        return content;
    }

    // The number of the save in the file: it must load, silently, as a save of the sequence.
    std::int32_t NumberInFile() const {
        Engine::LogCapture log;
        const auto save = LocalSaveStorage::Load();
        EXPECT_EQ(log.Count(LogLevel::Error), 0u)
            << (log.Lines().empty() ? "" : log.Lines().front().text);
        if (!save) {
            ADD_FAILURE() << "the save does not load";
            return -1;
        }
        const auto number = SaveWriter::SequenceNumber(*save);
        if (!number) {
            ADD_FAILURE() << "the save loads but is not a whole save of the sequence";
            return -1;
        }
        return *number;
    }

    std::string WriterErrors() const {
        return fs::exists(errorLog_) ? TestSupport::ReadFile(errorLog_) : std::string();
    }

    TestSupport::TempDir data_;
    TestSupport::TempDir logs_;
    fs::path errorLog_ = logs_ / "writer.err";
};

TEST_F(SaveCrashTest, AKilledWriterNeverLeavesAHalfSaveNorLosesAReportedOne) {
    constexpr int kKills = 200;
    std::mt19937 random(20261223u);
    // Microseconds, so the kills spread over every instruction of a write.
    std::uniform_int_distribution<int> delayMicros(0, 20000);

    std::int32_t inFile = 0;  // the number of the save in the file, 0 while there is none
    int killsMidWrite = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const std::size_t strayBefore = Content().temporaries;
        WriterProcess writer(data_.Path(), errorLog_);
        const auto ready = writer.NextLine();
        ASSERT_TRUE(ready) << "kill " << kill << ": the writer did not start\n" << WriterErrors();
        // It continues from whatever the last killed writer left.
        ASSERT_EQ(*ready, "ready " + std::to_string(inFile)) << "kill " << kill << "\n"
                                                             << WriterErrors();

        // The point of the test: a kill at an unpredictable moment of the write loop.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        const int status = writer.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << kill << ": the writer ended by itself\n"
            << WriterErrors();

        std::int32_t reported = inFile;
        bool wroteThisRun = false;
        while (const auto line = writer.NextLine()) {
            if (const auto number = WrittenNumber(*line)) {
                reported = *number;
                wroteThisRun = true;
            }
        }

        const FolderContent content = Content();
        EXPECT_TRUE(content.strangers.empty()) << content.strangers.front();
        if (content.temporaries > (wroteThisRun ? std::size_t{0} : strayBefore))
            ++killsMidWrite;
        // A write that reached the disk has removed what earlier killed writes left; the
        // write in flight at the kill may leave one more.
        ASSERT_LE(content.temporaries, (wroteThisRun ? std::size_t{0} : strayBefore) + 1)
            << "kill " << kill << ": temporaries of killed writes pile up";

        if (reported == 0 && !LocalSaveStorage::SaveExists())
            continue;  // killed before its first write ever finished
        const std::int32_t number = NumberInFile();
        ASSERT_GE(number, 1) << "kill " << kill;
        // Never older than the last write reported; at most the one write after it, whose
        // rename landed just before the kill.
        ASSERT_GE(number, reported) << "kill " << kill << ": a reported save was lost";
        ASSERT_LE(number, reported + 1) << "kill " << kill;
        inFile = number;
    }
    EXPECT_GT(inFile, 0) << "no write ever finished";
    EXPECT_GT(killsMidWrite, 0) << "no kill landed inside a write; the test showed nothing";
    RecordProperty("saves_written", inFile);
    RecordProperty("kills_mid_write", killsMidWrite);

    // A writer that runs to its end leaves the save and nothing else.
    WriterProcess last(data_.Path(), errorLog_, 1);
    EXPECT_EQ(last.NextLine(), "ready " + std::to_string(inFile));
    EXPECT_EQ(last.NextLine(), "wrote " + std::to_string(inFile + 1));
    const int status = last.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WriterErrors();
    EXPECT_EQ(Content().temporaries, 0u);
    EXPECT_EQ(NumberInFile(), inFile + 1);
}

}  // namespace

#endif  // EB_SAVE_WRITER_BINARY
