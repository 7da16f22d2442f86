#pragma once
// Files the game owns: the private data folder, the settings folder, whole-file reads with a
// size limit, and atomic replacement (write a temporary file in the same folder, flush, then
// rename it over the old one), so that a crash never leaves half a file behind.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine::Files {

// Where the game keeps its private files ($XDG_DATA_HOME/eurobudget or
// ~/.local/share/eurobudget) and its settings ($XDG_CONFIG_HOME/eurobudget or
// ~/.config/eurobudget). SetDataDir (the --data-dir option) puts both in one folder.
std::filesystem::path DataFolder();
std::filesystem::path ConfigFolder();
void SetDataDir(const std::filesystem::path& dir);

// Joins a folder and a file name by the platform's path rules.
std::filesystem::path PathJoin(const std::filesystem::path& folder, std::string_view name);

bool Exists(const std::filesystem::path& path);

// The whole file as text. Raises std::runtime_error (with a readable message) when the file
// cannot be read or is larger than maxBytes.
std::string ReadText(const std::filesystem::path& path, std::size_t maxBytes = 64u << 20);

// Replaces the file with `content` atomically, creating the folder if needed. Raises
// std::runtime_error with a readable message on failure; the old file is then untouched.
void WriteAtomic(const std::filesystem::path& path, std::string_view content);

// Removes what WriteAtomic calls for `path` left behind when their process died mid-write:
// the temporary files beside it (".NAME.XXXXXX", regular files only) last written before
// `olderThan`. Pass a time before which no live writer can have begun, such as the start of
// the run: a temporary of a write still in flight is younger and stays. Best effort and
// quiet: returns how many were removed; a folder that cannot be read or a file that vanished
// meanwhile is not an error.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& path,
                                   std::filesystem::file_time_type olderThan);

// Removes the file if it exists. Raises std::runtime_error on failure.
void Remove(const std::filesystem::path& path);

}  // namespace Engine::Files
