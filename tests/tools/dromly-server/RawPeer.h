#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <string>

namespace servertest {

inline std::size_t contentLength(const std::string& headers) {
    std::string lower;
    for (char c : headers)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto at = lower.find("content-length:");
    return at == std::string::npos ? 0 : std::stoul(lower.substr(at + 15));
}

// One TCP connection to a loopback port, spoken to byte by byte: what a slow
// or hostile peer does, and what a test needs to see of one connection.
class RawPeer {
public:
    explicit RawPeer(int port) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(_fd);
            _fd = -1;
            return;
        }
        int on = 1;
        ::setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~RawPeer() {
        if (_fd >= 0)
            ::close(_fd);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool connected() const { return _fd >= 0; }

    bool send(const std::string& bytes) {
        std::size_t done = 0;
        while (_fd >= 0 && done < bytes.size()) {
            ssize_t sent = ::send(_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            done += static_cast<std::size_t>(sent);
        }
        return _fd >= 0;
    }

    // True once the server has closed its side within `waitMs`; whatever it
    // sent before is kept for `reply`.
    bool closedByServer(int waitMs) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < until) {
            pollfd waiting{_fd, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            char buffer[4096];
            ssize_t got = ::recv(_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return true;
            _pending.append(buffer, static_cast<std::size_t>(got));
        }
        return false;
    }

    struct Reply {
        int status = 0;
        std::string headers;
        std::string body;
    };

    // One HTTP reply with a Content-Length, read within `waitMs`.
    std::optional<Reply> reply(int waitMs = 5000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        std::string data = std::move(_pending);
        _pending.clear();
        for (;;) {
            auto headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                std::size_t length = contentLength(data.substr(0, headerEnd));
                if (data.size() >= headerEnd + 4 + length) {
                    Reply reply;
                    reply.headers = data.substr(0, headerEnd);
                    reply.body = data.substr(headerEnd + 4, length);
                    _pending = data.substr(headerEnd + 4 + length);
                    if (reply.headers.rfind("HTTP/1.1 ", 0) == 0)
                        reply.status = std::stoi(reply.headers.substr(9, 3));
                    return reply;
                }
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd waiting{_fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char buffer[4096];
            ssize_t got = ::recv(_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return std::nullopt;
            data.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // A form post as the game frames it, on a kept-alive connection.
    static std::string formPost(const std::string& path, const std::string& userId, const std::string& body) {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUSERID: " + userId +
               "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    }

private:
    int _fd = -1;
    std::string _pending;
};

}  // namespace servertest
