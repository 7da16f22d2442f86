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
    if (!save) {
        Engine::LogError("Failed to write offline save: save is null.");
        return false;
    }
    try {
        Files::WriteAtomic(SaveFilePath(), save->ToJson());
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
