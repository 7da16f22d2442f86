/*
 * Starts children with posix_spawn and follows them by polling: Running() asks waitpid without
 * blocking, Wait() repeats that until its deadline, and the destructor uses both to stop a child
 * left over. The state they share is status_, filled when the child is reaped; from then on the
 * pid is no longer signalled or waited for. Run() collects output through a temporary file, while
 * VirtualDisplay holds its server as a Process, learns the display number over a pipe and decodes
 * the framebuffer file.
 */
#include "Processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace E2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<fs::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder) / name;
        // An empty PATH entry is passed over: joined with the name it would be looked up in the
        // current directory.
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// argv[0] has to be a path, since posix_spawn does not search PATH. A failed start leaves pid_ at
// -1, so Started() is false and Wait() returns nothing at once.
Process Process::Start(const std::vector<std::string>& argv, const Options& options) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : options.environment) env[k] = v;
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp, args;
    // Pointers are taken only once envStrings is complete, because a push_back can move the
    // strings and leave earlier pointers dangling. Both arrays end in a null pointer, as
    // posix_spawn requires.
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvCopy = argv;
    for (auto& s : argvCopy) args.push_back(s.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.output) {
        // Opening 1 first and copying it to 2 gives both streams one file offset. O_APPEND without
        // O_TRUNC keeps what the file already holds.
        posix_spawn_file_actions_addopen(&actions, 1, options.output->c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    Process p;
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0)
        p.pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    return p;
}

Process::Process(Process&& other) noexcept : pid_(other.pid_), status_(other.status_) {
    // Leaves one owner, so destroying the moved-from object does not stop the child.
    other.pid_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        this->~Process();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

Process::~Process() {
    // Running() also reaps a child that has already ended, so that one gets no signal. The last
    // Wait collects the killed child, which would otherwise stay a zombie.
    if (pid_ > 0 && Running()) {
        kill(pid_, SIGTERM);
        if (!Wait(3s)) {
            kill(pid_, SIGKILL);
            Wait(3s);
        }
    }
}

bool Process::Running() {
    if (pid_ <= 0 || status_)
        return false;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        // An exit code of 3 is kept as 3, a death by SIGKILL as -9. waitpid reports an end only
        // once, so it is stored here.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return false;
    }
    // 0 means still running. An error (-1) counts as not running and leaves status_ empty, so
    // Wait() then returns nothing before its deadline.
    return r == 0;
}

std::optional<int> Process::Wait(std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (Running()) {
        if (std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
    return status_;
}

void Process::Signal(int signal) const {
    // A reaped pid can be given to an unrelated process, so nothing is sent once status_ is set.
    if (pid_ > 0 && !status_)
        kill(pid_, signal);
}

RunResult Run(const std::vector<std::string>& argv, const Process::Options& options,
              std::chrono::milliseconds deadline) {
    char pattern[] = "/tmp/eb-e2e-run-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0)
        close(fd);
    Process::Options o = options;
    // Replaces an output file the caller set in its options.
    o.output = pattern;
    Process p = Process::Start(argv, o);
    RunResult r;
    // At the deadline exitCode stays -1 and the output is what was written so far; the child is
    // stopped when p goes at the return.
    if (auto code = p.Wait(deadline))
        r.exitCode = *code;
    std::ifstream in(pattern);
    r.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(pattern);
    return r;
}

std::optional<std::string> WaitForLine(const fs::path& file, const std::string& text,
                                       std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.find(text) != std::string::npos)
                return line;
        }
        if (std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
}

std::optional<VirtualDisplay> VirtualDisplay::Start(
    int width, int height, std::optional<std::filesystem::path> framebufferFolder) {
    const auto xvfb = FindProgram("Xvfb");
    if (!xvfb)
        return std::nullopt;
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    Process::Options o;
    o.output = "/dev/null";
    VirtualDisplay d;
    std::vector<std::string> argv{
        xvfb->string(), "-displayfd", std::to_string(fds[1]),
        "-screen",      "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten",    "tcp",        "-noreset"};
    if (framebufferFolder) {
        argv.insert(argv.end(), {"-fbdir", framebufferFolder->string()});
        d.framebuffer_ = *framebufferFolder / "Xvfb_screen0";
    }
    d.server_ = Process::Start(argv, o);
    // The server inherited its own copy of the write end. With ours closed, its exit shows as end
    // of file on the read end.
    close(fds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fds[0], POLLIN, 0};
        // Short polls let the loop notice a server that has exited. The number may come in parts,
        // so reading goes on to the newline; 99 then becomes the name ":99".
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, size_t(n));
            if (number.find('\n') != std::string::npos)
                break;
        }
        if (!d.server_.Running())
            break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty())
        return std::nullopt;
    d.name_ = ":" + number;
    return d;
}

std::optional<Engine::RgbaImage> VirtualDisplay::Screen() const {
    if (!framebuffer_)
        return std::nullopt;
    // The file is an X window dump: a header of big-endian 32-bit fields, the colour map,
    // then the rows. A 24-bit screen is stored as 32-bit pixels with the masks in the header.
    std::ifstream in(*framebuffer_, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto field = [&](size_t index) -> std::uint32_t {
        const size_t at = index * 4;
        // A field past the end reads as 0, so a missing or short file fails the bitsPerPixel check
        // below.
        if (at + 4 > data.size())
            return 0;
        const auto* b = reinterpret_cast<const unsigned char*>(data.data() + at);
        return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 |
               std::uint32_t(b[3]);
    };
    const std::uint32_t headerSize = field(0), width = field(4), height = field(5);
    const std::uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const std::uint32_t masks[3] = {field(14), field(15), field(16)};
    const std::uint32_t colours = field(19);
    // A colour map entry takes 12 bytes: a 100-byte header and 256 colours put the first row at
    // 100 + 3072 = 3172.
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    if (bitsPerPixel != 32 || width == 0 || height == 0 ||
        start + size_t(bytesPerLine) * height > data.size())
        return std::nullopt;
    // Counts the zero bits below a mask: 0x00ff0000 gives 16. The test for 0 keeps an empty mask
    // from looping forever.
    auto shiftOf = [](std::uint32_t mask) {
        int s = 0;
        while (mask != 0 && (mask & 1u) == 0) {
            mask >>= 1;
            ++s;
        }
        return s;
    };
    Engine::RgbaImage image{int(width), int(height)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto* b = reinterpret_cast<const unsigned char*>(data.data() + start +
                                                                   y * bytesPerLine + x * 4);
            // The pixels have a byte order of their own, named in the header; 0 puts the lowest
            // byte first.
            const std::uint32_t v = byteOrder == 0
                                        ? std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                              std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24
                                        : std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 |
                                              std::uint32_t(b[2]) << 8 | std::uint32_t(b[3]);
            std::uint8_t c[3];
            for (int k = 0; k < 3; ++k) c[k] = std::uint8_t((v & masks[k]) >> shiftOf(masks[k]));
            image.Set(int(x), int(y), {c[0], c[1], c[2], 255});
        }
    }
    return image;
}

}  // namespace E2e
