// Writes the offline saves of SaveSequence.h one after another through LocalSaveStorage, as
// fast as it can, until it is killed: the crash-safety test of the offline save kills it at
// random moments and then checks what is left in the data folder.
//
//     eb_save_writer DATA_DIR [MAX_WRITES]
//
// It continues the sequence from the save already in DATA_DIR. Standard output, one line
// each, written straight to the descriptor so that a kill loses no reported line:
//     "ready N"   the save in the folder was number N (0: none), the writes begin
//     "wrote N"   save number N is in the file
// Exit status 3 when the save in the folder is unreadable or not of the sequence, 4 when a
// write fails, 0 after MAX_WRITES writes (default one million).
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "SaveSequence.h"
#include "engine/core/Files.h"
#include "player/LocalSaveStorage.h"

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
        Report("usage: eb_save_writer DATA_DIR [MAX_WRITES]");
        return 2;
    }
    // Never outlive the test that started us, even when the test itself dies.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const long maxWrites = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 1000000;

    Engine::Files::SetDataDir(argv[1]);
    std::shared_ptr<Save> current = LocalSaveStorage::Load();
    std::int32_t number = 0;
    if (current) {
        const std::optional<std::int32_t> found = SaveWriter::SequenceNumber(*current);
        if (!found) {
            Report("foreign");
            return 3;
        }
        number = *found;
    } else if (LocalSaveStorage::SaveExists()) {
        Report("unreadable");
        return 3;
    }
    Report("ready " + std::to_string(number));

    for (long i = 0; i < maxWrites; ++i) {
        auto next = std::make_shared<Save>(SaveWriter::NextSave(current.get()));
        if (!LocalSaveStorage::Write(next)) {
            Report("failed");
            return 4;
        }
        current = std::move(next);
        Report("wrote " + std::to_string(current->CurrentDay));
    }
    return 0;
}
