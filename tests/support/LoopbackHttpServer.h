/*
 * Gives tests a real HTTP endpoint inside their own process and keeps each request for later
 * checks. The constructor opens a listening socket and starts a thread that accepts one connection
 * at a time, reads and parses the request, stores it, waits while replies are held, then answers
 * and closes. Test code steers that thread through the mutex-guarded status, body and flags, with
 * a condition variable to wake a held reply. The separate helper at the end yields a port for
 * testing failed connections.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP/1.1 server on 127.0.0.1 for the tests: one thread, one request
// per connection, records what arrived on the wire and answers as told.
class LoopbackHttpServer {
public:
    struct Received {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };

    LoopbackHttpServer() {
        _listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname then reads back which one it chose.
        address.sin_port = 0;
        bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(_listener, 16);
        socklen_t length = sizeof address;
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last, because the thread polls the listener at once; the members declared after
        // _thread are already constructed when this body runs.
        _thread = std::thread([this] { run(); });
    }

    ~LoopbackHttpServer() {
        {
            // Clearing _held ends a wait in serve, and _stopping makes it return without
            // answering. The join must precede closing the listener, which the thread still polls.
            std::lock_guard lock(_mutex);
            _stopping = true;
            _held = false;
        }
        _changed.notify_all();
        _thread.join();
        close(_listener);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

    void answerWith(int status, std::string body) {
        std::lock_guard lock(_mutex);
        _status = status;
        _body = std::move(body);
    }

    // Holds every reply until `release`; a held reply is given up after a
    // safety limit so that a broken client cannot hang the suite.
    void hold() {
        std::lock_guard lock(_mutex);
        _held = true;
    }
    void release() {
        {
            std::lock_guard lock(_mutex);
            _held = false;
            _releasedByTest = true;
        }
        _changed.notify_all();
    }
    // Tells a real release from a hold that ran out of time; once true it stays true, even after
    // another hold.
    bool releasedByTest() {
        std::lock_guard lock(_mutex);
        return _releasedByTest;
    }

    std::vector<Received> received() {
        std::lock_guard lock(_mutex);
        return _received;
    }

private:
    void run() {
        for (;;) {
            {
                std::lock_guard lock(_mutex);
                if (_stopping)
                    return;
            }
            pollfd waiting{_listener, POLLIN, 0};
            // The 50 ms limit brings an idle loop back to the _stopping check.
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            int connection = accept(_listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            serve(connection);
            close(connection);
        }
    }

    void serve(int connection) {
        std::string data;
        std::size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!readSome(connection, data))
                return;
        }
        Received request = parseHead(data.substr(0, headerEnd));
        std::size_t length = 0;
        if (auto it = request.headers.find("content-length"); it != request.headers.end()) {
            length = std::stoul(it->second);
        }
        // What follows the blank line is the start of the body: with Content-Length 5 and "hel"
        // already read, 3 < 5, so reading goes on.
        data.erase(0, headerEnd + 4);
        while (data.size() < length) {
            if (!readSome(connection, data))
                return;
        }
        request.body = data.substr(0, length);

        std::unique_lock lock(_mutex);
        // Stored before the wait, so a test can see a request whose reply is still held.
        _received.push_back(request);
        // Waiting gives up the lock, so release and answerWith can run meanwhile; after ten
        // seconds the reply goes out although still held.
        _changed.wait_for(lock, std::chrono::seconds(10), [this] { return !_held; });
        if (_stopping)
            return;
        // Built after the wait, so an answerWith made during the hold applies to this reply.
        std::string reply = "HTTP/1.1 " + std::to_string(_status) +
                            " Answer\r\nContent-Length: " + std::to_string(_body.size()) +
                            "\r\nConnection: close\r\n\r\n" + _body;
        lock.unlock();
        // Sent without the lock so test calls aren't blocked; MSG_NOSIGNAL keeps a client that has
        // hung up from raising SIGPIPE.
        send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    // Appends one chunk; false after five silent seconds, a closed connection or an error.
    static bool readSome(int connection, std::string& data) {
        pollfd waiting{connection, POLLIN, 0};
        if (::poll(&waiting, 1, 5000) <= 0)
            return false;
        char buffer[4096];
        ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        data.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    static Received parseHead(const std::string& head) {
        Received request;
        std::size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        std::size_t space = first.find(' ');
        request.method = first.substr(0, space);
        // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so 10 - 3 - 1 = 6 characters from 4
        // give "/a?b=1".
        request.target = first.substr(space + 1, first.rfind(' ') - space - 1);
        std::size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            std::size_t end = head.find("\r\n", at);
            // The last header has no line break, since the head was cut before the blank line.
            if (end == std::string::npos)
                end = head.size();
            std::string line = head.substr(at, end - at);
            std::size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            // A repeated header keeps its last value.
            request.headers[name] = value;
            at = end + 2;
        }
        return request;
    }

    int _listener = -1;
    int _port = 0;
    std::thread _thread;
    // Guards the flags, the answer and the received list; _port is set before the thread starts
    // and needs no lock.
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _stopping = false;
    bool _held = false;
    bool _releasedByTest = false;
    int _status = 200;
    std::string _body = "ok";
    std::vector<Received> _received;
};

// A loopback port that nothing listens on: bound, never listened, closed.
inline int refusedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}
