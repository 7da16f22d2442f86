#pragma once
// The engine's HTTP transport: libcurl's multi interface driven from the frame loop, with
// libcurl loaded on the first request (CurlLibrary.h). Send only queues a transfer; Poll,
// called once per frame on the main thread, moves every transfer on as far as it can without
// waiting and calls the callbacks of the finished ones, on the calling thread. Nothing here
// ever blocks the frame.
//
// TLS peers are verified (libcurl's default; nothing here turns it off) and only http and
// https URLs are followed. The transport logs nothing about a request: bodies carry passwords
// and secrets, headers carry bearer tokens.
//
// A client belongs to one thread (the main thread); it has no locks.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/http/HttpRequest.h"

namespace Engine {

using HttpRequestId = std::uint64_t;  // 0 is never an id
using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpClientOptions {
    // Used for requests that name no time-out of their own.
    double defaultTimeoutSeconds = 30.0;
    // A larger answer is cut off and reported as status 0, so a broken or hostile server
    // cannot fill the memory.
    std::size_t maxResponseBytes = 64 * 1024 * 1024;
    // The soname of the libcurl loaded on the first request. Without it every request
    // answers status 0 with the reason; nothing else breaks.
    std::string curlLibrary = "libcurl.so.4";
};

class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();  // drops every open transfer without calling its callback
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request; the callback runs from a later Poll (never from inside Send), once.
    // A request that cannot even be started (bad URL, a header with a line break) also
    // answers through the callback, with status 0 and the reason.
    HttpRequestId Send(HttpRequest request, HttpCallback callback);

    // Advances all transfers and delivers the callbacks of those that finished, in the order
    // libcurl reports them. A callback may Send or Cancel; requests it sends start in a later
    // Poll. Returns the number of callbacks called.
    std::size_t Poll();

    // Stops a transfer; its callback is never called. False when the id is unknown or done.
    bool Cancel(HttpRequestId id);

    // Progress of a transfer still open; empty once finished, cancelled or unknown.
    std::optional<HttpProgress> Progress(HttpRequestId id) const;

    std::size_t InFlight() const;

    // Waits until a transfer has network activity or `limit` passes. For tools and tests that
    // have no frame loop; the game never calls it.
    void WaitForActivity(std::chrono::milliseconds limit);

    const HttpClientOptions& Options() const { return options_; }
    void SetDefaultTimeout(double seconds) { options_.defaultTimeoutSeconds = seconds; }

private:
    struct Transfer;
    struct Impl;

    HttpClientOptions options_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
