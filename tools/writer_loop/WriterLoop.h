#pragma once
// The frame shared by the crash-safety tests' writer programs: each writes one kind of file
// over and over, as fast as it can, until the test kills it at a random moment. What they
// share is how they start and how they report, so that a kill loses no reported line:
//     "ready N"   the file held step N (0: none), the writes begin
//     "wrote N"   step N is in the file
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace WriterLoop {

// One line on standard output, written straight to the descriptor (no stdio buffer a kill
// could lose).
inline void Report(const std::string& line) {
    const std::string text = line + "\n";
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            std::_Exit(5);  // the test has gone; nobody is reading any more
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

struct Arguments {
    std::string path;
    long maxWrites = 1000000;
};

// "PATH [MAX_WRITES]". Reports the usage line and returns nothing when they are wrong.
inline std::optional<Arguments> Start(int argc, char** argv, const std::string& usage) {
    if (argc < 2 || argc > 3) {
        Report("usage: " + usage);
        return std::nullopt;
    }
    // Never outlive the test that started us, even when the test itself dies.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Arguments arguments{argv[1]};
    if (argc == 3)
        arguments.maxWrites = std::strtol(argv[2], nullptr, 10);
    return arguments;
}

// Reports "ready <first>", then calls writeNext up to maxWrites times and reports "wrote <n>"
// with the step number it returns. A write that fails reports its own line and returns
// nothing: the loop ends with exit status 4. 0 after maxWrites writes.
inline int Run(long maxWrites, long first, const std::function<std::optional<long>()>& writeNext) {
    Report("ready " + std::to_string(first));
    for (long i = 0; i < maxWrites; ++i) {
        const std::optional<long> written = writeNext();
        if (!written)
            return 4;
        Report("wrote " + std::to_string(*written));
    }
    return 0;
}

}  // namespace WriterLoop
