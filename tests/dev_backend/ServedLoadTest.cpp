// The real program under a crowd of sign-ins: every password check holds 64 MiB while it
// runs, so only a few may run at once and the server's memory stays bounded.
#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ServedProgram.h"
#include "engine/http/HttpRequest.h"

namespace {

using namespace DevBackendTest;

// The most memory the process has held resident, in MiB ("VmHWM" of /proc/PID/status).
long PeakResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6)) / 1024;
        }
    }
    return -1;
}

TEST_F(ServedProgram, TwoHundredParallelSignInsKeepMemoryBounded) {
    ASSERT_EQ(RunCommand({"add-user", "--db", Db(), "anna"}, "pw\n").code, 0);
    Start({"--password-checks", "2", "--max-connections-per-address", "250"});
    const std::string form = Engine::FormUrlEncode({{"grant_type", "password"},
                                                    {"username", "anna"},
                                                    {"password", "pw"},
                                                    {"client_id", "game"},
                                                    {"client_secret", "from-the-environment"}});
    std::atomic<int> signedIn{0};
    std::atomic<int> turnedAway{0};
    std::atomic<int> other{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 200; ++i) {
        clients.emplace_back([&] {
            httplib::Client client("127.0.0.1", port_);
            client.set_read_timeout(60, 0);
            const auto answer =
                client.Post("/oauth/v2/token", form, "application/x-www-form-urlencoded");
            if (answer && answer->status == 200) {
                ++signedIn;
            } else if (answer && answer->status == 503 && answer->has_header("Retry-After")) {
                ++turnedAway;  // waited its turn too long: told when to come back
            } else {
                ++other;
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    EXPECT_EQ(other.load(), 0);
    EXPECT_GT(signedIn.load(), 0);
    EXPECT_EQ(signedIn + turnedAway, 200);
    const long peak = PeakResidentMiB(pid_);
    RecordProperty("PeakResidentMiB", std::to_string(peak));
    std::printf("peak resident memory under 200 parallel sign-ins: %ld MiB (%d signed in, %d "
                "asked to come back)\n",
                peak, signedIn.load(), turnedAway.load());
#if !defined(__SANITIZE_ADDRESS__)
    // Two checks of 64 MiB at once, plus the program itself; all 200 at once took 800 MB.
    EXPECT_LT(peak, 200);
#endif
    EXPECT_EQ(Stop(), 0);
}

}  // namespace
