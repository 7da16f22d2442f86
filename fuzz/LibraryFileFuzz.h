#pragma once
// One fuzz target per file of the game's data that a person may edit: the input is written as
// that file into a private assets folder and read by the game's own loader. Whatever comes
// in, the loader must neither crash nor throw, and what it says about a file it refuses must
// name that file: every error line contains the file's path, and unless the loader reports
// single bad entries one by one, there is at most one such line.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace FuzzLibraryFile {

inline std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}

inline void RemoveRoot() {
    std::error_code ec;
    std::filesystem::remove_all(Root(), ec);
}

// A private assets folder for the run, removed at exit; the game's resources are read from it.
inline void Initialize(const char* name) {
    std::string folder = std::string("/tmp/") + name + ".XXXXXX";
    if (!mkdtemp(folder.data()))
        __builtin_trap();
    Root() = folder;
    std::atexit(RemoveRoot);
    std::filesystem::create_directories(Root() / "data");
    Engine::Resources::SetRoot(Root());
}

enum class Errors { AtMostOne, OnePerEntry };

// Writes the input as the asset `path` (".json" added) and runs `load` on it.
template <class Load>
int Run(std::string_view path, const std::uint8_t* data, std::size_t size, Load load,
        Errors errors = Errors::AtMostOne) {
    {
        std::ofstream file(Root() / (std::string(path) + ".json"),
                           std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file)
            __builtin_trap();
    }
    Engine::LogCapture log;  // also keeps the fuzzer's output readable
    try {
        load();
    } catch (...) {
        __builtin_trap();
    }
    if (errors == Errors::AtMostOne && log.Count(Engine::LogLevel::Error) > 1)
        __builtin_trap();
    for (const Engine::LogLine& line : log.Lines()) {
        if (line.level == Engine::LogLevel::Error && line.text.find(path) == std::string::npos)
            __builtin_trap();
    }
    return 0;
}

}  // namespace FuzzLibraryFile
