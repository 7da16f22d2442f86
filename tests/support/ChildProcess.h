#pragma once
// A helper program run as a child process for the crash-safety tests: its standard output
// comes back through a pipe line by line, its standard error goes to a file, and it can be
// killed with SIGKILL at any moment. The child dies with the test (PR_SET_PDEATHSIG is the
// child's own business; the destructor kills it in any case).
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

class ChildProcess {
public:
    // Starts `args[0]` with the arguments; standard input is /dev/null.
    ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& errorLog);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next whole line of output; none at the end of the output or when `limit` passes
    // (a guard against a hung child, not a measure of anything).
    std::optional<std::string> NextLine(std::chrono::milliseconds limit = std::chrono::seconds(20));

    // SIGKILL, then the wait status.
    int Kill();
    // The wait status once the child has ended.
    int Wait();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

}  // namespace TestSupport
