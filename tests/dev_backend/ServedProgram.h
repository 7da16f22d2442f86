/*
 * Runs the command line in two ways: in process, with string streams standing in for the console,
 * and as a forked child that serves HTTP on loopback. Both can work on the database path that the
 * fixture keeps in a temporary folder. For the child, Start must come first, because it fills in
 * the process id, the pipe and the port that the other helpers rely on. After that a test sends
 * requests and ends the child through Stop, or leaves that to the destructor.
 */
#pragma once
// The command line run in process, and the real program serving on a free port.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "engine/http/HttpClient.h"
#include "support/TempDir.h"

namespace DevBackendTest {

using DevBackend::RunCli;

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

inline CliRun RunCommand(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

class CliTest : public ::testing::Test {
protected:
    std::string Db() const { return (dir_ / "dev.db").string(); }
    TestSupport::TempDir dir_;
};

// The real program: starts on a free port, prints it first, serves, stops on SIGTERM.
class ServedProgram : public CliTest {
protected:
    // Returns void because gtest's ASSERT macros can only be used in void functions.
    void Start(const std::vector<std::string>& extra) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        std::vector<std::string> args{
            EB_DEV_SERVER_BINARY, "serve",  "--db", Db(),          "--host",
            "127.0.0.1",          "--port", "0",    "--client-id", "game"};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            // These pointers refer into the strings of args, which must stay alive and unchanged
            // until execv.
            std::vector<char*> argv;
            for (auto& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            // Set after the fork, so only the child sees the variable and the test process keeps
            // its own environment.
            setenv("EB_DEV_CLIENT_SECRET", "from-the-environment", 1);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stdio buffers
            // copied from the test process.
            _exit(127);
        }
        // With the parent's write end closed, a child that dies early gives fgets an end of file
        // instead of a wait without end.
        close(pipeFds[1]);
        out_ = fdopen(pipeFds[0], "r");
        char line[64] = {};
        ASSERT_NE(fgets(line, sizeof line, out_), nullptr);  // blocks until the port is printed
        // atoi gives 0 for text that is no number, which the next check rejects.
        port_ = std::atoi(line);
        ASSERT_GT(port_, 0) << line;
    }

    // The program's exit status once it has ended by itself (-1 while it runs or when killed).
    std::optional<int> ExitedBy(std::chrono::milliseconds wait) {
        // The status is read before the time is compared, so a wait of zero still checks once. A
        // child still running at the end gives nullopt, one killed by a signal gives -1.
        const auto until = std::chrono::steady_clock::now() + wait;
        do {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // The child is reaped, so the destructor must not signal this id again.
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(20 * 1000);
        } while (std::chrono::steady_clock::now() < until);
        return std::nullopt;
    }

    // Needs a running child: kill with -1 would address every process the user may signal. It
    // blocks until the child ends, and gives -1 if the signal itself ended it.
    int Stop() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The pipe is closed after the child has ended, so its last output still has a reader. The
    // base class removes the temporary folder later still.
    ~ServedProgram() override {
        if (pid_ > 0) {
            Stop();
        }
        if (out_ != nullptr) {
            fclose(out_);
        }
    }

    // One request through the engine's own transport.
    Engine::HttpResponse Send(Engine::HttpRequest request) {
        Engine::HttpClient client;
        std::optional<Engine::HttpResponse> answer;
        client.Send(std::move(request),
                    [&](const Engine::HttpResponse& response) { answer = response; });
        // The loop drives the client until the callback has stored an answer. After 20 seconds the
        // caller gets a default-constructed response instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            client.WaitForActivity(std::chrono::milliseconds(5));
            client.Poll();
        }
        return answer.value_or(Engine::HttpResponse{});
    }

    // The path goes in without a leading slash, since one is added here.
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    int port_ = 0;
};

}  // namespace DevBackendTest
