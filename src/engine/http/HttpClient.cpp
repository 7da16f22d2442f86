/*
 * Runs HTTP requests through libcurl and hands each result to its callback from Poll. Send turns a
 * request into a heap-allocated Transfer, files it by id in Impl and registers it with the shared
 * multi handle; one that fails at once goes on the ready list instead of to libcurl. Poll drives
 * libcurl, whose C callbacks fill the Transfer's response, then finishes and delivers what is
 * complete, so both routes end in the same delivery loop. An easy handle must leave the multi
 * handle before its Transfer is destroyed, which Poll, Cancel and the destructor each see to.
 */
#include "engine/http/HttpClient.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/http/CurlLibrary.h"

namespace Engine {

namespace {

// RFC 9110 token characters: what a method or a header name may consist of.
bool IsToken(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        // The ranges are spelled out so that the answer does not depend on the locale, as
        // isalnum's would.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') ||
                        std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
        if (!ok) {
            return false;
        }
    }
    return true;
}

// A value must not end the header line early: that would let a value smuggle in headers.
bool IsSafeHeaderValue(std::string_view text) {
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would stop before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The result is a view into the argument and lives no longer than it. For " text/html\r\n", first
// is 1 and last is 9, which gives the nine characters "text/html"; blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Picks the request's own time-out, or the fallback when that is absent, zero, negative or NaN,
// and 30 seconds when the fallback is no better. Rounding up matters because libcurl reads 0 as
// "no time-out": 0.0004 s is 0.4 ms and becomes 1, while 1.5 s becomes 1500.
long TimeoutMilliseconds(const std::optional<double>& own, double fallback) {
    double seconds = own.value_or(fallback);
    if (!(seconds > 0.0)) {  // also NaN
        seconds = fallback > 0.0 ? fallback : 30.0;
    }
    const double ms = std::ceil(seconds * 1000.0);
    // Compared as doubles before the cast, since converting an out-of-range double to long is
    // undefined behaviour. Infinity ends here too.
    if (ms >= static_cast<double>(LONG_MAX)) {
        return LONG_MAX;
    }
    return std::max(1L, static_cast<long>(ms));
}

}  // namespace

// One request from Send to its callback, and the owner of its easy handle and header list. libcurl
// is given raw pointers to this object and its buffers, so it must keep its address: it is held by
// unique_ptr, and moving that pointer leaves the object in place.
struct HttpClient::Transfer {
    const CurlLibrary* curl = nullptr;  // set when the library is there
    HttpRequestId id = 0;
    HttpCallback callback;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string requestBody;  // must outlive the transfer: libcurl reads it in place
    HttpResponse response;
    HttpProgress progress;
    std::size_t maxResponseBytes = 0;
    bool tooLarge = false;
    bool done = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first because it still refers to the header list; the body and error
        // buffer are members and outlive this destructor body. If the library never loaded, both
        // pointers are null and `curl` is not used.
        if (easy != nullptr) {
            curl->easy_cleanup(easy);
        }
        if (headerList != nullptr) {
            curl->slist_free_all(headerList);
        }
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Checked before appending, so the body never exceeds the limit. With a limit of 100 and
        // 90 bytes stored, a chunk of 10 is taken and one of 20 is refused. The flag lets Finish
        // name the real cause.
        if (self->response.body.size() + bytes > self->maxResponseBytes) {
            self->tooLarge = true;
            return 0;  // anything but `bytes` makes libcurl abort the transfer
        }
        self->response.body.append(data, bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // libcurl passes one header line per call, without a terminating NUL, so the length has to
        // come from the arguments.
        const std::string_view line(data, bytes);
        if (line.starts_with("HTTP/")) {
            // A new status line: an interim answer (100 Continue) is over, start afresh.
            self->response.headers.clear();
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            // Only the first colon splits, so "X: a:b" gives "X" and "a:b". Repeated names stay
            // separate entries in arrival order, and the blank line that ends the headers has no
            // colon and is ignored.
            self->response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                                std::string(Trim(line.substr(colon + 1))));
        }
        return bytes;
    }

    static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded,
                          curl_off_t uploadTotal, curl_off_t uploaded) {
        auto* self = static_cast<Transfer*>(user);
        // Negative counts are clamped first, as a cast of -1 to unsigned would report an enormous
        // size.
        self->progress.downloadTotal =
            static_cast<std::uint64_t>(std::max<curl_off_t>(0, downloadTotal));
        self->progress.downloadedBytes =
            static_cast<std::uint64_t>(std::max<curl_off_t>(0, downloaded));
        self->progress.uploadTotal =
            static_cast<std::uint64_t>(std::max<curl_off_t>(0, uploadTotal));
        self->progress.uploadedBytes =
            static_cast<std::uint64_t>(std::max<curl_off_t>(0, uploaded));
        // Any non-zero value would make libcurl abort the transfer.
        return 0;
    }

    // Sets the transfer up from the request. Returns an error text when it cannot be sent.
    std::string Prepare(const HttpRequest& request, long timeoutMs) {
        // Each early return below may leave a handle or a partial header list behind; ~Transfer
        // frees them, so no cleanup is needed here. `curl` must be set before the call.
        if (!IsToken(request.method)) {
            return "Invalid HTTP method";
        }
        easy = curl->easy_init();
        if (easy == nullptr) {
            return "Could not create a transfer";
        }
        bool hasContentType = false;
        for (const auto& [name, value] : request.headers) {
            if (!IsToken(name) || !IsSafeHeaderValue(value)) {
                return "Invalid header: " + (IsToken(name) ? name : std::string("(bad name)"));
            }
            // A Content-Type among the caller's headers wins over the body's own type; adding both
            // would send the header twice.
            hasContentType = hasContentType || HeaderNameEquals(name, "Content-Type");
        }

        // A body or form fields on a GET or HEAD are silently dropped. The comparison is
        // case-sensitive, as HTTP methods are.
        const bool mayCarryBody = request.method != "GET" && request.method != "HEAD";
        std::string bodyType;
        bool hasBody = false;
        // An explicit body takes precedence over form fields. A POST with neither still sends an
        // empty form body, whereas a PUT or DELETE with neither sends none.
        if (mayCarryBody && request.body) {
            requestBody = request.body->bytes;
            bodyType = request.body->contentType.empty() ? "application/octet-stream"
                                                         : request.body->contentType;
            hasBody = true;
        } else if (mayCarryBody && (!request.formFields.empty() || request.method == "POST")) {
            requestBody = FormUrlEncode(request.formFields);
            bodyType = std::string(kFormContentType);
            hasBody = true;
        }
        // This text ends up in a header line but did not pass through the loop over the headers,
        // so it needs its own check.
        if (hasBody && !IsSafeHeaderValue(bodyType)) {
            return "Invalid content type";
        }

        auto append = [this](const std::string& line) {
            // slist_append copies the line, so a temporary is fine. On failure it returns null and
            // leaves the old list intact; headerList must keep that list or it would leak.
            curl_slist* next = curl->slist_append(headerList, line.c_str());
            if (next != nullptr) {
                headerList = next;
            }
            return next != nullptr;
        };
        bool listOk = true;
        if (hasBody && !hasContentType) {
            listOk = listOk && append("Content-Type: " + bodyType);
        }
        for (const auto& [name, value] : request.headers) {
            // "Name;" is libcurl's way of sending a header with an empty value.
            listOk = listOk && append(value.empty() ? name + ";" : name + ": " + value);
        }
        // No "Expect: 100-continue" round trip before larger bodies.
        listOk = listOk && append("Expect:");
        if (!listOk) {
            return "Out of memory";
        }

        // libcurl copies string options such as the URL, so the request may go away when Send
        // returns. A malformed URL is not detected here: the transfer fails later and Finish
        // reports it.
        curl->easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for its time-outs, which would affect the whole
        // process.
        curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        // Lets Poll get from a finished easy handle back to its Transfer.
        curl->easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl->easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl->easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        curl->easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        // Progress reporting is off by default; without this line OnProgress would never be
        // called.
        curl->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl->easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

        if (request.method == "GET") {
            curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (request.method == "HEAD") {
            // NOBODY rather than a custom method word: with only the word changed, libcurl would
            // wait for a body that a HEAD answer does not have.
            curl->easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else {
            if (request.method != "POST") {
                // This replaces only the method word. A PUT with a body therefore runs as
                // libcurl's POST under the name PUT, and a DELETE without one as its GET under the
                // name DELETE.
                curl->easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            }
            if (hasBody || request.method == "POST") {
                // POSTFIELDS is not copied, hence the member string. The explicit size lets a body
                // contain NUL bytes; otherwise libcurl would measure it with strlen.
                curl->easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody.c_str());
                curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                  static_cast<curl_off_t>(requestBody.size()));
            }
        }
        return {};
    }

    // Fills the response from libcurl's outcome and releases the handle.
    void Finish(CURLcode result) {
        // CURLE_OK means an exchange took place, not that the server agreed: a 404 comes through
        // here with its status, headers and body and no error text.
        if (result == CURLE_OK) {
            long status = 0;
            curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            response.statusCode = status;
            if (status == 0) {
                response.errorText = "No HTTP answer";
            }
        } else {
            // Half an answer is no answer: the caller sees status 0 and the reason only.
            response.statusCode = 0;
            response.body.clear();
            response.headers.clear();
            // Tested first because libcurl sees the size limit only as a failed write and would
            // describe it that way. Its own detailed message comes next, then the generic text for
            // the code.
            if (tooLarge) {
                response.errorText =
                    "Response larger than " + std::to_string(maxResponseBytes) + " bytes";
            } else if (errorBuffer[0] != '\0') {
                response.errorText = errorBuffer;
            } else {
                response.errorText = curl->easy_strerror(result);
            }
        }
        done = true;
    }
};

// The state shared by a client's transfers. `ready` holds ids rather than pointers, so an entry
// whose transfer has since been cancelled is simply not found.
struct HttpClient::Impl {
    const CurlLibrary* curl = nullptr;
    bool loadTried = false;
    std::string unavailable;  // why there is no transport, once that is known
    CURLM* multi = nullptr;
    HttpRequestId nextId = 1;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
    std::vector<HttpRequestId> ready;  // finished, callback not yet called

    // Loads the library and makes the multi handle on the first request; false (with the
    // reason in `unavailable`) when there is no transport.
    bool Ready(const std::string& soname) {
        // There is one attempt per client: after a failure `multi` stays null and later requests
        // fail with the same stored reason. A soname passed on later calls is ignored.
        if (!loadTried) {
            loadTried = true;
            curl = CurlLibrary::Load(soname, unavailable);
            if (curl != nullptr) {
                multi = curl->multi_init();
                if (multi == nullptr)
                    unavailable = "the HTTP library could not start a session";
            }
        }
        return multi != nullptr;
    }

    void Detach(Transfer& transfer) {
        if (transfer.easy != nullptr) {
            curl->multi_remove_handle(multi, transfer.easy);
        }
    }
};

HttpClient::HttpClient(HttpClientOptions options)
    : options_(std::move(options)), impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    // The order matters: detach the easy handles, destroy them with their transfers, then clean up
    // the multi handle. If the library never loaded, the easy handles are null and Detach does
    // nothing.
    for (auto& [id, transfer] : impl_->transfers) {
        impl_->Detach(*transfer);
    }
    impl_->transfers.clear();
    if (impl_->multi != nullptr) {
        impl_->curl->multi_cleanup(impl_->multi);
    }
}

HttpRequestId HttpClient::Send(HttpRequest request, HttpCallback callback) {
    const HttpRequestId id = impl_->nextId++;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->callback = std::move(callback);
    transfer->maxResponseBytes = options_.maxResponseBytes;

    std::string problem;
    if (!impl_->Ready(options_.curlLibrary)) {
        problem = "HTTP transport not available: " + impl_->unavailable;
    } else {
        transfer->curl = impl_->curl;
        problem = transfer->Prepare(
            request, TimeoutMilliseconds(request.timeoutSeconds, options_.defaultTimeoutSeconds));
    }
    // Reached only with a prepared handle, since the first test short-circuits. Adding the handle
    // does no network work; that starts with the next Poll.
    if (problem.empty() &&
        impl_->curl->multi_add_handle(impl_->multi, transfer->easy) != CURLM_OK) {
        problem = "Could not start the transfer";
    }
    if (!problem.empty()) {
        transfer->response.errorText = std::move(problem);
        // Marked done so that Cancel does not detach it and InFlight does not count it. It is
        // still stored below, because Poll must find it to deliver the error.
        transfer->done = true;
        impl_->ready.push_back(id);
    }
    impl_->transfers.emplace(id, std::move(transfer));
    return id;
}

std::size_t HttpClient::Poll() {
    std::vector<HttpRequestId> ready;
    // Taking the list first means that a request which fails inside a callback waits for the next
    // Poll, so a callback that keeps resending cannot loop here forever. Failures from Send are
    // delivered ahead of the transfers libcurl completes in this round.
    ready.swap(impl_->ready);

    if (impl_->multi != nullptr) {
        int running = 0;
        const CurlLibrary& curl = *impl_->curl;
        curl.multi_perform(impl_->multi, &running);
        int left = 0;
        while (CURLMsg* message = curl.multi_info_read(impl_->multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            Transfer* transfer = nullptr;
            curl.easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (transfer == nullptr) {
                continue;
            }
            // Read the result before removing the handle: `message` is invalid afterwards.
            const CURLcode result = message->data.result;
            // Removal does not destroy the easy handle, so Finish can still ask it for the status
            // code.
            curl.multi_remove_handle(impl_->multi, transfer->easy);
            transfer->Finish(result);
            ready.push_back(transfer->id);
        }
    }

    std::size_t delivered = 0;
    for (HttpRequestId id : ready) {
        auto it = impl_->transfers.find(id);
        if (it == impl_->transfers.end()) {
            continue;  // cancelled by an earlier callback of this round
        }
        // Taken out of the map before the callback runs, so the callback may Send or Cancel
        // freely, and cancelling its own id returns false. The response dies at the end of this
        // iteration, so a callback must copy what it wants to keep. It must not destroy the
        // client, whose state the loop still uses.
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        impl_->transfers.erase(it);
        // Counted before the check below, so a finished transfer without a callback counts too.
        ++delivered;
        if (!transfer->callback) {
            continue;
        }
        // An escaping exception would lose the remaining ids, which exist only in the local list
        // by now.
        try {
            transfer->callback(transfer->response);
        } catch (const std::exception& error) {
            LogError(fmt::format("HTTP callback failed: {}", error.what()));
        } catch (...) {
            LogError("HTTP callback failed");
        }
    }
    return delivered;
}

bool HttpClient::Cancel(HttpRequestId id) {
    auto it = impl_->transfers.find(id);
    if (it == impl_->transfers.end()) {
        return false;
    }
    // A done transfer has already left the multi handle or never joined it. If it is still
    // undelivered, cancelling succeeds and drops its callback; the id left in a ready list is
    // skipped by Poll.
    if (!it->second->done) {
        impl_->Detach(*it->second);
    }
    impl_->transfers.erase(it);
    return true;
}

std::optional<HttpProgress> HttpClient::Progress(HttpRequestId id) const {
    auto it = impl_->transfers.find(id);
    // A transfer that is done but not yet delivered already counts as finished here.
    if (it == impl_->transfers.end() || it->second->done) {
        return std::nullopt;
    }
    return it->second->progress;
}

// Walks every stored transfer, leaving out those that are done and await delivery.
std::size_t HttpClient::InFlight() const {
    return static_cast<std::size_t>(
        std::count_if(impl_->transfers.begin(), impl_->transfers.end(),
                      [](const auto& entry) { return !entry.second->done; }));
}

void HttpClient::WaitForActivity(std::chrono::milliseconds limit) {
    // Results waiting in `ready` need the next Poll, not the network, so sleeping would only delay
    // them.
    if (impl_->multi == nullptr || !impl_->ready.empty() || InFlight() == 0) {
        return;
    }
    // A negative limit becomes 0 and one beyond INT_MAX is capped, so the cast cannot overflow.
    // The wait itself advances no transfer; the caller must Poll afterwards.
    const auto ms =
        static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(limit.count(), 0, INT_MAX));
    impl_->curl->multi_poll(impl_->multi, nullptr, 0, ms, nullptr);
}

}  // namespace Engine
