/*
 * Spawns a program with its standard output tied to a pipe and hands that output back one line at
 * a time. The constructor starts the child, NextLine fills buffer_ from the pipe and cuts lines
 * off it, and Kill and Wait collect the exit status. pid_ is positive only while the child has not
 * been waited for, and the destructor goes by that.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace TestSupport {

ChildProcess::ChildProcess(const std::vector<std::string>& args,
                           const std::filesystem::path& errorLog) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy made on its standard output
    // below does not inherit the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    out_ = fds[0];
    // posix_spawn wants writable char pointers, so they point into this copy, which must outlive
    // the call.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& arg : copy) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int result = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    // The write end is closed here as well, or read would never report the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (result != 0) {
        ::close(out_);
        throw std::runtime_error("cannot start " + args.front());
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
}

std::optional<std::string> ChildProcess::NextLine(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Buffered text comes first: if "ab\ncd\n" arrives in one read, the second call returns
        // "cd" without touching the pipe.
        const auto end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd wait{out_, POLLIN, 0};
        // A timeout and an interrupted poll both go round again; the deadline check above decides
        // when to stop.
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char chunk[4096];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        // End of output: a last piece without a newline stays in buffer_ and is not returned.
        if (n == 0)
            return std::nullopt;
        if (n > 0)
            buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

int ChildProcess::Kill() {
    ::kill(pid_, SIGKILL);
    return Wait();
}

int ChildProcess::Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // The process number may be reused once the child is reaped, so the destructor must not signal
    // it.
    pid_ = -1;
    return status;
}

}  // namespace TestSupport
