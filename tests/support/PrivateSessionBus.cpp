/*
 * Runs dbus-run-session as a process group of its own, with home, configuration and runtime
 * folders inside a temporary folder. A shell script inside that session writes the bus address to
 * a file; Start polls for the file and then points this process's DBUS_SESSION_BUS_ADDRESS at the
 * new bus. The destructor puts the variable back and stops the group. group_ and address_ record
 * how far Start got, so a failed start is undone by the same destructor.
 */
#include "support/PrivateSessionBus.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace TestSupport {

namespace {

// A session bus that listens in the temporary folder, lets everyone talk and starts nothing
// on demand.
constexpr const char* kBusConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Runs inside dbus-run-session: starts the keyring (or just waits), and once the Secret
// Service has its name on the bus writes the bus address for the test to read.
constexpr const char* kWithKeyring = R"(
gnome-keyring-daemon --foreground --unlock --components=secrets < "$EB_BUS_DIR/unlock" \
  > "$EB_BUS_DIR/keyring.log" 2>&1 &
keyring=$!
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true
do
  tries=$((tries + 1))
  if [ $tries -gt 400 ] || ! kill -0 $keyring 2>/dev/null; then exit 1; fi
  sleep 0.025
done
printf '%s\n' "$DBUS_SESSION_BUS_ADDRESS" > "$EB_BUS_DIR/address.tmp"
mv "$EB_BUS_DIR/address.tmp" "$EB_BUS_DIR/address"
# Ends with the test, also when the test itself ends without stopping it.
while kill -0 "$EB_TEST_PID" 2>/dev/null && kill -0 $keyring 2>/dev/null; do sleep 0.5; done
kill $keyring 2>/dev/null
)";

// The address is written under another name and then moved, so the polling in Start never reads
// half a line. The loop keeps the script running because dbus-run-session stops its bus as soon as
// its command ends.
constexpr const char* kBusOnly = R"(
printf '%s\n' "$DBUS_SESSION_BUS_ADDRESS" > "$EB_BUS_DIR/address.tmp"
mv "$EB_BUS_DIR/address.tmp" "$EB_BUS_DIR/address"
while kill -0 "$EB_TEST_PID" 2>/dev/null; do sleep 0.5; done
)";

// Looks for an executable file in each folder of PATH. With "/usr/bin:/bin" the first round takes
// characters 0 to 7, the second starts at 9 and ends at 13, and start = 14 then ends the loop.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The comparison includes the size so that an empty last entry is still tried; an empty entry
    // means the current folder, and the joined path is then just the program name.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// Returns null with whyNot filled in on failure, and leaves whyNot alone on success. Once the bus
// object exists, an early return destroys it, which stops whatever was started and removes the
// folder.
std::unique_ptr<PrivateSessionBus> PrivateSessionBus::Start(With with, std::string& whyNot) {
    std::vector<std::string> needed{"dbus-run-session", "dbus-daemon"};
    // The script asks the bus with dbus-send whether the Secret Service has its name yet, so that
    // program is needed besides the daemon.
    if (with == With::SecretService) {
        needed.push_back("gnome-keyring-daemon");
        needed.push_back("dbus-send");
    }
    for (const std::string& program : needed) {
        if (!OnPath(program)) {
            whyNot = program + " is not installed (scripts/install-deps.sh installs it)";
            return nullptr;
        }
    }

    std::unique_ptr<PrivateSessionBus> bus(new PrivateSessionBus());
    const std::filesystem::path dir = bus->folder_.Path();
    WriteFile(dir / "bus.conf", kBusConfig);
    // The script feeds this file to the keyring daemon's standard input as the password for
    // --unlock.
    WriteFile(dir / "unlock", "keyring-test-unlock");
    WriteFile(dir / "script.sh", with == With::SecretService ? kWithKeyring : kBusOnly);
    std::filesystem::create_directories(dir / "home" / ".local" / "share");
    std::filesystem::create_directories(dir / "run");
    // A runtime folder has to be accessible to its owner alone; programs may refuse one with wider
    // permissions.
    std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);

    // Tests for a prefix: "HOME=" matches "HOME=/x" but not "XDG_DATA_HOME=/x", since the match
    // must begin at position 0. The old entries are dropped because, with two entries of one name,
    // which of them a program sees is not certain.
    auto replaced = [](const std::string& entry) {
        for (const char* name : {"HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=",
                                 "DBUS_SESSION_BUS_ADDRESS=", "EB_BUS_DIR=", "EB_TEST_PID="})
            if (entry.rfind(name, 0) == 0)
                return true;
        return false;
    };
    // The child gets an environment built here, so this process's own variables stay as they are
    // until the bus is up.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (!replaced(*e))
            env.emplace_back(*e);
    env.push_back("HOME=" + (dir / "home").string());
    env.push_back("XDG_DATA_HOME=" + (dir / "home" / ".local" / "share").string());
    env.push_back("XDG_CONFIG_HOME=" + (dir / "home" / ".config").string());
    env.push_back("XDG_RUNTIME_DIR=" + (dir / "run").string());
    env.push_back("EB_BUS_DIR=" + dir.string());
    env.push_back("EB_TEST_PID=" + std::to_string(getpid()));
    // These pointers go into the strings of env, which must not change between here and the spawn.
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    // The script is passed to sh as an argument and so needs no execute permission.
    std::vector<std::string> argv{"dbus-run-session", "--config-file=" + (dir / "bus.conf").string(),
                                  "--", "sh", (dir / "script.sh").string()};
    std::vector<char*> args;
    for (auto& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, so that the bus, the keyring and the script stop together.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child itself, which is why pid can serve as the
    // group number later.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string log = (dir / "bus.log").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard error follows standard output into bus.log, so this has to come after the open
    // above. The log is quoted in whyNot if the bus ends early.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int spawned =
        posix_spawnp(&pid, "dbus-run-session", &actions, &attributes, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        whyNot = "dbus-run-session could not be started";
        return nullptr;
    }
    // Recorded before the wait, so that each return below leaves the destructor something to stop.
    bus->group_ = pid;

    // The script gives up on the keyring after 400 pauses of 25 ms, 10 s plus the time its queries
    // take. If those are quick, a missing keyring ends the script before this limit and is
    // reported below with its log.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(dir / "address")) {
            std::string address = ReadFile(dir / "address");
            // The script ends the address with a newline, which must not get into the variable.
            while (!address.empty() && (address.back() == '\n' || address.back() == '\r'))
                address.pop_back();
            bus->address_ = address;
            // Stays empty if the variable was not set, so the destructor removes it again instead
            // of setting it to an empty text.
            if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
                bus->previous_ = old;
            setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
            return bus;
        }
        int status = 0;
        // WNOHANG makes this return 0 while the child still runs. When it returns pid the child
        // has been reaped, so group_ is cleared to keep the destructor from waiting for it or
        // signalling its number.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            bus->group_ = -1;
            // The logs are copied into the message because the folder that holds them is deleted
            // with the bus object on return.
            whyNot = "the private session bus ended before it was ready: " +
                     ReadFile(dir / "bus.log") +
                     (std::filesystem::exists(dir / "keyring.log") ? ReadFile(dir / "keyring.log")
                                                                    : std::string());
            return nullptr;
        }
        // Processes are starting: a real wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    whyNot = "the private session bus did not come up within 20 s";
    return nullptr;
}

// The processes are stopped in the body and folder_ is destroyed after it, so the folder outlives
// the session that uses it.
PrivateSessionBus::~PrivateSessionBus() {
    // A non-empty address_ means that Start changed the variable; otherwise there is nothing to
    // put back.
    if (!address_.empty()) {
        if (previous_)
            setenv("DBUS_SESSION_BUS_ADDRESS", previous_->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    if (group_ > 0) {
        // A negative number signals the whole group: the bus, the script and the keyring.
        kill(-group_, SIGTERM);
        int status = 0;
        waitpid(group_, &status, 0);
        // Children that ignored the first word.
        kill(-group_, SIGKILL);
    }
}

}  // namespace TestSupport
