// Changes the settings of SettingsSequence.h one after another through the settings store,
// as fast as it can, until it is killed: the crash-safety test of the settings file kills it
// at random moments and then checks what is left.
//
//     eb_settings_writer FILE [MAX_STEPS]
//
// It continues from the "Sequence" in FILE and reports as WriterLoop.h says. Exit status 3
// when the file could not be read, 4 when a write fails, 0 after MAX_STEPS.
#include <optional>

#include "SettingsSequence.h"
#include "WriterLoop.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"

int main(int argc, char** argv) {
    const auto arguments = WriterLoop::Start(argc, argv, "eb_settings_writer FILE [MAX_STEPS]");
    if (!arguments)
        return 2;

    // The store reports a file it cannot read or write only in the log.
    Engine::LogCapture log;
    Engine::SettingsStore store(arguments->path);
    if (log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error) > 0) {
        WriterLoop::Report("unreadable " + log.Lines().front().text);
        return 3;
    }
    std::int32_t step = store.GetInt("Sequence", 0);
    return WriterLoop::Run(arguments->maxWrites, step, [&]() -> std::optional<long> {
        ++step;
        store.SetString("Payload", SettingsWriter::PayloadOf(step));
        store.SetInt("Sequence", step);
        if (log.Count(Engine::LogLevel::Error) > 0) {
            WriterLoop::Report("failed " + log.Lines().back().text);
            return std::nullopt;
        }
        log.Clear();
        return step;
    });
}
