/*
 * Moves backend calls from a queue through the engine's HTTP client and turns each outcome into
 * one callback. Send appends a call and wakes the loop if it sleeps; RunLoop takes the head of the
 * queue, builds and sends its request, polls until the answer is there and hands it to Finish.
 * Finish feeds the body to the download handler, then picks the completion or, by way of
 * MakeError, the error callback. The queue, the current call and its transport id are shared by
 * the loop, the progress getters and Resume, so the order in which they are set and cleared
 * matters. Log lines that carry URLs, bodies or exception texts pass through Redact first.
 */
#include "rest/RestUtil.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Corvex::Rest {

namespace {

// An error body is logged for diagnosis; a huge one would only flood the log.
constexpr std::size_t kMaxLoggedBody = 4096;

// Success codes such as 201 and 204 are listed too, because Finish treats everything except 200 as
// an error and may need their text. Null means the code has no phrase here, and the caller must
// check for it.
const char* ReasonPhrase(long status) {
    switch (status) {
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return nullptr;
    }
}

// The transport's own words for a request that did not succeed: its error text when no
// answer arrived, else the status line it received.
std::string TransportErrorText(const Engine::HttpResponse& response) {
    if (!response.errorText.empty()) {
        return response.errorText;
    }
    const char* reason = ReasonPhrase(response.statusCode);
    // 404 gives "HTTP 404 Not Found"; 418, which has no phrase above, gives just "HTTP 418".
    return reason != nullptr ? fmt::format("HTTP {} {}", response.statusCode, reason)
                             : fmt::format("HTTP {}", response.statusCode);
}

std::string ForLog(const std::string& body) {
    if (body.size() <= kMaxLoggedBody) {
        return body;
    }
    // The count is the full size, not the size shown: a 5000-byte body logs its first 4096 bytes
    // and then "... (5000 bytes)".
    return fmt::format("{}... ({} bytes)", body.substr(0, kMaxLoggedBody), body.size());
}

void ReplaceAll(std::string& text, const std::string& what, std::string_view with) {
    // An empty search text matches at every position, so the loop below would never end.
    if (what.empty()) {
        return;
    }
    // The search resumes behind the inserted text. Otherwise a value that occurs in the
    // replacement itself, such as "red" in "[redacted]", would be found again without end.
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// Keeps a caller's exception from leaving RunLoop, which would end the loop and strand the queued
// calls, or from leaving Resume before it has started the new loop.
template <typename Callback, typename Argument>
void CallSafely(const Callback& callback, const Argument& argument,
                const std::vector<std::string>& secrets) {
    try {
        callback(argument);
    } catch (const std::exception& error) {
        Engine::LogError(
            RestUtil::Redact(fmt::format("Call callback failed: {}", error.what()), secrets));
    } catch (...) {
        Engine::LogError("Call callback failed");
    }
}

}  // namespace

std::unique_ptr<RestUtil> RestUtil::Initialize(Engine::Component& hostComponent,
                                               RestUtilOptions options) {
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<RestUtil>(new RestUtil(hostComponent, options));
}

RestUtil::RestUtil(Engine::Component& hostComponent, RestUtilOptions options)
    : hostComponent_(&hostComponent),
      options_(options),
      http_(Engine::HttpClientOptions{options.requestTimeoutSeconds}) {
    // Started in the body rather than the initialiser list: the loop uses wake_, which is declared
    // after loop_ and so is constructed later.
    loop_ = hostComponent_->StartTask(RunLoop());
}

RestUtil::~RestUtil() {
    // The loop's frame refers to this object; it must not outlive it.
    loop_.Stop();
}

std::int32_t RestUtil::Send(WebRequestBuilder builder, CompletionCallback onCompletion,
                            ErrorCallback onError) {
    // Checked before anything is queued, so a refused call uses up no number.
    if (!onCompletion || !onError) {
        throw std::invalid_argument("RestUtil::Send needs both a completion and an error callback");
    }
    auto call = std::make_unique<Call>();
    call->Builder = std::move(builder);
    call->OnCompletion = std::move(onCompletion);
    call->OnError = std::move(onError);
    callQueue_.push_back(std::move(call));
    const std::int32_t number = callCounter_++;
    if (wake_) {
        Engine::CompletionSource wake = *wake_;
        // Cleared before Complete, so further calls sent before the loop sleeps again find nothing
        // to wake and simply queue.
        wake_.reset();
        wake.Complete();  // the loop goes on to wait for the end of this frame
    }
    return number;
}

const Engine::HttpRequest* RestUtil::CurrentRequest() const {
    // The pointer leads into the current call and dangles once that call is released; don't keep
    // it across frames.
    return currentCall_ && currentCall_->Request ? &*currentCall_->Request : nullptr;
}

bool RestUtil::uploading() const {
    const Engine::HttpRequest* request = CurrentRequest();
    return request != nullptr && request->method == "POST";
}

float RestUtil::Progress() const {
    // Id 0 means nothing is with the transport. That already holds while a finished call's
    // callback runs, so progress reads 0 there.
    const auto progress = currentId_ != 0 ? http_.Progress(currentId_) : std::nullopt;
    if (!progress) {
        return 0.0f;
    }
    return uploading() ? progress->UploadFraction() : progress->DownloadFraction();
}

std::uint64_t RestUtil::TransmitedBytes() const {
    const auto progress = currentId_ != 0 ? http_.Progress(currentId_) : std::nullopt;
    if (!progress) {
        return 0;
    }
    return uploading() ? progress->uploadedBytes : progress->downloadedBytes;
}

void RestUtil::Resume() {
    if (!loop_.IsDone()) {
        return;
    }
    if (currentCall_) {
        // Taken out of currentCall_ and cancelled before its callback runs, so that callback sees
        // an idle client. The new loop would also skip every queued call while currentCall_ was
        // still set.
        std::unique_ptr<Call> interrupted = std::move(currentCall_);
        http_.Cancel(currentId_);
        currentId_ = 0;
        RestCallError error;
        error.Error = "The call was interrupted";
        // An empty record rather than none, matching MakeError, which leaves Response unset only
        // for OAuth errors.
        error.Response = ApiErrorResponse{};
        CallSafely(interrupted->OnError, error, interrupted->Builder.Redactions());
    }
    loop_ = hostComponent_->StartTask(RunLoop());
}

void RestUtil::WaitForNetwork(std::chrono::milliseconds limit) {
    http_.WaitForActivity(limit);
}

Engine::Task<> RestUtil::RunLoop() {
    for (;;) {
        if (callQueue_.empty()) {
            wake_.emplace();
            // A copy, because Send resets wake_ while the loop is still waiting on it.
            const Engine::CompletionSource wake = *wake_;
            co_await wake;
        }
        co_await Engine::EndOfFrame{};
        // The queue is looked at again after the wait, since the state may have changed by the end
        // of the frame.
        if (currentCall_ || callQueue_.empty()) {
            continue;
        }
        currentCall_ = std::move(callQueue_.front());
        callQueue_.pop_front();
        Call& call = *currentCall_;

        call.Request = call.Builder.Build();
        if (!call.Request->timeoutSeconds) {
            call.Request->timeoutSeconds = options_.requestTimeoutSeconds;
        }
        Engine::LogInfo(Redact(fmt::format("Making call to: {}", call.Request->url),
                               call.Builder.Redactions()));

        // The transport answers exactly once, from a Poll of this loop.
        auto outcome = std::make_shared<std::optional<Engine::HttpResponse>>();
        currentId_ = http_.Send(*call.Request, [outcome](const Engine::HttpResponse& response) {
            *outcome = response;
        });
        http_.Poll();
        while (!outcome->has_value()) {
            co_await Engine::NextFrame{};
            http_.Poll();
        }
        currentId_ = 0;

        // currentCall_ stays set until Finish returns, because Finish and the callbacks it runs
        // use the call by reference.
        Finish(call, **outcome);
        currentCall_.reset();
    }
}

void RestUtil::Finish(Call& call, const Engine::HttpResponse& response) {
    const auto& secrets = call.Builder.Redactions();
    Engine::LogInfo(fmt::format("Call completed with status {}", response.statusCode));

    std::shared_ptr<DownloadHandler> handler = call.Builder.GetDownloadHandler();
    if (!handler) {
        handler = std::make_shared<DownloadHandler>();
    }
    try {
        // Runs before the status is examined, so a handler supplied by the builder receives error
        // bodies as well.
        handler->ReceiveData(response.body);
    } catch (const std::exception& error) {
        Engine::LogError(Redact(fmt::format("Call callback failed: {}", error.what()), secrets));
    }

    if (response.statusCode == HTTP_OK) {
        CallSafely(call.OnCompletion, *handler, secrets);
        return;
    }
    RestCallError error = MakeError(response);
    if (call.Builder.BodiesKeptOutOfLogs()) {
        // A token answer may echo the request in any escaping: only what is safe to show.
        Engine::LogInfo(Redact(fmt::format("Called: {}\nResponse withheld (status {}, error {})",
                                           call.Request->url, response.statusCode, error.Error),
                               secrets));
    } else {
        Engine::LogInfo(Redact(
            fmt::format("Called: {}\nResponse: {}", call.Request->url, ForLog(response.body)),
            secrets));
    }
    CallSafely(call.OnError, error, secrets);
}

RestCallError RestUtil::MakeError(const Engine::HttpResponse& response) {
    RestCallError error;
    error.Raw = response.body;
    error.Code = response.statusCode;
    for (const auto& [name, value] : response.headers) error.Headers[name] = value;
    const OauthErrorResponse oauth = ReadOauthError(response.body);
    // An OAuth error in the body takes precedence over the status line. Without one, the body is
    // read as an API error and the transport's words become the error text.
    if (oauth.Error.empty()) {
        error.Response = ReadApiError(response.body);
        error.Error = TransportErrorText(response);
        error.Description.clear();
    } else {
        error.Error = oauth.Error;
        error.Description = oauth.Description;
        error.Response.reset();
    }
    return error;
}

std::string RestUtil::Redact(std::string text, const std::vector<std::string>& secrets) {
    if (secrets.empty()) {
        return text;
    }
    std::vector<std::string> forms;
    for (const std::string& secret : secrets) {
        if (secret.empty()) {
            continue;
        }
        forms.push_back(secret);
        forms.push_back(Engine::FormUrlEncode(secret));
        try {
            const std::string quoted = Engine::Json::Dump(Engine::Json::Value(secret));
            // Drops the quotes Dump puts around the string: p"w is dumped as "p\"w", and p\"w is
            // the form to look for.
            forms.push_back(quoted.substr(1, quoted.size() - 2));
        } catch (const std::exception&) {
            // Not UTF-8: no JSON writer could have echoed it in this form.
        }
    }
    // Longest first, so a secret inside another is not half replaced.
    std::sort(forms.begin(), forms.end(), [](const std::string& a, const std::string& b) {
        // With "abc" and "abcdef" as secrets, replacing the shorter first would leave "def"
        // readable. Ties are ordered by text so that equal forms end up side by side, as
        // std::unique needs; a secret without special characters yields the same form several
        // times.
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    for (const std::string& form : forms) ReplaceAll(text, form, "[redacted]");
    return text;
}

}  // namespace Corvex::Rest
