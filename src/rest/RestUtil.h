#pragma once
// Runs backend requests strictly one at a time from a first-in-first-out queue, inside the
// frame loop of a host component, and reports each outcome to the caller's callbacks. Only
// status 200 is success; every other answer, and no answer at all (status 0), becomes a
// RestCallError.
//
// Each frame: at its end, when no call is in flight, the call at the head of the queue is
// built and sent; while it is in flight the engine's HTTP transport is polled once per frame
// (never blocking); when it has finished its callback runs, and the next call starts at the
// end of that frame at the earliest. So calls are answered in the order they were sent, and a
// call sent from inside a callback queues behind those already waiting.
//
// Every request has a time-out (the builder's own or the default of 30 s): a server that
// accepts and never answers ends the call as status 0 with the transport's text instead of
// holding up every later call. TLS peers are always verified. Values the builder marks with
// RedactInLogs never appear in a log line.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/http/HttpClient.h"
#include "engine/scene/Component.h"
#include "rest/RestCallError.h"
#include "rest/WebRequestBuilder.h"

namespace Corvex::Rest {

struct RestUtilOptions {
    // Applied to every request whose builder names no time-out of its own.
    double requestTimeoutSeconds = 30.0;
};

class RestUtil {
public:
    using RestCallError = Rest::RestCallError;
    using CompletionCallback = std::function<void(const DownloadHandler&)>;
    using ErrorCallback = std::function<void(const RestCallError&)>;

    static constexpr long HTTP_OK = 200;

    struct Call {
        WebRequestBuilder Builder;
        CompletionCallback OnCompletion;
        ErrorCallback OnError;
        // Built from Builder when the call starts.
        std::optional<Engine::HttpRequest> Request;
    };

    // A transport whose run loop is a task of `hostComponent` (it runs as long as that
    // component lives, or until this object is destroyed). The host must be active.
    static std::unique_ptr<RestUtil> Initialize(Engine::Component& hostComponent,
                                                RestUtilOptions options = {});
    ~RestUtil();
    RestUtil(const RestUtil&) = delete;
    RestUtil& operator=(const RestUtil&) = delete;

    // Queues the call and returns its number (0 for the first). Nothing is sent before the
    // end of the frame. Both callbacks must be set (std::invalid_argument otherwise). A
    // callback that throws is logged and the queue goes on.
    std::int32_t Send(WebRequestBuilder builder, CompletionCallback onCompletion,
                      ErrorCallback onError);

    // The call in flight: its request (null when idle), whether it uploads (a POST), its
    // upload progress when uploading, else its download progress (0..1), and the bytes moved.
    const Engine::HttpRequest* CurrentRequest() const;
    bool uploading() const;
    float Progress() const;
    std::uint64_t TransmitedBytes() const;

    // Starts the run loop again after the host's tasks were stopped (its object was
    // deactivated). A call that was in flight then is dropped and reported to its onError with
    // status 0, rather than sent twice; the queue stays as it was.
    void Resume();

    bool Busy() const { return currentCall_ != nullptr; }
    std::size_t QueuedCount() const { return callQueue_.size(); }
    const RestUtilOptions& Options() const { return options_; }
    void SetRequestTimeout(double seconds) { options_.requestTimeoutSeconds = seconds; }

    // Sleeps until the request in flight has network activity or `limit` passes. For tests
    // and tools that drive frames faster than the network answers; the game never calls it.
    void WaitForNetwork(std::chrono::milliseconds limit);

    // The record made from a finished request that was not a success (exposed for tests).
    static RestCallError MakeError(const Engine::HttpResponse& response);
    // `text` with every redacted value (and its URL-encoded and JSON-escaped forms) replaced.
    static std::string Redact(std::string text, const std::vector<std::string>& secrets);

private:
    RestUtil(Engine::Component& hostComponent, RestUtilOptions options);
    Engine::Task<> RunLoop();
    void Finish(Call& call, const Engine::HttpResponse& response);

    Engine::Component* hostComponent_;
    RestUtilOptions options_;
    Engine::HttpClient http_;
    std::int32_t callCounter_ = 0;
    std::deque<std::unique_ptr<Call>> callQueue_;
    std::unique_ptr<Call> currentCall_;
    Engine::HttpRequestId currentId_ = 0;
    Engine::TaskHandle loop_;
    // Set while the loop sleeps on an empty queue: a call queued wakes it. An idle loop does
    // not wait for every frame, so a game with nothing to send can sleep between frames.
    std::optional<Engine::CompletionSource> wake_;
};

}  // namespace Corvex::Rest
