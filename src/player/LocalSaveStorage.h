#pragma once
// The offline game's one save file in the private data folder. Every failure is logged and
// reported through the result; nothing here raises and the game goes on.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "player/Save.h"

class LocalSaveStorage {
public:
    LocalSaveStorage() = delete;

    static constexpr std::string_view SaveFileName = "offline-save.json";
    // A save of ten thousand attempts is well under a megabyte; anything this large is not
    // ours, and reading it whole would only cost memory before failing.
    static constexpr std::size_t MaxSaveFileBytes = std::size_t{32} << 20;

    // SaveFileName in Engine::Files::DataFolder().
    static std::filesystem::path SaveFilePath();

    static bool SaveExists();
    // The record in the file; null when there is no file (silently) or when it cannot be read
    // or is not a whole, well-typed save ("Failed to load offline save: " and the reason).
    // The file is left as it is either way.
    static std::shared_ptr<Save> Load();
    // Replaces the whole file with the record (atomically: a failed write leaves the old file).
    // False, with "Failed to write offline save: ..." logged, for a null record or on failure.
    static bool Write(const Save* save);
    static bool Write(const std::shared_ptr<Save>& save) { return Write(save.get()); }
    // True when no file remains; false, with "Failed to clear offline save: ..." logged, when
    // it could not be deleted.
    static bool Clear();
};
