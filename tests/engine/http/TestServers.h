#pragma once
// Small real servers on the loopback interface for the transport tests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/http/HttpClient.h"

namespace HttpTest {

// A cpp-httplib server on a free port, serving from its own thread.
class LocalServer {
public:
    explicit LocalServer(const std::function<void(httplib::Server&)>& routes) {
        routes(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            throw std::runtime_error("could not bind a test server");
        }
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be lost; wait until it runs.
        while (!server_.is_running()) {
            std::this_thread::yield();
        }
    }
    ~LocalServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A socket bound to 127.0.0.1 on a free port. With Listen() the kernel completes connections
// but nobody ever reads or answers; without it, connections are refused.
class LoopbackSocket {
public:
    LoopbackSocket() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("could not bind a test socket");
        }
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { ::close(fd_); }
    void Listen() { ::listen(fd_, 16); }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Accepts one connection, keeps the raw request text (headers in the order they came) and
// answers 200 "ok".
class RawRecorder {
public:
    RawRecorder() {
        socket_.Listen();
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawRecorder() {
        ::shutdown(socket_.Fd(), SHUT_RDWR);
        thread_.join();
    }
    std::string Url(const std::string& path) const { return socket_.Url(path); }
    std::string Raw() {
        std::lock_guard lock(mutex_);
        return raw_;
    }

private:
    void Serve() {
        const int client = ::accept(socket_.Fd(), nullptr, nullptr);
        if (client < 0) {
            return;
        }
        std::string text;
        char buffer[4096];
        size_t wanted = std::string::npos;
        while (wanted == std::string::npos || text.size() < wanted) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            text.append(buffer, static_cast<size_t>(got));
            const auto end = text.find("\r\n\r\n");
            if (wanted == std::string::npos && end != std::string::npos) {
                size_t length = 0;
                const auto at = text.find("Content-Length: ");
                if (at != std::string::npos && at < end) {
                    length = std::stoul(text.substr(at + 16));
                }
                wanted = end + 4 + length;
            }
        }
        {
            std::lock_guard lock(mutex_);
            raw_ = text;
        }
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        ::close(client);
    }

    LoopbackSocket socket_;
    std::thread thread_;
    std::mutex mutex_;
    std::string raw_;
};

// Polls until `done` holds or ten seconds pass; the waits are on the transfers' sockets.
inline bool PollUntil(Engine::HttpClient& client, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        client.WaitForActivity(std::chrono::milliseconds(5));
        client.Poll();
    }
    return true;
}

}  // namespace HttpTest
