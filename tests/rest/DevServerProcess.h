/*
 * Runs the backend binary as child processes around one shared database file. Short commands block
 * in RunToEnd and are judged by their exit code, while `serve` is left running and tracked in
 * pid_. Start polls the file that receives the server's output until the port appears, so BaseUrl
 * is useful only after Start has returned. A positive pid_ means a server child that has not been
 * reaped yet; Stop and the destructor rely on that.
 */
#pragma once
// The development backend as a real process for the client tests: a fresh database in a
// temporary folder, users and game accounts added through its command line, then `serve` on a
// free loopback port (the port is the first line it prints). Stopped with SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

// POSIX leaves this declaration to the program; it passes the test's own environment on to the
// children.
extern char** environ;

namespace RestTest {

// RestClientTest puts the same pair into the client's settings, so a server started with the
// defaults matches it.
inline constexpr const char* kClientId = "eurobudget-test-client";
inline constexpr const char* kClientSecret = "test-client-secret-9f3a";

class DevServerProcess {
public:
    DevServerProcess() : db_(folder_ / "backend.sqlite") {}
    // The server is stopped before the members are destroyed, so it has exited by the time its
    // folder goes.
    ~DevServerProcess() { Stop(); }
    // A copy would leave two owners signalling and waiting for the same process.
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    // The password reaches the command on standard input, ended by a newline, rather than as an
    // argument. The file is removed before the status is checked, so it does not stay behind when
    // the command fails.
    void AddUser(const std::string& username, const std::string& password) {
        const auto input = folder_ / "password.txt";
        TestSupport::WriteFile(input, password + "\n");
        const int status = RunToEnd({"add-user", "--db", db_.string(), username}, input);
        std::filesystem::remove(input);
        if (status != 0) {
            throw std::runtime_error("add-user failed for " + username);
        }
    }

    void AddAccount(const std::string& username, const std::string& identifier,
                    const std::string& first, const std::string& last) {
        // Non-zero also covers the -1 that RunToEnd gives for a child ended by a signal.
        if (RunToEnd({"add-account", "--db", db_.string(), username, identifier, first, last}) !=
            0) {
            throw std::runtime_error("add-account failed for " + identifier);
        }
    }

    // Every action logged so far, one JSON object per line.
    std::string ListActions() {
        // The file is truncated on each run, so it holds just the latest listing.
        const auto output = folder_ / "actions.txt";
        if (RunToEnd({"list-actions", "--db", db_.string()}, {}, output) != 0) {
            throw std::runtime_error("list-actions failed");
        }
        return TestSupport::ReadFile(output);
    }

    // Starts `serve` for the OAuth client (the tests' own unless named) and waits (bounded)
    // for the port line.
    void Start(const std::string& clientId = kClientId,
               const std::string& clientSecret = kClientSecret) {
        const auto output = folder_ / "serve.out";
        // Port 0 lets the system pick a free port, which is why the number has to be read back.
        pid_ = Spawn({"serve", "--db", db_.string(), "--host", "127.0.0.1", "--port", "0",
                      "--client-id", clientId, "--client-secret", clientSecret},
                     {}, output);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Reopened on each round so that reading starts again from the top of the growing
            // file.
            std::ifstream in(output);
            std::string line;
            // Reaching end of file means the newline is not written yet. With "418" on disk out of
            // "41873", getline succeeds but sets eof, and the loop tries again instead of taking
            // 418 as the port.
            if (std::getline(in, line) && !in.eof()) {
                port_ = std::stoi(line);
                return;
            }
            int status = 0;
            // With WNOHANG the call returns 0 while the child runs and its pid once it has ended.
            // That also reaps it, so pid_ is cleared: the system may reuse the number, and Stop
            // must not signal it.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("the development server ended before serving");
            }
            // The process is starting: a real wait, not a stand-in for game time.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // pid_ stays set here, so the destructor still ends the slow child.
        throw std::runtime_error("the development server did not report its port");
    }

    // Can be called repeatedly or without a Start, as pid_ is then -1. The wait has no time limit
    // and lasts until the server has exited.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

    // Zero until Start has read the port line; Stop does not reset it.
    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    // Starts the binary with its streams redirected and returns without waiting; the caller must
    // reap the pid. An empty path means /dev/null.
    static pid_t SpawnProcess(const std::vector<std::string>& args,
                              const std::filesystem::path& input,
                              const std::filesystem::path& output) {
        std::vector<std::string> argv{EB_DEV_SERVER_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        // These pointers refer into the strings of argv, so argv must not change until the spawn
        // is done. The list ends with a null pointer, as exec requires.
        for (auto& arg : argv) raw.push_back(arg.data());
        raw.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string in = input.empty() ? "/dev/null" : input.string();
        const std::string out = output.empty() ? "/dev/null" : output.string();
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        // posix_spawn takes a path without searching PATH, and returns an error number instead of
        // setting errno.
        const int result = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (result != 0) {
            throw std::runtime_error("cannot start " + argv[0]);
        }
        return pid;
    }

    pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& input,
                const std::filesystem::path& output) {
        return SpawnProcess(args, input, output);
    }

    // Blocks until the child ends and returns its exit code, or -1 if it did not exit normally.
    int RunToEnd(const std::vector<std::string>& args, const std::filesystem::path& input = {},
                 const std::filesystem::path& output = {}) {
        const pid_t pid = SpawnProcess(args, input, output);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Declared before db_, because members are initialised in this order and db_ is built from the
    // folder's path.
    TestSupport::TempDir folder_;
    std::filesystem::path db_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace RestTest
