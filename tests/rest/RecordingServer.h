#pragma once
// Small loopback servers for what the development backend cannot show: the raw order of form
// fields and the exact headers of each request (RecordingServer, answers scripted by the test),
// a server that accepts connections and never answers (SilentServer), and a port where nothing
// listens (ClosedPort).
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/http/HttpRequest.h"

namespace RestTest {

struct RecordedRequest {
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;
    // The form body's fields in the order they were sent (decoded).
    Engine::HttpFields form;

    bool HasHeader(const std::string& name) const { return headers.count(name) > 0; }
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
    std::string Field(const std::string& name) const {
        for (const auto& [key, value] : form)
            if (key == name)
                return value;
        return {};
    }
    std::vector<std::string> FieldNames() const {
        std::vector<std::string> names;
        for (const auto& field : form) names.push_back(field.first);
        return names;
    }
};

struct ScriptedReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

class RecordingServer {
public:
    using Script = std::function<ScriptedReply(const RecordedRequest&)>;

    explicit RecordingServer(Script script = {}) : script_(std::move(script)) {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            RecordedRequest recorded{req.method, req.path, req.headers, req.body,
                                     ParseForm(req.body)};
            ScriptedReply reply;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(recorded);
                if (script_)
                    reply = script_(recorded);
            }
            res.status = reply.status;
            res.set_content(reply.body, reply.contentType);
        };
        // One request per connection: a kept-alive idle connection would hold up stop().
        server_.set_keep_alive_max_count(1);
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error("cannot bind the recording server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the accept loop runs would be lost; it starts at once.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~RecordingServer() {
        server_.stop();
        thread_.join();
    }

    void SetScript(Script script) {
        std::lock_guard lock(mutex_);
        script_ = std::move(script);
    }
    std::vector<RecordedRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    static Engine::HttpFields ParseForm(const std::string& body) {
        Engine::HttpFields fields;
        std::size_t start = 0;
        while (start < body.size()) {
            std::size_t end = body.find('&', start);
            if (end == std::string::npos)
                end = body.size();
            const std::string pair = body.substr(start, end - start);
            const std::size_t eq = pair.find('=');
            const std::string name = pair.substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
            fields.emplace_back(httplib::detail::decode_url(name, true),
                                httplib::detail::decode_url(value, true));
            start = end + 1;
        }
        return fields;
    }

private:
    httplib::Server server_;
    Script script_;
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
    int port_ = 0;
    std::thread thread_;
};

// Listens (the kernel completes the connections) but never reads or answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot open the silent server");
        }
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd_); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port that was free a moment ago and has no listener: connections are refused.
inline std::string ClosedPortUrl() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

}  // namespace RestTest
