#pragma once
// The development REST backend: the token endpoint (password and refresh-token grants) and
// the game account, save and action-log endpoints, exactly as the game's client calls them.
// Error answers of the token endpoint carry {"Error", "Description"}, those of the API
// {"Code", "Message", "Tag"}: the client reads these member names with their case.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "BackendStore.h"
#include "Clock.h"

namespace httplib {
class Server;
}

namespace DevBackend {

inline constexpr const char* kTokenPath = "/oauth/v2/token";
inline constexpr const char* kAccountListPath = "/api/v2/gameaccount/list";
inline constexpr const char* kAccountGetPath = "/api/v2/gameaccount/get";
inline constexpr const char* kSavePath = "/api/v2/gameaccount/save";
inline constexpr const char* kActionLogPath = "/api/v2/action/log";

struct DevServerConfig {
    std::string clientId;
    std::string clientSecret;  // never logged
    TokenLifetimes lifetimes;
    std::size_t payloadLimit = 8 * 1024 * 1024;
};

class DevServer {
public:
    DevServer(BackendStore& store, DevServerConfig config, const Clock& clock);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds the listening socket; port 0 picks a free one. Returns the port, throws on failure.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); call after Bind.
    void Run();
    // Safe from any thread, also before Run has started or after it ended.
    void Stop();

private:
    void Routes();

    BackendStore& store_;
    DevServerConfig config_;
    const Clock& clock_;
    std::unique_ptr<httplib::Server> http_;
    std::atomic<bool> runStarted_{false};
    std::atomic<bool> runFinished_{false};
    std::atomic<bool> stopRequested_{false};
};

}  // namespace DevBackend
