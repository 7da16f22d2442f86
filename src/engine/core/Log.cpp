/*
 * Sends each line first to the log file, if one is open, and then either to the innermost capture
 * or to stderr. The file, the current capture, the stderr level and the burst count are globals
 * shared by all callers and used without a lock. The level filters stderr only.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace Engine {
namespace {

LogCapture* g_capture = nullptr;
LogLevel g_stderrLevel = LogLevel::Info;
std::unique_ptr<std::ofstream> g_file;
// Number of live LogBurst objects; a count rather than a flag, so bursts can nest.
int g_bursts = 0;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log(LogLevel level, std::string_view text) {
    if (g_file) {
        *g_file << '[' << LevelName(level) << "] " << text << '\n';
        // Outside a burst each line is flushed at once, so it survives a crash that follows.
        if (g_bursts == 0)
            g_file->flush();
    }
    if (g_capture) {
        g_capture->lines_.push_back({level, std::string(text)});
        return;
    }
    if (level >= g_stderrLevel) {
        // A string_view need not end in a zero byte, so the length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
}

std::string SetLogFile(const std::filesystem::path& path) {
    // The old file is closed before the new path is tried, which is why a failure leaves no file
    // open.
    g_file.reset();
    if (path.empty())
        return {};
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return "it is a folder";
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) {
        // Saved at once, since the folder check below may change errno.
        const int error = errno;
        const auto folder = path.parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return "its folder " + folder.string() + " does not exist";
        return error != 0 ? std::strerror(error) : "it cannot be opened for writing";
    }
    g_file = std::move(file);
    return {};
}

LogBurst::LogBurst() {
    ++g_bursts;
}

LogBurst::~LogBurst() {
    if (--g_bursts == 0 && g_file)
        g_file->flush();
}

void SetStderrLevel(LogLevel minimum) {
    g_stderrLevel = minimum;
}

// Captures form a stack through outer_, so they must end in the reverse order of their creation,
// as scoped objects do.
LogCapture::LogCapture() : outer_(g_capture) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    g_capture = outer_;
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    for (const auto& line : lines_) {
        if (line.level == level && line.text == text)
            return true;
    }
    return false;
}

bool LogCapture::HasContaining(LogLevel level, std::string_view part) const {
    for (const auto& line : lines_) {
        if (line.level == level && line.text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& line : lines_) n += line.level == level ? 1 : 0;
    return n;
}

}  // namespace Engine
