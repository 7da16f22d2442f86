/*
 * Runs an HTTP server on libmicrohttpd, one thread per connection, and hands each request that
 * arrived whole to a handler. Bind opens the socket; Run then starts the library and blocks until
 * Stop sets a flag that Run and a watchdog thread both wait on. For a request the library calls
 * BeginRequest, then Access for the headers, each piece of body and the end, then Completed, all
 * sharing one Exchange. A Connection outlives its requests and carries the deadline that the
 * watchdog enforces, under connectionsMutex_. Requests with unclear framing or too large a body
 * are refused before the handler sees them.
 */
#include "HttpService.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "Utf8.h"
#include "engine/core/Log.h"

namespace DevBackend {

using Clock = std::chrono::steady_clock;

// Created and deleted by Callbacks::Notify. The connection's own thread and the watchdog both use
// it, so its fields are read and written only with connectionsMutex_ held.
struct HttpService::Connection {
    int fd = -1;
    std::string address;
    Clock::time_point deadline;
    bool answering = false;  // the request is whole; the deadline waits for the next one
    // Set by the watchdog when it shuts the socket down. Later passes then skip the connection,
    // and Notify and Completed do not log it a second time as unreadable or malformed.
    bool cut = false;
    int requests = 0;  // request lines read on this connection
};

// The state of one request, from its request line until Completed deletes it. It needs no lock,
// because only the thread of its connection touches it. An answered exchange has also been
// started, since refusals come from First or later.
struct HttpService::Exchange {
    HttpRequest request;
    bool started = false;
    bool answered = false;  // a response was queued
    // The body outgrew the limit while arriving; the rest is still read, but dropped, and the
    // answer is 413.
    bool tooLarge = false;
    int status = 0;
};

namespace {

// The engine log is written from one thread at a time; the server has many.
void ServiceLog(Engine::LogLevel level, const std::string& text) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    Engine::Log(level, text);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for negative values, which a plain
               // char holds for bytes from 0x80 up where char is signed.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns a view into the caller's text, so it must not outlive that text. Text of blanks alone
// becomes empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string AddressText(const sockaddr* address) {
    // The buffer has room for the longest IPv6 text, and so for IPv4 too. The "?" remains for a
    // missing address or another family; the port is left out.
    char text[INET6_ADDRSTRLEN] = "?";
    if (address == nullptr) {
        return text;
    }
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    } else if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    }
    return text;
}

// How the request's body is framed; a problem text when it could be read more than one way.
struct Framing {
    bool hasLength = false;
    std::uint64_t length = 0;
    bool chunked = false;
    std::string problem;
};

// Walks all the headers instead of stopping at the first match, because it is the second,
// differing header that makes the body's end ambiguous. If two readers disagreed on that end, the
// leftover bytes would pass for another request.
Framing ReadFraming(const HttpRequest& request) {
    Framing framing;
    bool hasCoding = false;
    for (const auto& [name, value] : request.headers) {
        if (EqualsIgnoringCase(name, "Content-Length")) {
            const std::string_view text = Trimmed(value);
            std::uint64_t length = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
            // Parsing into an unsigned type accepts neither sign nor inner blanks, and the end
            // check catches trailing text: "12x" stops at the x, "5, 5" at the comma. A number
            // beyond 64 bits is reported through the error code, so it cannot wrap around to a
            // small length.
            if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
                framing.problem = "The Content-Length header is not a number";
                return framing;
            }
            // A repeated header with the same value is harmless and passes; 5 followed by 6 does
            // not.
            if (framing.hasLength && length != framing.length) {
                framing.problem = "Two Content-Length headers that differ";
                return framing;
            }
            framing.hasLength = true;
            framing.length = length;
        } else if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
            // A list such as "gzip, chunked" is refused as well, since the whole trimmed value is
            // compared. So is a second header, even if it says "chunked" again.
            if (hasCoding || !EqualsIgnoringCase(Trimmed(value), "chunked")) {
                framing.problem = "Only one Transfer-Encoding, chunked, is understood";
                return framing;
            }
            hasCoding = true;
            framing.chunked = true;
        }
    }
    // Checked after the loop so that the order of the two headers does not matter.
    if (framing.hasLength && framing.chunked) {
        framing.problem = "Transfer-Encoding together with Content-Length";
    }
    return framing;
}

// The comparison is case-sensitive, as HTTP methods are. First uses it both ways: these methods
// must declare a body, the others must not bring one.
bool MethodHasBody(std::string_view method) {
    return method == "POST" || method == "PUT" || method == "PATCH";
}

MHD_Result Queue(MHD_Connection* connection, const HttpResponse& answer) {
    // The library may send the body after this function has returned and the caller's HttpResponse
    // is gone, hence the copy. The cast only satisfies the C signature.
    MHD_Response* response = MHD_create_response_from_buffer(
        answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
    if (response == nullptr) {
        return MHD_NO;
    }
    if (!answer.contentType.empty()) {
        MHD_add_response_header(response, "Content-Type", answer.contentType.c_str());
    }
    for (const auto& [name, value] : answer.headers) {
        MHD_add_response_header(response, name.c_str(), value.c_str());
    }
    if (answer.closeConnection) {
        MHD_add_response_header(response, "Connection", "close");
    }
    const MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    // Queueing takes its own reference, so this gives up only ours. It has to happen whether or
    // not queueing succeeded, or the response would leak.
    MHD_destroy_response(response);
    return queued;
}

// Finds the state that Notify stored as the socket context; null when there is none. Callers hold
// connectionsMutex_ for as long as they use the result.
HttpService::Connection* ConnectionOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info != nullptr ? static_cast<HttpService::Connection*>(info->socket_context) : nullptr;
}

}  // namespace

// The first match wins when a header is repeated, and a missing header looks the same as an empty
// one.
std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoringCase(key, name)) {
            return value;
        }
    }
    return {};
}

// Replaces a header whose name differs only in case, so a name set twice through here is sent
// once, with the last value.
void HttpResponse::SetHeader(std::string name, std::string value) {
    for (auto& header : headers) {
        if (EqualsIgnoringCase(header.first, name)) {
            header.second = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

// Keeps one log entry on one line, whatever a client sends: a line break in the text comes out as
// a backslash and an "n", so it cannot start an entry of its own.
std::string EscapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Printable ASCII and well-formed multi-byte sequences stand; everything else is escaped.
        const size_t length = byte < 0x20 || byte == 0x7F ? 0 : Utf8SequenceAt(text, i);
        if (length == 0) {
            switch (byte) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    out += fmt::format("\\x{:02x}", byte);
            }
            // Only the one bad byte is skipped, so decoding picks up again at the very next byte
            // and valid text after it stays readable.
            ++i;
        } else {
            // A backslash in the input is doubled, which keeps it apart from the escapes written
            // above: a real line break gives one backslash and "n", the two typed characters give
            // two backslashes and "n".
            if (byte == '\\') {
                out += '\\';
            }
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// The C callbacks of the library, with the service as their closure.
struct HttpService::Callbacks {
    // Runs at both ends of a connection. The list holds plain pointers, so adding, removing and
    // deleting all happen under the one lock that the watchdog holds while it walks the list.
    static void Notify(void* cls, MHD_Connection* connection, void** socketContext,
                       MHD_ConnectionNotificationCode code) {
        auto& self = *static_cast<HttpService*>(cls);
        std::lock_guard lock(self.connectionsMutex_);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* state = new Connection;
            if (const auto* fd = MHD_get_connection_info(connection,
                                                         MHD_CONNECTION_INFO_CONNECTION_FD)) {
                state->fd = fd->connect_fd;
            }
            if (const auto* address =
                    MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS)) {
                state->address = AddressText(address->client_addr);
            }
            state->deadline = Clock::now() + std::chrono::seconds(self.limits_.requestSeconds);
            self.connections_.push_back(state);
            *socketContext = state;
        } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            // Called before the library closes the socket: once removed here, the watchdog can
            // no longer touch a descriptor that might be reused.
            auto* state = static_cast<Connection*>(*socketContext);
            // Also true of a client that connected and left without sending anything. Connections
            // cut by the watchdog are excluded, having been logged there.
            if (state != nullptr && state->requests == 0 && !state->cut) {
                // The library drops a request line it cannot read without a word; the log
                // still tells that it happened, and where from.
                ServiceLog(Engine::LogLevel::Info,
                           fmt::format("A connection from {} ended without a request line that "
                                       "could be read",
                                       state->address));
            }
            std::erase(self.connections_, state);
            delete state;
            *socketContext = nullptr;
        }
    }

    // Called with the request line's target as sent: routes and the log see the path the
    // client wrote, not a decoded one in which "%0a" has become a line break.
    static void* BeginRequest(void* cls, const char* uri, MHD_Connection* connection) {
        auto& self = *static_cast<HttpService*>(cls);
        {
            std::lock_guard lock(self.connectionsMutex_);
            if (Connection* state = ConnectionOf(connection)) {
                ++state->requests;
            }
        }
        auto* exchange = new Exchange;
        const std::string_view target = uri != nullptr ? uri : "";
        // Without a "?" find returns npos and the whole target is kept; "/a?b=1" becomes "/a". The
        // query string is not stored in the request.
        exchange->request.path = std::string(target.substr(0, target.find('?')));
        return exchange;
    }

    // Ends every request, answered or not, and owns the deletion of the Exchange. Each way out
    // also resets the deadline, because the connection may be kept for another request.
    static void Completed(void* cls, MHD_Connection* connection, void** requestContext,
                          MHD_RequestTerminationCode code) {
        auto& self = *static_cast<HttpService*>(cls);
        auto* exchange = static_cast<Exchange*>(*requestContext);
        *requestContext = nullptr;
        // Here Access never got to see the request: the library gave up on it while still reading
        // the headers. There is no method to log, so only the address is named.
        if (exchange == nullptr || (!exchange->started && !exchange->answered)) {
            if (code == MHD_REQUEST_TERMINATED_WITH_ERROR && !WasCut(self, connection)) {
                ServiceLog(Engine::LogLevel::Warning,
                           fmt::format("Refused a malformed request from {}",
                                       ConnectionAddress(self, connection)));
            }
            delete exchange;
            ResetDeadline(self, connection);
            return;
        }
        const std::string what = fmt::format("{} {}", EscapeForLog(exchange->request.method),
                                             EscapeForLog(exchange->request.path));
        if (exchange->answered) {
            ServiceLog(Engine::LogLevel::Info, fmt::format("{} {}", what, exchange->status));
        } else if (exchange->started && code != MHD_REQUEST_TERMINATED_DAEMON_SHUTDOWN) {
            // Nothing was handed on: the body never arrived whole, so nothing was changed.
            ServiceLog(Engine::LogLevel::Warning,
                       fmt::format("{} from {} dropped: the request did not arrive whole", what,
                                   ConnectionAddress(self, connection)));
        }
        delete exchange;
        ResetDeadline(self, connection);
    }

    // The next request on a kept-alive connection must arrive whole in its own time.
    static void ResetDeadline(HttpService& self, MHD_Connection* connection) {
        std::lock_guard lock(self.connectionsMutex_);
        if (Connection* state = ConnectionOf(connection)) {
            // Clearing the flag and moving the deadline belong under one lock. If the watchdog saw
            // the flag cleared with the old deadline, it would cut a connection whose handler had
            // merely taken long.
            state->answering = false;
            state->deadline = Clock::now() + std::chrono::seconds(self.limits_.requestSeconds);
        }
    }

    static bool WasCut(HttpService& self, MHD_Connection* connection) {
        std::lock_guard lock(self.connectionsMutex_);
        const Connection* state = ConnectionOf(connection);
        return state != nullptr && state->cut;
    }

    static std::string ConnectionAddress(HttpService& self, MHD_Connection* connection) {
        std::lock_guard lock(self.connectionsMutex_);
        const Connection* state = ConnectionOf(connection);
        return state != nullptr ? state->address : "?";
    }

    static MHD_Result Answer(MHD_Connection* connection, Exchange& exchange,
                             const HttpResponse& response) {
        // Marked before queueing, so that Completed logs the status and later calls of Access
        // discard what still arrives.
        exchange.answered = true;
        exchange.status = response.status;
        return Queue(connection, response);
    }

    // Answers without calling the handler. The error callback shapes the body and sees the request
    // as far as it is known: in a refusal from First the headers are there, but the body is empty.
    static MHD_Result Refuse(HttpService& self, MHD_Connection* connection, Exchange& exchange,
                             int status, const std::string& message) {
        HttpResponse response;
        response.status = status;
        self.errorAnswer_(exchange.request, status, message, response);
        // The unread body must not be taken for the next request.
        response.closeConnection = true;
        return Answer(connection, exchange, response);
    }

    // Called several times for one request: first with the headers alone, then once for each piece
    // of body, and finally with a size of zero. Setting the size to zero tells the library that
    // the piece was consumed. Returning MHD_YES without queueing a response asks for the next
    // call.
    static MHD_Result Access(void* cls, MHD_Connection* connection, const char*,
                             const char* method, const char*, const char* upload,
                             size_t* uploadSize, void** requestContext) {
        auto& self = *static_cast<HttpService*>(cls);
        auto* exchange = static_cast<Exchange*>(*requestContext);
        if (exchange == nullptr) {
            exchange = new Exchange;
            *requestContext = exchange;
        }
        if (exchange->answered) {
            *uploadSize = 0;  // refused early: what still arrives is dropped
            return MHD_YES;
        }
        if (!exchange->started) {
            return First(self, connection, *exchange, method);
        }
        if (*uploadSize > 0) {
            std::string& body = exchange->request.body;
            // Needed although First checks Content-Length, because a chunked body announces no
            // size. A body of exactly the limit passes; one byte more does not.
            if (!exchange->tooLarge && body.size() + *uploadSize > self.limits_.payloadLimit) {
                exchange->tooLarge = true;
                // Swapping with an empty string frees the memory at once, where clear() could keep
                // the capacity until the request ends.
                std::string().swap(body);
            }
            if (!exchange->tooLarge) {
                body.append(upload, *uploadSize);
            }
            *uploadSize = 0;
            return MHD_YES;
        }
        // Every byte of the request is here.
        {
            std::lock_guard lock(self.connectionsMutex_);
            if (Connection* state = ConnectionOf(connection)) {
                // From here the time belongs to the server: the watchdog leaves the connection
                // alone however long the handler takes, and Run waits for it briefly when
                // stopping.
                state->answering = true;
            }
        }
        if (exchange->tooLarge) {
            return Refuse(self, connection, *exchange, 413, "Request body too large");
        }
        HttpResponse response;
        try {
            // No lock of the service is held during the call, so handlers run side by side on
            // their connections' threads and one of them may call Stop.
            self.handler_(exchange->request, response);
        } catch (const std::exception& error) {
            ServiceLog(Engine::LogLevel::Error,
                       fmt::format("{} {} failed: {}", EscapeForLog(exchange->request.method),
                                   EscapeForLog(exchange->request.path),
                                   EscapeForLog(error.what())));
            // Throws away whatever the handler had filled in before it failed, so no half-built
            // body or header goes out with the 500. The exception's text stays in the log; the
            // client gets only the general message.
            response = HttpResponse{};
            response.status = 500;
            self.errorAnswer_(exchange->request, 500, "Internal server error", response);
        }
        return Answer(connection, *exchange, response);
    }

    // Judges the request by its headers, before any body is read. Each refusal queues its answer
    // at once; passing all checks returns MHD_YES with nothing queued, which lets the body come.
    static MHD_Result First(HttpService& self, MHD_Connection* connection, Exchange& exchange,
                            const char* method) {
        exchange.started = true;
        HttpRequest& request = exchange.request;
        request.method = method != nullptr ? method : "";
        MHD_get_connection_values(
            connection, MHD_HEADER_KIND,
            [](void* cls, MHD_ValueKind, const char* key, const char* value) {
                static_cast<HttpRequest*>(cls)->headers.emplace_back(key != nullptr ? key : "",
                                                                     value != nullptr ? value : "");
                return MHD_YES;
            },
            &request);
        // Framing comes first because the checks below rely on its length and chunked values,
        // which mean nothing when a problem was found.
        const Framing framing = ReadFraming(request);
        if (!framing.problem.empty()) {
            return Refuse(self, connection, exchange, 400, framing.problem);
        }
        if (framing.hasLength && framing.length > self.limits_.payloadLimit) {
            return Refuse(self, connection, exchange, 413, "Request body too large");
        }
        if (MethodHasBody(request.method) && !framing.hasLength && !framing.chunked) {
            return Refuse(self, connection, exchange, 411, "A request body needs a Content-Length");
        }
        // "Content-Length: 0" on a GET is allowed, as it announces no body.
        if (!MethodHasBody(request.method) && (framing.chunked || framing.length > 0)) {
            return Refuse(self, connection, exchange, 400, "This method takes no body");
        }
        return MHD_YES;
    }

    static void LogFromLibrary(void*, const char* format, va_list arguments) {
        // Longer messages are cut to 511 characters plus the terminator.
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        std::string_view line(text);
        // Line ends are dropped before escaping, or each entry would close with a visible "\n".
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        // The library's own account of what it refused or dropped: detail for whoever reads the
        // log, not a fault of the server's.
        ServiceLog(Engine::LogLevel::Info, "HTTP: " + EscapeForLog(line));
    }
};

HttpService::HttpService(HttpLimits limits, Handler handler, ErrorAnswer errorAnswer)
    : limits_(limits), handler_(std::move(handler)), errorAnswer_(std::move(errorAnswer)) {}

// Stop only signals and does not wait, so Run must have returned before the object is destroyed.
// The socket is still open here if Run never took it over, for example when Stop came first.
HttpService::~HttpService() {
    Stop();
    if (listenSocket_ >= 0) {
        close(listenSocket_);
    }
}

int HttpService::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Numeric only: a host name is refused instead of being looked up, so binding never waits for
    // DNS.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
        throw std::runtime_error(fmt::format("Cannot listen on {}: not a numeric address", host));
    }
    const int fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    if (fd >= 0) {
        // Lets a restarted server bind its port again while old connections still linger in
        // TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    }
    const bool bound = fd >= 0 && bind(fd, found->ai_addr, found->ai_addrlen) == 0 &&
                       listen(fd, SOMAXCONN) == 0;
    // Saved at once, since freeaddrinfo and close may overwrite errno before the message is built.
    const int error = errno;
    freeaddrinfo(found);
    if (!bound) {
        if (fd >= 0) {
            close(fd);
        }
        throw std::runtime_error(
            fmt::format("Cannot listen on {}:{}: {}", host, port, std::strerror(error)));
    }
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // Asks the system for the port actually bound, which is the only way to learn it when port 0
    // was requested.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    listenSocket_ = fd;
    return ntohs(address.ss_family == AF_INET6
                     ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

void HttpService::Run() {
    if (listenSocket_ < 0) {
        throw std::logic_error("Bind the service before running it");
    }
    {
        std::lock_guard lock(stopMutex_);
        // A Stop that came before Run still counts, because nothing here clears the flag again.
        // The listening socket is then left to the destructor.
        if (stopRequested_) {
            return;
        }
    }
    // One thread per connection: a slow client or a slow password check waits on its own.
    daemon_ = MHD_start_daemon(
        MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL |
            MHD_USE_ITC | MHD_USE_ERROR_LOG,
        0, nullptr, nullptr, &Callbacks::Access, this,                                 //
        MHD_OPTION_EXTERNAL_LOGGER, &Callbacks::LogFromLibrary, this,                  //
        MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(listenSocket_),              //
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(limits_.maxConnections),    //
        MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        static_cast<unsigned>(limits_.maxConnectionsPerAddress),                       //
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(limits_.requestSeconds),  //
        MHD_OPTION_THREAD_STACK_SIZE, static_cast<size_t>(512 * 1024),                 //
        MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::Notify, this,                        //
        MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::Completed, this,                      //
        MHD_OPTION_URI_LOG_CALLBACK, &Callbacks::BeginRequest, this,                   //
        MHD_OPTION_END);
    if (daemon_ == nullptr) {
        throw std::runtime_error("The HTTP server could not start");
    }
    std::thread watchdog([this] { WatchDeadlines(); });
    {
        std::unique_lock lock(stopMutex_);
        // Testing the flag under the mutex covers both a Stop that has already happened and a
        // spurious wake-up.
        stopChanged_.wait(lock, [this] { return stopRequested_; });
    }
    // The watchdog leaves its loop on the same flag, so this wait is short, and no connection is
    // cut for its deadline during the grace period below.
    watchdog.join();
    // New connections are turned away; answers being sent (a handler may have asked for the
    // stop) get a moment to reach their clients before every connection is closed.
    const MHD_socket listening = MHD_quiesce_daemon(daemon_);
    const auto until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < until) {
        {
            std::lock_guard lock(connectionsMutex_);
            // Only connections whose request is whole are waited for. Idle ones and those still
            // sending do not hold up the stop.
            if (std::none_of(connections_.begin(), connections_.end(),
                             [](const Connection* c) { return c->answering; })) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Closes the remaining connections and joins their threads, so after this no callback runs. A
    // handler that never returns would keep Run here, as the two seconds limit only the loop
    // above.
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    // Quiescing hands the listening socket back to us, so we close it. If that failed, the daemon
    // still owned the socket and closed it when it stopped.
    if (listening != MHD_INVALID_SOCKET) {
        close(listening);
    }
    // Keeps the destructor from closing the number again, which might belong to another file by
    // then.
    listenSocket_ = -1;
}

void HttpService::Stop() {
    {
        // The flag is set under the mutex so that a waiter cannot test it, find it false and then
        // miss the notification. Calling this again changes nothing.
        std::lock_guard lock(stopMutex_);
        stopRequested_ = true;
    }
    stopChanged_.notify_all();
}

// Looks at the connections about five times a second, so with a limit of 10 s one is cut roughly
// 10 to 10.2 s after its deadline was set. stopMutex_ is taken before connectionsMutex_; code
// holding the second must not ask for the first, or the two could deadlock.
void HttpService::WatchDeadlines() {
    std::unique_lock stopLock(stopMutex_);
    while (!stopChanged_.wait_for(stopLock, std::chrono::milliseconds(200),
                                  [this] { return stopRequested_; })) {
        const auto now = Clock::now();
        std::lock_guard lock(connectionsMutex_);
        for (Connection* connection : connections_) {
            if (connection->answering || connection->cut || connection->deadline > now) {
                continue;
            }
            // Shutting the socket down (not closing it) wakes the connection's thread, which
            // then closes it the ordinary way.
            connection->cut = true;
            shutdown(connection->fd, SHUT_RDWR);
            ServiceLog(Engine::LogLevel::Info,
                       fmt::format("Closed a connection from {}: no whole request within {} s",
                                   connection->address, limits_.requestSeconds));
        }
    }
}

}  // namespace DevBackend
