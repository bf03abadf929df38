#pragma once

#include <string>

namespace platform {

struct HttpError {
    enum class Kind {
        InvalidRequest,   // refused before sending (bad URL scheme, a line break in a header)
        CouldNotResolve,  // the host name did not resolve
        CouldNotConnect,  // nothing listens, or the network is down
        Timeout,          // no complete reply within the request's timeout
        Tls,              // the certificate or the TLS handshake failed
        HttpStatus,       // the server answered with a status outside 2xx
        Transfer,         // the connection broke during the exchange
    };
    Kind kind = Kind::Transfer;
    int status = 0;  // the HTTP status when the server answered
    std::string message;
    std::string body;  // the server's reply for Kind::HttpStatus
    // False only when the request certainly never reached the server (no
    // connection was made, or TLS failed before anything was sent), so that a
    // caller may keep what it sent for a later try.
    bool reachedServer = true;

    static HttpError of(Kind kind, std::string message);
    static HttpError ofStatus(int status, std::string body);
};

}  // namespace platform
