// Writes the offline saves of SaveSequence.h one after another through LocalSaveStorage, as
// fast as it can, until it is killed: the crash-safety test of the offline save kills it at
// random moments and then checks what is left in the data folder.
//
//     eb_save_writer DATA_DIR [MAX_WRITES]
//
// It continues the sequence from the save already in DATA_DIR and reports as WriterLoop.h
// says ("ready N" where N is the save found, 0 for none). Exit status 3 when the save in the
// folder is unreadable or not of the sequence, 4 when a write fails, 0 after MAX_WRITES writes
// (default one million).
#include <memory>
#include <optional>

#include "SaveSequence.h"
#include "WriterLoop.h"
#include "engine/core/Files.h"
#include "player/LocalSaveStorage.h"

int main(int argc, char** argv) {
    const auto arguments = WriterLoop::Start(argc, argv, "eb_save_writer DATA_DIR [MAX_WRITES]");
    if (!arguments)
        return 2;

    Engine::Files::SetDataDir(arguments->path);
    std::shared_ptr<Save> current = LocalSaveStorage::Load();
    std::int32_t number = 0;
    if (current) {
        const std::optional<std::int32_t> found = SaveWriter::SequenceNumber(*current);
        if (!found) {
            WriterLoop::Report("foreign");
            return 3;
        }
        number = *found;
    } else if (LocalSaveStorage::SaveExists()) {
        WriterLoop::Report("unreadable");
        return 3;
    }

    return WriterLoop::Run(arguments->maxWrites, number, [&]() -> std::optional<long> {
        auto next = std::make_shared<Save>(SaveWriter::NextSave(current.get()));
        if (!LocalSaveStorage::Write(next)) {
            WriterLoop::Report("failed");
            return std::nullopt;
        }
        current = std::move(next);
        return current->CurrentDay;
    });
}
