// The settings file survives its writer being killed at any moment, as the save does: a
// separate process (tools/settings_writer) changes settings through the store in a loop and is
// killed with SIGKILL at random moments, 200 times. After every kill the file must read as a
// whole settings file of the writer's sequence (never moved aside as unreadable), never older
// than the last change the writer reported, and killed writes must not pile up temporaries.
#ifdef EB_SETTINGS_WRITER_BINARY

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "SettingsSequence.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::int32_t> WrittenStep(const std::string& line) {
    constexpr std::string_view kWrote = "wrote ";
    if (line.rfind(kWrote, 0) != 0)
        return std::nullopt;
    return std::stoi(line.substr(kWrote.size()));
}

class SettingsCrashTest : public testing::Test {
protected:
    TestSupport::ChildProcess Writer(long maxSteps = 0) {
        std::vector<std::string> args{EB_SETTINGS_WRITER_BINARY, file_.string()};
        if (maxSteps > 0)
            args.push_back(std::to_string(maxSteps));
        return TestSupport::ChildProcess(args, errorLog_);
    }

    // The step in the file: it must read silently, with the payload of that step or of the
    // next one (set just before the kill, its step not yet).
    std::int32_t StepInFile() const {
        Engine::LogCapture log;
        const Engine::SettingsStore store(file_);
        EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;
        const std::int32_t step = store.GetInt("Sequence", 0);
        const std::string payload = store.GetString("Payload");
        EXPECT_TRUE((step == 0 && payload.empty()) || payload == SettingsWriter::PayloadOf(step) ||
                    payload == SettingsWriter::PayloadOf(step + 1))
            << "step " << step << " with the payload of " << payload.substr(0, payload.find(':'));
        return step;
    }

    std::size_t Others() const {
        std::size_t others = 0;
        for (const auto& entry : fs::directory_iterator(dir_.Path()))
            if (entry.path() != file_)
                ++others;
        return others;
    }

    std::string WriterErrors() const {
        return fs::exists(errorLog_) ? TestSupport::ReadFile(errorLog_) : std::string();
    }

    TestSupport::TempDir dir_;
    TestSupport::TempDir logs_;
    fs::path file_ = dir_ / "settings.json";
    fs::path errorLog_ = logs_ / "writer.err";
};

TEST_F(SettingsCrashTest, AKilledWriterNeverLeavesHalfASettingsFileNorLosesAReportedChange) {
    constexpr int kKills = 200;
    std::mt19937 random(20261224u);
    std::uniform_int_distribution<int> delayMicros(0, 20000);

    std::int32_t inFile = 0;
    int killsMidWrite = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const std::size_t strayBefore = Others();
        auto writer = Writer();
        const auto ready = writer.NextLine();
        ASSERT_TRUE(ready) << "kill " << kill << ": the writer did not start\n" << WriterErrors();
        ASSERT_EQ(*ready, "ready " + std::to_string(inFile)) << "kill " << kill;

        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        const int status = writer.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << kill << ": the writer ended by itself\n"
            << WriterErrors();

        std::int32_t reported = inFile;
        bool wroteThisRun = false;
        while (const auto line = writer.NextLine()) {
            if (const auto step = WrittenStep(*line)) {
                reported = *step;
                wroteThisRun = true;
            }
        }
        // Nothing but the file and at most the temporary of the write the kill cut short; a
        // ".corrupt" copy would mean the file was once unreadable.
        const std::size_t others = Others();
        if (others > (wroteThisRun ? std::size_t{0} : strayBefore))
            ++killsMidWrite;
        ASSERT_LE(others, (wroteThisRun ? std::size_t{0} : strayBefore) + 1)
            << "kill " << kill << ": temporaries of killed writes pile up";
        if (reported == 0 && !fs::exists(file_))
            continue;
        const std::int32_t step = StepInFile();
        ASSERT_FALSE(HasFailure()) << "kill " << kill;
        ASSERT_GE(step, reported) << "kill " << kill << ": a reported change was lost";
        ASSERT_LE(step, reported + 1) << "kill " << kill;
        inFile = step;
    }
    EXPECT_GT(inFile, 0) << "no write ever finished";
    EXPECT_GT(killsMidWrite, 0) << "no kill landed inside a write; the test showed nothing";
    RecordProperty("steps_written", inFile);
    RecordProperty("kills_mid_write", killsMidWrite);

    // A writer that runs to its end leaves the file and nothing else.
    auto last = Writer(1);
    EXPECT_EQ(last.NextLine(), "ready " + std::to_string(inFile));
    EXPECT_EQ(last.NextLine(), "wrote " + std::to_string(inFile + 1));
    const int status = last.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WriterErrors();
    EXPECT_EQ(Others(), 0u);
    EXPECT_EQ(StepInFile(), inFile + 1);
}

}  // namespace

#endif  // EB_SETTINGS_WRITER_BINARY
