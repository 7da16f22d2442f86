#pragma once
// Child processes for the end-to-end tests: the game, a virtual X display and xdotool. Every
// wait has a deadline so that a hung child fails the test instead of stalling it; children
// still running when their handle goes are killed.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/paint/RgbaImage.h"

namespace E2e {

// The program's path when it is on PATH.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

class Process {
public:
    struct Options {
        std::map<std::string, std::string> environment;  // added to (or replacing in) ours
        std::optional<std::filesystem::path> output;     // stdout and stderr go here
        int keepFd = -1;                                 // passed on to the child as is
    };
    static Process Start(const std::vector<std::string>& argv, const Options& options);
    static Process Start(const std::vector<std::string>& argv) { return Start(argv, Options{}); }

    Process() = default;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    ~Process();

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The exit code, or -(signal) when killed by a signal; nothing if still running at the
    // deadline.
    std::optional<int> Wait(std::chrono::milliseconds deadline);
    void Signal(int signal) const;
    bool Running();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a program to its end and returns its exit code and output (stdout and stderr).
struct RunResult {
    int exitCode = -1;
    std::string output;
};
RunResult Run(const std::vector<std::string>& argv, const Process::Options& options,
              std::chrono::milliseconds deadline = std::chrono::seconds(60));

// Polls the file until a line contains `text`; returns that line.
std::optional<std::string> WaitForLine(const std::filesystem::path& file, const std::string& text,
                                       std::chrono::milliseconds deadline);

// An Xvfb of its own on a display number the server picks itself (-displayfd), so tests run
// side by side with each other and with a desktop.
//
// With a framebuffer folder the server keeps its screen in a file there, so a test can see
// what really reached the screen, not only what the game believes it drew.
class VirtualDisplay {
public:
    static std::optional<VirtualDisplay> Start(
        int width, int height, std::optional<std::filesystem::path> framebufferFolder = {});
    const std::string& Name() const { return name_; }
    // The screen as it is now (needs a framebuffer folder); nothing if it cannot be read.
    std::optional<Engine::RgbaImage> Screen() const;

private:
    std::string name_;
    std::optional<std::filesystem::path> framebuffer_;
    Process server_;
};

}  // namespace E2e
