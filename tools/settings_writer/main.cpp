// Changes the settings of SettingsSequence.h one after another through the settings store,
// as fast as it can, until it is killed: the crash-safety test of the settings file kills it
// at random moments and then checks what is left.
//
//     eb_settings_writer FILE [MAX_STEPS]
//
// It continues from the "Sequence" in FILE. Standard output, one line each, written straight
// to the descriptor so that a kill loses no reported line:
//     "ready N"   the file held step N (0: none), the writes begin
//     "wrote N"   step N is in the file
// Exit status 3 when the file could not be read, 4 when a write fails, 0 after MAX_STEPS.
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "SettingsSequence.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"

namespace {

void Report(const std::string& line) {
    const std::string text = line + "\n";
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            std::_Exit(5);  // the test has gone; nobody is reading any more
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        Report("usage: eb_settings_writer FILE [MAX_STEPS]");
        return 2;
    }
    // Never outlive the test that started us, even when the test itself dies.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const long maxSteps = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 1000000;

    // The store reports a file it cannot read or write only in the log.
    Engine::LogCapture log;
    Engine::SettingsStore store(argv[1]);
    if (log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error) > 0) {
        Report("unreadable " + log.Lines().front().text);
        return 3;
    }
    std::int32_t step = store.GetInt("Sequence", 0);
    Report("ready " + std::to_string(step));
    for (long i = 0; i < maxSteps; ++i) {
        ++step;
        store.SetString("Payload", SettingsWriter::PayloadOf(step));
        store.SetInt("Sequence", step);
        if (log.Count(Engine::LogLevel::Error) > 0) {
            Report("failed " + log.Lines().back().text);
            return 4;
        }
        log.Clear();
        Report("wrote " + std::to_string(step));
    }
    return 0;
}
