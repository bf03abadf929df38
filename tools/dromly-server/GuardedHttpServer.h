#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace dromly::server {

// cpp-httplib's server with the limits a server that others can reach needs.
// The library reads a request for as long as the peer keeps sending something
// within its read timeout, so a peer sending one byte a second holds a worker
// for ever; here every request must arrive whole, header and body, within
// `requestDeadline` of its first byte, and its reply must leave within
// `replyDeadline`. A connection idle between requests is closed after
// `idleTimeout`. Replies go out at once (TCP_NODELAY) instead of waiting for
// the peer's delayed acknowledgement, and the pool has workers enough that
// slow peers holding sockets up to their deadline leave others served.
class GuardedHttpServer : public httplib::Server {
public:
    struct Limits {
        std::chrono::milliseconds requestDeadline{5000};
        std::chrono::milliseconds replyDeadline{30000};
        std::chrono::milliseconds idleTimeout{2000};
        std::size_t workers = 64;
        std::size_t requestsPerConnection = 10000;
    };

    explicit GuardedHttpServer(Limits limits);

private:
    bool process_and_close_socket(socket_t sock) override;
    bool waitForRequest(socket_t sock) const;

    Limits _limits;
};

}  // namespace dromly::server
