#pragma once
// The development REST backend: the token endpoint (password and refresh-token grants) and
// the game account, save and action-log endpoints, exactly as the game's client calls them.
// Error answers of the token endpoint carry {"Error", "Description"}, those of the API
// {"Code", "Message", "Tag"}: the client reads these member names with their case.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>

#include "BackendStore.h"
#include "Clock.h"
#include "HttpService.h"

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
    // Connections in total and per client address, and the time a request has to arrive whole.
    unsigned maxConnections = 512;
    unsigned maxConnectionsPerAddress = 64;
    unsigned requestSeconds = 10;
    // Password checks that run at once: each holds 64 MiB while it runs, so this bounds the
    // server's memory whatever the load. A sign-in that waits longer than `passwordWait` for
    // its turn is answered 503 with Retry-After.
    int passwordChecks = 4;
    std::chrono::milliseconds passwordWait{5000};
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
    // True when the server stopped because its database file was deleted or replaced.
    bool StoppedForLostStore() const { return storeLost_; }

private:
    void Handle(const HttpRequest& request, HttpResponse& response);
    void Token(const HttpRequest& request, HttpResponse& response);
    void Api(const HttpRequest& request, HttpResponse& response);
    std::optional<std::int64_t> CheckPassword(const std::string& username,
                                              const std::string& password, bool& busy);

    BackendStore& store_;
    DevServerConfig config_;
    const Clock& clock_;
    std::counting_semaphore<> passwordTurns_;
    std::unique_ptr<HttpService> http_;
    std::atomic<bool> storeLost_{false};
};

}  // namespace DevBackend
