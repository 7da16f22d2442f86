/*
 * Runs one command against the SQLite store: a long-lived server, or a single add or listing.
 * RunCli hands the words to Dispatch, which picks the command and has Parse split the rest into
 * options and positional words before a BackendStore is opened. Wrong usage is thrown as
 * UsageError from whatever depth notices it and becomes an exit code in RunCli. Results go to
 * `out` (the port, the requested help, the action lines), while prompts, confirmations and errors
 * go to `err`, so a script can read `out` unmixed.
 */
#include "Cli.h"

#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

#include "BackendStore.h"
#include "DevServer.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace DevBackend {

namespace {

// Sets a mistake in the command line apart from a failure of the work itself. RunCli must catch it
// ahead of std::exception, its indirect base, or the usage text and exit code 2 would be lost.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr const char* kUsage =
    "usage:\n"
    "  eurobudget-dev-server serve --db FILE [--host 127.0.0.1] [--port N] --client-id ID\n"
    "      [--client-secret-file FILE | --client-secret SECRET | env EB_DEV_CLIENT_SECRET]\n"
    "      [--token-lifetime SECONDS] [--refresh-token-lifetime SECONDS]\n"
    "      [--payload-limit BYTES] [--max-connections N] [--max-connections-per-address N]\n"
    "      [--request-timeout SECONDS] [--password-checks N]\n"
    "  eurobudget-dev-server add-user --db FILE USERNAME   (password on standard input)\n"
    "  eurobudget-dev-server add-account --db FILE USERNAME IDENTIFIER FIRST LAST\n"
    "  eurobudget-dev-server list-actions --db FILE [USERNAME]\n"
    "  eurobudget-dev-server --help\n";

// Options ("--name value") and the remaining positional words of one command.
struct Parsed {
    // Keyed without the leading dashes; an option given twice keeps its last value.
    std::map<std::string, std::string> options;
    // In the order given, without the command name.
    std::vector<std::string> words;
};

// Starts at index 1 because args[0] is the command. For {"add-user", "--db", "a.db", "ann"} it
// returns options {db: a.db} and words {ann}; options and words may come in either order.
Parsed Parse(const std::vector<std::string>& args, const std::vector<std::string>& known) {
    Parsed parsed;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.starts_with("--")) {
            const std::string name = arg.substr(2);
            // Each command passes its own list, so `--port` given to add-user is refused rather
            // than ignored.
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                throw UsageError("Unknown option " + arg);
            }
            if (i + 1 >= args.size()) {
                throw UsageError("Option " + arg + " needs a value");
            }
            // The increment steps over the value, so the loop does not read it again as a word. A
            // value that itself starts with dashes is taken as it stands.
            parsed.options[name] = args[++i];
        } else {
            parsed.words.push_back(arg);
        }
    }
    return parsed;
}

// An option given with an empty value counts as missing.
std::string Require(const Parsed& parsed, const std::string& name) {
    const auto it = parsed.options.find(name);
    if (it == parsed.options.end() || it->second.empty()) {
        throw UsageError("Missing --" + name);
    }
    return it->second;
}

// An absent option returns `fallback` without a range check, so callers must pass a default that
// lies within their own limits. The limits themselves are allowed values.
std::int64_t Number(const Parsed& parsed, const std::string& name, std::int64_t fallback,
                    std::int64_t minimum, std::int64_t maximum) {
    const auto it = parsed.options.find(name);
    if (it == parsed.options.end()) {
        return fallback;
    }
    std::int64_t value = 0;
    const auto& text = it->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no spaces and takes no plus sign, and stops at the first character that
    // does not fit. "80x" parses as 80 but leaves `end` before the x, so it is refused; an empty
    // text or one too large for 64 bits sets `error`.
    if (error != std::errc() || end != text.data() + text.size() || value < minimum ||
        value > maximum) {
        throw UsageError(
            fmt::format("--{} must be a whole number from {} to {}", name, minimum, maximum));
    }
    return value;
}

// One line from `in`, without echo when it is the terminal.
std::string ReadPassword(std::istream& in, std::ostream& err) {
    // Only the process's own standard input can be a terminal here. A pipe or another stream is
    // read without a prompt and without terminal calls.
    const bool terminal = &in == &std::cin && isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        err << "Password: " << std::flush;
        // The settings are kept whole so that the same ones can be put back after reading. The
        // quiet copy differs in ECHO alone, so backspace and the like keep working.
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string password;
    std::getline(in, password);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        err << "\n";
    }
    // getline removes the \n but leaves the \r of a CRLF line, which would otherwise become part
    // of the password.
    if (!password.empty() && password.back() == '\r') {
        password.pop_back();
    }
    return password;
}

// The first line of a file that only its owner should read (a service's secret).
std::string ReadSecretFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        throw UsageError("Cannot read the client secret file " + file);
    }
    // A secret others can read is no secret: refused, as ssh refuses such a key.
    struct stat info {};
    // One permission bit for group or others is enough to refuse, even write or execute: 0600 and
    // 0400 pass, 0640 does not.
    if (::stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        throw UsageError("The client secret file " + file +
                         " can be read by other users; make it its owner's only (chmod 600 " +
                         file + ")");
    }
    std::string secret;
    std::getline(in, secret);
    if (!secret.empty() && secret.back() == '\r') {
        secret.pop_back();
    }
    return secret;
}

// Reads and checks the options before the database is opened and the port bound, so a usage error
// touches neither.
int Serve(const Parsed& parsed, std::ostream& out) {
    DevServerConfig config;
    config.clientId = Require(parsed, "client-id");
    // The file wins over the option, and the option over the environment. The first source present
    // decides: an empty file is reported as a missing secret, not made up for by the next source.
    if (const auto it = parsed.options.find("client-secret-file"); it != parsed.options.end()) {
        config.clientSecret = ReadSecretFile(it->second);
    } else if (const auto it = parsed.options.find("client-secret"); it != parsed.options.end()) {
        config.clientSecret = it->second;
    } else if (const char* secret = std::getenv("EB_DEV_CLIENT_SECRET")) {
        config.clientSecret = secret;
    }
    if (config.clientSecret.empty()) {
        throw UsageError("Missing --client-secret (or EB_DEV_CLIENT_SECRET)");
    }
    // 316,224,000 seconds, counting 366 days a year; adding that to the current time stays far
    // from the 64-bit limit.
    constexpr std::int64_t kTenYears = 10LL * 366 * 24 * 3600;
    config.lifetimes.accessSeconds = Number(parsed, "token-lifetime", 3600, 1, kTenYears);
    config.lifetimes.refreshSeconds =
        Number(parsed, "refresh-token-lifetime", 14 * 24 * 3600, 1, kTenYears);
    config.payloadLimit = static_cast<std::size_t>(
        Number(parsed, "payload-limit", 8 * 1024 * 1024, 1024, 1024LL * 1024 * 1024));
    config.maxConnections =
        static_cast<unsigned>(Number(parsed, "max-connections", 512, 1, 10000));
    config.maxConnectionsPerAddress =
        static_cast<unsigned>(Number(parsed, "max-connections-per-address", 64, 1, 10000));
    config.requestSeconds = static_cast<unsigned>(Number(parsed, "request-timeout", 10, 1, 3600));
    config.passwordChecks = static_cast<int>(Number(parsed, "password-checks", 4, 1, 64));
    const std::string host =
        parsed.options.contains("host") ? parsed.options.at("host") : "127.0.0.1";
    // Zero is let through, by convention a request for any free port. That is why Bind's result is
    // printed below and not this number.
    const int port = static_cast<int>(Number(parsed, "port", 8080, 0, 65535));

    // Store and clock are declared before the server, which is handed references to them, so they
    // are destroyed after it.
    BackendStore store(Require(parsed, "db"));
    SystemClock clock;
    DevServer server(store, config, clock);

    // Signals are taken by one thread with sigwait-style calls; the server's threads, created
    // after this, inherit the blocked mask and are never interrupted.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // From here on a stop signal stays pending instead of ending the process, so one that arrives
    // before the watcher runs is still picked up by it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const int bound = server.Bind(host, port);
    out << bound << std::endl;  // the first line, flushed: scripts and tests wait for it
    Engine::LogInfo(fmt::format("Serving on http://{}:{}/", host, bound));

    std::atomic<bool> finished{false};
    std::thread watcher([&] {
        // Waits in slices of 200 ms (200 * 1000 * 1000 ns). When Run returns without a signal, the
        // watcher sees `finished` after one slice at the latest; an endless wait would hang the
        // join below.
        const timespec slice{0, 200 * 1000 * 1000};
        while (!finished) {
            // Gives the signal's number, or -1 when the slice ran out.
            if (sigtimedwait(&stopSignals, nullptr, &slice) > 0) {
                Engine::LogInfo("Stopping");
                server.Stop();
                return;
            }
        }
    });
    server.Run();
    finished = true;
    watcher.join();
    pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
    // A stop by signal is a normal end; losing the database is reported as a failure to whoever
    // started the server.
    return server.StoppedForLostStore() ? 1 : 0;
}

int Dispatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
    if (args.empty()) {
        throw UsageError("Missing command");
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return 0;
    }
    if (command == "serve") {
        return Serve(Parse(args, {"db", "host", "port", "client-id", "client-secret",
                                  "client-secret-file", "token-lifetime", "refresh-token-lifetime",
                                  "payload-limit", "max-connections",
                                  "max-connections-per-address", "request-timeout",
                                  "password-checks"}),
                     out);
    }
    if (command == "add-user") {
        const Parsed parsed = Parse(args, {"db"});
        if (parsed.words.size() != 1) {
            throw UsageError("add-user takes one USERNAME");
        }
        // Read only after the word count is checked, so a mistyped command does not first ask for
        // a password.
        const std::string password = ReadPassword(in, err);
        BackendStore store(Require(parsed, "db"));
        store.AddUser(parsed.words[0], password);
        err << "Added user " << parsed.words[0] << "\n";
        return 0;
    }
    if (command == "add-account") {
        const Parsed parsed = Parse(args, {"db"});
        if (parsed.words.size() != 4) {
            throw UsageError("add-account takes USERNAME IDENTIFIER FIRST LAST");
        }
        BackendStore store(Require(parsed, "db"));
        const GameAccount account =
            store.AddAccount(parsed.words[0], parsed.words[1], parsed.words[2], parsed.words[3]);
        err << "Added game account " << account.identifier << " (id " << account.id << ")\n";
        return 0;
    }
    if (command == "list-actions") {
        const Parsed parsed = Parse(args, {"db"});
        if (parsed.words.size() > 1) {
            throw UsageError("list-actions takes at most one USERNAME");
        }
        BackendStore store(Require(parsed, "db"));
        const auto actions =
            store.Actions(parsed.words.empty() ? std::nullopt : std::optional(parsed.words[0]));
        for (const LoggedAction& action : actions) {
            Engine::Json::Value line = Engine::Json::Value::object();
            line["id"] = action.id;
            line["username"] = action.username;
            line["identifier"] = action.identifier;
            line["actionName"] = action.actionName;
            // Kept as a JSON string, not nested: line breaks inside a payload come out escaped,
            // and each action stays on one line.
            line["payload"] = action.payload;
            line["createdAt"] = action.createdAt;
            // A row stored before text was checked may hold bytes that are not UTF-8: they are
            // shown replaced rather than ending the listing.
            out << line.dump(-1, ' ', false, Engine::Json::Value::error_handler_t::replace)
                << "\n";
        }
        return 0;
    }
    throw UsageError("Unknown command " + command);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    try {
        return Dispatch(args, in, out, err);
    } catch (const UsageError& error) {
        err << error.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& error) {
        // A refusal by the store, such as a duplicate user, ends here: the command was well
        // formed, so the usage text would not help.
        err << error.what() << "\n";
        return 1;
    }
}

}  // namespace DevBackend
