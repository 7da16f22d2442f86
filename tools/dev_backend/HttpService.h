#pragma once
// The HTTP side of the development server, on libmicrohttpd: it reads requests whole and hands
// complete ones to a handler. It is built to stay up for honest clients while others are slow,
// broken or hostile:
//   - connections are capped in total and per client address;
//   - a request must arrive whole (headers and body) within a deadline, however slowly its
//     bytes trickle in; idle keep-alive connections are closed after the same time;
//   - every connection has its own thread, so a slow handler (a password check) or a slow
//     client never holds up anyone else;
//   - a body is only handed on when every announced byte has arrived; framing that could be
//     read two ways (two differing lengths, a length next to a transfer coding, a transfer
//     coding other than chunked) is refused with 400, a body without any length with 411, and
//     an announced body over the limit with 413 before it is read;
//   - the log gets one line per request with control characters escaped, so nothing a client
//     sends can forge a line.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct MHD_Daemon;

namespace DevBackend {

struct HttpLimits {
    std::size_t payloadLimit = 8 * 1024 * 1024;
    unsigned maxConnections = 512;
    unsigned maxConnectionsPerAddress = 64;
    unsigned requestSeconds = 10;  // the whole request, and a keep-alive connection's idle time
};

struct HttpRequest {
    std::string method;
    std::string path;  // the path as sent, without the query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (case-insensitive), or "".
    std::string Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool closeConnection = false;

    void SetHeader(std::string name, std::string value);
};

class HttpService {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
    // Fills the answer the service gives on its own (400, 411, 413, ...) in the error shape the
    // path's endpoint speaks. `request` holds method, path and headers; the body is not read.
    using ErrorAnswer = std::function<void(const HttpRequest& request, int status,
                                           const std::string& message, HttpResponse&)>;

    HttpService(HttpLimits limits, Handler handler, ErrorAnswer errorAnswer);
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // Opens the listening socket; port 0 picks a free one. Returns the port, throws on failure.
    int Bind(const std::string& host, int port);
    // Serves until Stop(). Throws when the server cannot start.
    void Run();
    // Safe from any thread, also before Run has started or after it ended.
    void Stop();

    // The state kept per connection and per request (internal, public for the C callbacks).
    struct Connection;
    struct Exchange;
    struct Callbacks;

private:
    void WatchDeadlines();

    HttpLimits limits_;
    Handler handler_;
    ErrorAnswer errorAnswer_;
    int listenSocket_ = -1;
    MHD_Daemon* daemon_ = nullptr;

    std::mutex stopMutex_;
    std::condition_variable stopChanged_;
    bool stopRequested_ = false;

    // Open connections with the time their current request must be whole by.
    std::mutex connectionsMutex_;
    std::vector<Connection*> connections_;
};

// Replaces control characters and bytes that are not UTF-8 with escapes (\n, \x1b, ...), so
// text from a client can be logged as one honest line.
std::string EscapeForLog(std::string_view text);

}  // namespace DevBackend
