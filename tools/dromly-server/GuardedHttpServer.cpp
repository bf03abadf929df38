/*
 * Serves each connection of an httplib server under time limits. The library hands an accepted
 * socket to process_and_close_socket, which waits for data, runs each request and its reply
 * through a fresh DeadlineStream, and closes the socket at the end. The waits are polls against
 * fixed points on the steady clock, so bytes trickling in do not push a deadline back.
 */
#include "GuardedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dromly::server {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks whether the server is stopping.
constexpr std::chrono::milliseconds STOP_CHECK{100};

// Waits until the socket is ready for `events` or the time is up.
bool ready(socket_t sock, short events, Clock::time_point until) {
    for (;;) {
        // Worked out anew on each pass, so an interrupted poll resumes with only the time that
        // remains. Less than a millisecond truncates to 0 and counts as expired.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting{sock, events, 0};
        int got = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (got < 0 && errno == EINTR)
            continue;
        // A hang-up or error also counts as ready: the recv or send that follows then reports the
        // failure, instead of the wait running to its end.
        return got > 0 && (waiting.revents & (events | POLLHUP | POLLERR)) != 0;
    }
}

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// One request's exchange on a socket: reads end at the request's deadline,
// writes at the reply's, whatever the peer's pace. After a failed read the
// stream stays failed, so the connection is not read again.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(socket_t sock, Clock::time_point readDeadline, std::chrono::milliseconds replyTime)
        : _sock(sock), _readDeadline(readDeadline), _replyTime(replyTime) {}

    bool failed() const { return _failed; }

    // Buffered bytes must count, because poll sees only what is still in the kernel.
    bool is_readable() const override { return _next < _end || ready(_sock, POLLIN, _readDeadline); }

    bool is_writable() const override { return ready(_sock, POLLOUT, writeDeadline()); }

    // Refills only when the buffer is empty, so a call may return fewer bytes than `size`. A
    // peer's orderly close gives -1, the same as an error or a passed deadline.
    ssize_t read(char* ptr, size_t size) override {
        if (_next == _end && !fill())
            return -1;
        std::size_t count = std::min(size, _end - _next);
        std::memcpy(ptr, _buffer + _next, count);
        _next += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable())
            return -1;
        for (;;) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
            // SIGPIPE that would end the process. The count returned may be less than `size`.
            ssize_t sent = ::send(_sock, ptr, size, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            return sent;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(_sock, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            addressOf(address, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(_sock, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            addressOf(address, ip, port);
    }

    socket_t socket() const override { return _sock; }

private:
    // Overwrites the buffer from its start, so it may run only once _next has reached _end.
    bool fill() {
        if (_failed || !ready(_sock, POLLIN, _readDeadline)) {
            _failed = true;
            return false;
        }
        for (;;) {
            ssize_t got = ::recv(_sock, _buffer, sizeof _buffer, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                _failed = true;
                return false;
            }
            _next = 0;
            _end = static_cast<std::size_t>(got);
            return true;
        }
    }

    // The reply's time starts with its first byte.
    Clock::time_point writeDeadline() const {
        if (!_replyStarted) {
            _replyStarted = true;
            _writeDeadline = Clock::now() + _replyTime;
        }
        return _writeDeadline;
    }

    socket_t _sock;
    Clock::time_point _readDeadline;
    std::chrono::milliseconds _replyTime;
    mutable bool _replyStarted = false;
    mutable Clock::time_point _writeDeadline;
    bool _failed = false;
    char _buffer[4096];
    std::size_t _next = 0;
    std::size_t _end = 0;
};

}  // namespace

GuardedHttpServer::GuardedHttpServer(Limits limits) : _limits(limits) {
    std::size_t workers = _limits.workers;
    // The count is captured by value, so the factory does not depend on this object. The library
    // owns the pool it returns.
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
}

bool GuardedHttpServer::waitForRequest(socket_t sock) const {
    auto until = Clock::now() + _limits.idleTimeout;
    while (svr_sock_ != INVALID_SOCKET) {
        // Short slices let a stop be noticed within about 100 ms: an idle timeout of 2000 ms
        // becomes some 20 polls, with svr_sock_ looked at between them.
        auto slice = std::min(until, Clock::now() + STOP_CHECK);
        if (ready(sock, POLLIN, slice))
            return true;
        if (Clock::now() >= until)
            return false;
    }
    return false;
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
    int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    bool served = false;
    for (std::size_t left = _limits.requestsPerConnection; left > 0 && waitForRequest(sock); --left) {
        // Built only after waitForRequest saw the socket ready, so idle time is not charged to the
        // request's deadline.
        DeadlineStream stream(sock, Clock::now() + _limits.requestDeadline, _limits.replyDeadline);
        bool closed = false;
        // With requestsPerConnection at 3, `left` runs 3, 2, 1, and the last request is processed
        // with the flag that closes the connection after its reply.
        served = process_request(stream, left == 1, closed, nullptr);
        if (!served || closed || stream.failed())
            break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

}  // namespace dromly::server
