#pragma once
// One log for the whole game, three levels. Lines go to stderr (and an optional file);
// tests capture them with LogCapture and assert on the exact texts the game writes.
#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

void Log(LogLevel level, std::string_view text);
inline void LogInfo(std::string_view text) {
    Log(LogLevel::Info, text);
}
inline void LogWarning(std::string_view text) {
    Log(LogLevel::Warning, text);
}
inline void LogError(std::string_view text) {
    Log(LogLevel::Error, text);
}

// Also append every line to this file (empty path: stop writing to a file). Returns why the
// file cannot be written (a folder, a folder that does not exist, no permission), or "" when
// it is open; on failure no file is written to.
std::string SetLogFile(const std::filesystem::path& path);
// Lines below this level are not written to stderr (captures still see every line).
void SetStderrLevel(LogLevel minimum);

// While one is alive, lines go to the log file without a flush each; the file is flushed when
// the last one ends. For bursts of many lines at once (a dictionary's entries), which would
// otherwise cost a write to the system each.
class LogBurst {
public:
    LogBurst();
    ~LogBurst();
    LogBurst(const LogBurst&) = delete;
    LogBurst& operator=(const LogBurst&) = delete;
};

// While alive, every logged line is recorded here instead of being written to stderr.
// Captures nest; the innermost one receives the lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when a line of that level equals `text` exactly.
    bool Has(LogLevel level, std::string_view text) const;
    // True when a line of that level contains `part`.
    bool HasContaining(LogLevel level, std::string_view part) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    LogCapture* outer_;
};

}  // namespace Engine
