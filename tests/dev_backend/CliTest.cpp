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
#include "ServedProgram.h"
#include "engine/core/Json.h"
#include "engine/http/HttpClient.h"
#include "support/TempDir.h"

namespace {

using namespace DevBackendTest;

// Runs commands in process through RunCommand, and the served program over HTTP, checking exit
// codes, output and what reaches the database file. The command tests share one pattern: commands
// fill the file at Db(), then a BackendStore opened on that file reads it or adds rows for the
// next command to see. Users must be added before their accounts, since add-account fails for an
// unknown name. The ServedProgram tests fill the database the same way before Start, then send
// requests and end with the program's exit code.
TEST_F(CliTest, AddUserReadsThePasswordFromStandardInputAndStoresOnlyItsHash) {
    const CliRun added = RunCommand({"add-user", "--db", Db(), "anna"}, "open sesame 1\n");
    ASSERT_EQ(added.code, 0) << added.err;
    EXPECT_EQ(RunCommand({"add-account", "--db", Db(), "anna", "ANNA-1", "Anna", "Berg"}).code, 0);

    DevBackend::BackendStore store(Db());
    EXPECT_TRUE(store.CheckPassword("anna", "open sesame 1").has_value());
    // The line end that closes the input is not part of the password: "open sesame 1\n" was typed,
    // and only the 13 characters before the newline match.
    EXPECT_FALSE(store.CheckPassword("anna", "open sesame 1\n").has_value());
    // In a fresh database the first user gets id 1, so this is anna. The size is asserted because
    // the next line indexes the list.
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
    // No group or other bit may be left after the mask: 0600 & 0077 is 0, while 0640 would leave
    // 0040.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    {
        // The inner scope closes this store before list-actions opens the same file. Ids follow
        // the order of creation above: 1 is anna's, 2 is ben's.
        DevBackend::BackendStore store(Db());
        store.LogAction(1, "Analytics", R"({"GameID":6})", 1234);
        store.LogAction(2, "Other", "[]", 1235);
    }
    const CliRun all = RunCommand({"list-actions", "--db", Db()});
    ASSERT_EQ(all.code, 0) << all.err;
    // Compared whole, so key order counts as well. The payload stays a string, with its quotes
    // escaped, and is not nested as JSON; the names are looked up from the id that was logged.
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

// One command line that must fail. Code 2 is for arguments that cannot be accepted, code 1 for a
// well-formed command that fails on its data, such as a user who already exists.
struct BadCommand {
    std::vector<std::string> args;
    std::string input;
    int code;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadCommand. Without it a failing case would be shown as raw bytes.
void PrintTo(const BadCommand& c, std::ostream* os) {
    *os << "[";
    for (const auto& arg : c.args) {
        *os << " " << arg;
    }
    *os << " ]";
}

// CliTest is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second ::testing::Test base.
class CliRejects : public CliTest, public ::testing::WithParamInterface<BadCommand> {};

TEST_P(CliRejects, WithAMessageAndAnExitCode) {
    std::vector<std::string> args = GetParam().args;
    // The cases are built before any fixture exists, so they cannot know the path and write "DB"
    // for it. The swap is done on a copy because GetParam() is const.
    for (auto& arg : args) {
        if (arg == "DB") {
            arg = Db();
        }
    }
    // With anna present, adding her again is a duplicate (code 1), and the add-account case with
    // no last name can only fail on its arguments (code 2).
    RunCommand({"add-user", "--db", Db(), "anna"}, "pw\n");
    const CliRun run = RunCommand(args, GetParam().input);
    EXPECT_EQ(run.code, GetParam().code);
    EXPECT_FALSE(run.err.empty());
}

// Each case breaks one thing: port 70000 is above 65535, a lifetime of 0 is refused, and the last
// case ends on "--port" with no value. Adding ben with empty input gives 1, not 2, because the
// arguments are right and only the password is lacking.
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

TEST_F(ServedProgram, TheGamesRequestsWorkAgainstTheRealProgram) {
    ASSERT_EQ(RunCommand({"add-user", "--db", Db(), "anna"}, "pw\n").code, 0);
    ASSERT_EQ(RunCommand({"add-account", "--db", Db(), "anna", "ANNA-1", "Anna", "Berg"}).code, 0);
    Start({"--token-lifetime", "1"});

    Engine::HttpRequest signIn;
    signIn.method = "POST";
    signIn.url = Url("oauth/v2/token");
    signIn.SetHeader("Content-Type", "application/x-www-form-urlencoded");
    // The client secret must stay the last field: the rejected sign-in further down replaces it
    // through back().
    signIn.formFields = {{"grant_type", "password"},
                         {"username", "anna"},
                         {"password", "pw"},
                         {"client_id", "game"},
                         {"client_secret", "from-the-environment"}};
    const Engine::HttpResponse token = Send(signIn);
    ASSERT_EQ(token.statusCode, 200) << token.body << token.errorText;
    const auto tokenBody = Engine::Json::Parse(token.body);
    // Shows that the --token-lifetime option reached the server. A missing field would read as 0
    // and fail here.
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

    // Everything but the secret is still right, so the 401 can only come from the client check.
    signIn.formFields.back().second = "not-the-secret";
    const Engine::HttpResponse rejected = Send(signIn);
    EXPECT_EQ(rejected.statusCode, 401);
    EXPECT_EQ(rejected.body,
              R"({"Error":"invalid_client","Description":"The client credentials are invalid"})");

    EXPECT_EQ(Stop(), 0);
}

}  // namespace

namespace {

using namespace DevBackendTest;

TEST_F(CliTest, HelpPrintsTheUsageAndSucceeds) {
    for (const char* flag : {"--help", "-h", "help"}) {
        const CliRun run = RunCommand({flag});
        EXPECT_EQ(run.code, 0) << flag;
        EXPECT_NE(run.out.find("usage:"), std::string::npos) << flag;
        EXPECT_NE(run.out.find("--max-connections-per-address"), std::string::npos);
    }
}

TEST_F(CliTest, ANewDatabaseIsPrivateBeforeItsFirstByteIsWritten) {
    const std::string file = (dir_.Path() / "fresh.db").string();
    DevBackend::CreatePrivateFile(file);
    // The error_code overload does not throw: for a missing file it returns the largest value,
    // which fails the comparison with 0.
    std::error_code error;
    EXPECT_EQ(std::filesystem::file_size(file, error), 0u);
    // Exactly 0600 is wanted, so a file its owner could not read or write would fail too.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // An existing file is left as it is, and an empty one opens as an empty database.
    DevBackend::CreatePrivateFile(file);
    DevBackend::BackendStore store(file);
    EXPECT_TRUE(store.Actions().empty());
}

TEST_F(CliTest, TheActionListingGoesOnPastARowThatIsNotUtf8) {
    ASSERT_EQ(RunCommand({"add-user", "--db", Db(), "anna"}, "pw\n").code, 0);
    ASSERT_EQ(RunCommand({"add-account", "--db", Db(), "anna", "ANNA-1", "Anna", "Berg"}).code, 0);
    {
        // Written straight to the store, as an older server let such rows through.
        DevBackend::BackendStore store(Db());
        // The literal is split because a hex escape takes every hex digit that follows: in
        // "\xFEbad" the letters b, a and d would join the escape.
        store.LogAction(1, "\xFF\xFE" "bad", "{}", 1);
        store.LogAction(1, "Good", "{}", 2);
    }
    const CliRun all = RunCommand({"list-actions", "--db", Db()});
    EXPECT_EQ(all.code, 0) << all.err;
    // Two newlines for two rows: the unreadable name still gets its line, and the listing does not
    // end with it.
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 2) << all.out;
    EXPECT_NE(all.out.find("\"Good\""), std::string::npos);
}

TEST_F(CliTest, AClientSecretFileMustExistAndBeItsOwnersOnly) {
    const std::string missing = (dir_.Path() / "no-such-secret").string();
    const CliRun run = RunCommand(
        {"serve", "--db", Db(), "--client-id", "c", "--client-secret-file", missing});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("Cannot read the client secret file"), std::string::npos);

    const std::string shared = (dir_.Path() / "shared-secret").string();
    TestSupport::WriteFile(shared, "s3cret\n");
    // The mode is set explicitly, since the one a new file gets depends on the umask. 0644 lets
    // group and others read.
    std::filesystem::permissions(shared, std::filesystem::perms(0644));
    const CliRun readable = RunCommand(
        {"serve", "--db", Db(), "--client-id", "c", "--client-secret-file", shared});
    EXPECT_EQ(readable.code, 2);
    EXPECT_NE(readable.err.find("can be read by other users"), std::string::npos) << readable.err;
    // The refusal must not quote what the file holds.
    EXPECT_EQ(readable.err.find("s3cret"), std::string::npos);
}

TEST_F(ServedProgram, ADeletedDatabaseStopsTheServerWithAPlainWord) {
    ASSERT_EQ(RunCommand({"add-user", "--db", Db(), "anna"}, "pw\n").code, 0);
    Start({});
    // On Linux a file that is open stays usable after its name is removed, so the server has to
    // notice the loss itself.
    std::filesystem::remove(Db());
    Engine::HttpRequest list;
    list.url = Url("api/v2/gameaccount/list");
    const Engine::HttpResponse answer = Send(list);
    // The request carries no token, yet the answer is 503 and not 401: the lost database counts
    // before the missing sign-in.
    EXPECT_EQ(answer.statusCode, 503) << answer.body;
    // The program must end by itself with code 1 within ten seconds; no Stop is called here.
    EXPECT_EQ(ExitedBy(std::chrono::seconds(10)), std::optional<int>(1));
}

}  // namespace
