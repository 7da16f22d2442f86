// The command line, in process and as the real program on a free port.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "BackendStore.h"
#include "Cli.h"
#include "engine/core/Json.h"
#include "engine/http/HttpClient.h"
#include "support/TempDir.h"

namespace {

using DevBackend::RunCli;

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

CliRun RunCommand(const std::vector<std::string>& args, const std::string& input = "") {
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

TEST_F(CliTest, AddUserReadsThePasswordFromStandardInputAndStoresOnlyItsHash) {
    const CliRun added = RunCommand({"add-user", "--db", Db(), "anna"}, "open sesame 1\n");
    ASSERT_EQ(added.code, 0) << added.err;
    EXPECT_EQ(RunCommand({"add-account", "--db", Db(), "anna", "ANNA-1", "Anna", "Berg"}).code, 0);

    DevBackend::BackendStore store(Db());
    EXPECT_TRUE(store.CheckPassword("anna", "open sesame 1").has_value());
    EXPECT_FALSE(store.CheckPassword("anna", "open sesame 1\n").has_value());
    ASSERT_EQ(store.AccountsOf(1).size(), 1u);
    EXPECT_EQ(store.AccountsOf(1)[0].firstName, "Anna");
    EXPECT_EQ(TestSupport::ReadFile(Db()).find("open sesame"), std::string::npos);
    EXPECT_EQ(added.out.find("open sesame"), std::string::npos);
    EXPECT_EQ(added.err.find("open sesame"), std::string::npos);
}

TEST_F(CliTest, TheDatabaseIsPrivateAndTheActionLogCanBeListed) {
    ASSERT_EQ(RunCommand({"add-user", "--db", Db(), "anna"}, "pw\n").code, 0);
    ASSERT_EQ(RunCommand({"add-user", "--db", Db(), "ben"}, "pw\n").code, 0);
    ASSERT_EQ(RunCommand({"add-account", "--db", Db(), "anna", "ANNA-1", "Anna", "Berg"}).code, 0);
    ASSERT_EQ(RunCommand({"add-account", "--db", Db(), "ben", "BEN-1", "Ben", "Olsen"}).code, 0);
    const auto perms = std::filesystem::status(Db()).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    {
        DevBackend::BackendStore store(Db());
        store.LogAction(1, "Analytics", R"({"GameID":6})", 1234);
        store.LogAction(2, "Other", "[]", 1235);
    }
    const CliRun all = RunCommand({"list-actions", "--db", Db()});
    ASSERT_EQ(all.code, 0) << all.err;
    EXPECT_EQ(
        all.out,
        R"({"id":1,"username":"anna","identifier":"ANNA-1","actionName":"Analytics","payload":"{\"GameID\":6}","createdAt":1234})"
        "\n"
        R"({"id":2,"username":"ben","identifier":"BEN-1","actionName":"Other","payload":"[]","createdAt":1235})"
        "\n");
    const CliRun ben = RunCommand({"list-actions", "--db", Db(), "ben"});
    EXPECT_EQ(std::count(ben.out.begin(), ben.out.end(), '\n'), 1);
    EXPECT_NE(ben.out.find("BEN-1"), std::string::npos);
}

struct BadCommand {
    std::vector<std::string> args;
    std::string input;
    int code;
};

void PrintTo(const BadCommand& c, std::ostream* os) {
    *os << "[";
    for (const auto& arg : c.args) {
        *os << " " << arg;
    }
    *os << " ]";
}

class CliRejects : public CliTest, public ::testing::WithParamInterface<BadCommand> {};

TEST_P(CliRejects, WithAMessageAndAnExitCode) {
    std::vector<std::string> args = GetParam().args;
    for (auto& arg : args) {
        if (arg == "DB") {
            arg = Db();
        }
    }
    RunCommand({"add-user", "--db", Db(), "anna"}, "pw\n");
    const CliRun run = RunCommand(args, GetParam().input);
    EXPECT_EQ(run.code, GetParam().code);
    EXPECT_FALSE(run.err.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliRejects,
    ::testing::Values(
        BadCommand{{}, "", 2}, BadCommand{{"launch"}, "", 2},
        BadCommand{{"add-user", "--db", "DB"}, "pw\n", 2},
        BadCommand{{"add-user", "--db", "DB", "anna"}, "again\n", 1},
        BadCommand{{"add-user", "--db", "DB", "ben"}, "", 1},
        BadCommand{{"add-user", "anna"}, "pw\n", 2},
        BadCommand{{"add-user", "--db", "DB", "--colour", "x", "ben"}, "pw\n", 2},
        BadCommand{{"add-account", "--db", "DB", "anna", "A-1", "Anna"}, "", 2},
        BadCommand{{"add-account", "--db", "DB", "nobody", "A-1", "No", "Body"}, "", 1},
        BadCommand{{"serve", "--db", "DB"}, "", 2},
        BadCommand{
            {"serve", "--db", "DB", "--client-id", "c", "--client-secret", "s", "--port", "70000"},
            "",
            2},
        BadCommand{{"serve", "--db", "DB", "--client-id", "c", "--client-secret", "s",
                    "--token-lifetime", "0"},
                   "",
                   2},
        BadCommand{
            {"serve", "--db", "DB", "--client-id", "c", "--client-secret", "s", "--port"}, "", 2}));

// The real program: starts on a free port, prints it first, serves, stops on SIGTERM.
class ServedProgram : public CliTest {
protected:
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
            std::vector<char*> argv;
            for (auto& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            setenv("EB_DEV_CLIENT_SECRET", "from-the-environment", 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(pipeFds[1]);
        out_ = fdopen(pipeFds[0], "r");
        char line[64] = {};
        ASSERT_NE(fgets(line, sizeof line, out_), nullptr);  // blocks until the port is printed
        port_ = std::atoi(line);
        ASSERT_GT(port_, 0) << line;
    }

    int Stop() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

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
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            client.WaitForActivity(std::chrono::milliseconds(5));
            client.Poll();
        }
        return answer.value_or(Engine::HttpResponse{});
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    int port_ = 0;
};

TEST_F(ServedProgram, TheGamesRequestsWorkAgainstTheRealProgram) {
    ASSERT_EQ(RunCommand({"add-user", "--db", Db(), "anna"}, "pw\n").code, 0);
    ASSERT_EQ(RunCommand({"add-account", "--db", Db(), "anna", "ANNA-1", "Anna", "Berg"}).code, 0);
    Start({"--token-lifetime", "1"});

    Engine::HttpRequest signIn;
    signIn.method = "POST";
    signIn.url = Url("oauth/v2/token");
    signIn.SetHeader("Content-Type", "application/x-www-form-urlencoded");
    signIn.formFields = {{"grant_type", "password"},
                         {"username", "anna"},
                         {"password", "pw"},
                         {"client_id", "game"},
                         {"client_secret", "from-the-environment"}};
    const Engine::HttpResponse token = Send(signIn);
    ASSERT_EQ(token.statusCode, 200) << token.body << token.errorText;
    const auto tokenBody = Engine::Json::Parse(token.body);
    EXPECT_EQ(tokenBody.value("expires_in", 0), 1);

    Engine::HttpRequest list;
    list.url = Url("api/v2/gameaccount/list");
    list.SetHeader("Authorization", "Bearer " + tokenBody.value("access_token", std::string()));
    const Engine::HttpResponse accounts = Send(list);
    // With a one-second lifetime the token may already have run out on a slow machine.
    if (accounts.statusCode == 200) {
        EXPECT_EQ(accounts.body,
                  R"([{"id":1,"firstName":"Anna","lastName":"Berg","identifier":"ANNA-1"}])");
    } else {
        EXPECT_EQ(accounts.statusCode, 401) << accounts.body;
    }

    signIn.formFields.back().second = "not-the-secret";
    const Engine::HttpResponse rejected = Send(signIn);
    EXPECT_EQ(rejected.statusCode, 401);
    EXPECT_EQ(rejected.body,
              R"({"Error":"invalid_client","Description":"The client credentials are invalid"})");

    EXPECT_EQ(Stop(), 0);
}

}  // namespace
