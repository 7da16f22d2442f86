#include "player/LocalSaveStorage.h"

#include <exception>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Files = Engine::Files;

namespace {

std::string Reason(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// When this run first wrote (or tried to write) the save: every temporary of its own writes
// is younger, so an older one beside the file belongs to a run that died mid-write.
std::filesystem::file_time_type RunStart() {
    static const std::filesystem::file_time_type start =
        std::filesystem::file_time_type::clock::now();
    return start;
}

}  // namespace

std::filesystem::path LocalSaveStorage::SaveFilePath() {
    return Files::PathJoin(Files::DataFolder(), SaveFileName);
}

bool LocalSaveStorage::SaveExists() {
    return Files::Exists(SaveFilePath());
}

std::shared_ptr<Save> LocalSaveStorage::Load() {
    try {
        std::filesystem::path path = SaveFilePath();
        if (!Files::Exists(path))
            return nullptr;
        return std::make_shared<Save>(Save::FromJson(Files::ReadText(path, MaxSaveFileBytes)));
    } catch (...) {
        Engine::LogError("Failed to load offline save: " + Reason(std::current_exception()));
        return nullptr;
    }
}

bool LocalSaveStorage::Write(const Save* save) {
    RunStart();  // fixed before this run's first temporary exists
    if (!save) {
        Engine::LogError("Failed to write offline save: save is null.");
        return false;
    }
    try {
        Files::WriteAtomic(SaveFilePath(), save->ToJson());
        // A run that was killed mid-write left its temporary beside the file; nothing else
        // ever removes it. Anything of that name older than this run is such a leftover.
        Files::RemoveStaleTemporaries(SaveFilePath(), RunStart());
        return true;
    } catch (...) {
        Engine::LogError("Failed to write offline save: " + Reason(std::current_exception()));
        return false;
    }
}

bool LocalSaveStorage::Clear() {
    try {
        std::filesystem::path path = SaveFilePath();
        if (!Files::Exists(path))
            return true;
        Files::Remove(path);
        return true;
    } catch (...) {
        Engine::LogError("Failed to clear offline save: " + Reason(std::current_exception()));
        return false;
    }
}
