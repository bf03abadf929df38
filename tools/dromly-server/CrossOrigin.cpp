/*
 * Decides which browser origins may read the server's replies and writes the matching CORS
 * headers. Both header writers put the request's Origin through the same strict text check, which
 * resolves no names: scheme, then host, then optional port. An origin that fails it gets no
 * permission headers.
 */
#include "CrossOrigin.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace dromly::server {

namespace {

// One to five decimal digits; the length cap keeps the later std::stoi from overflowing.
bool digits(const std::string& text) {
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// 127.0.0.0/8 written as four decimal numbers.
bool loopbackAddress(const std::string& host) {
    if (host.rfind("127.", 0) != 0)
        return false;
    int parts = 0;
    std::size_t start = 0;
    // The bound includes host.size(), so a trailing dot as in "127.0.0.1." still yields an empty
    // last part, which is refused.
    while (start <= host.size()) {
        std::size_t dot = host.find('.', start);
        std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!digits(part) || part.size() > 3 || std::stoi(part) > 255)
            return false;
        ++parts;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts == 4;
}

}  // namespace

bool CrossOrigin::loopback(const std::string& origin) {
    std::string rest;
    if (origin.rfind("http://", 0) == 0)
        rest = origin.substr(7);
    else if (origin.rfind("https://", 0) == 0)
        rest = origin.substr(8);
    else
        return false;
    std::string host = rest;
    std::string port;
    // The IPv6 literal holds colons itself, so it must be matched before the search for a port's
    // colon.
    if (rest.rfind("[::1]", 0) == 0) {
        host = "[::1]";
        port = rest.substr(5);
    } else if (auto colon = rest.find(':'); colon != std::string::npos) {
        host = rest.substr(0, colon);
        port = rest.substr(colon);
    }
    if (!port.empty() && (port[0] != ':' || !digits(port.substr(1))))
        return false;
    return host == "localhost" || host == "[::1]" || loopbackAddress(host);
}

void CrossOrigin::allow(const httplib::Request& request, httplib::Response& response) {
    const std::string origin = request.get_header_value("Origin");
    if (!loopback(origin))
        return;
    // The exact origin is echoed, and Vary keeps a shared cache from reusing this reply for
    // another origin.
    response.set_header("Access-Control-Allow-Origin", origin);
    response.set_header("Vary", "Origin");
}

void CrossOrigin::preflight(const httplib::Request& request, httplib::Response& response) {
    response.status = 204;
    if (!loopback(request.get_header_value("Origin")))
        return;
    response.set_header("Access-Control-Allow-Methods", "GET, POST");
    // The game's own headers (the user id, the signature) ride on its calls.
    const std::string asked = request.get_header_value("Access-Control-Request-Headers");
    if (!asked.empty())
        response.set_header("Access-Control-Allow-Headers", asked);
    response.set_header("Access-Control-Max-Age", "600");
}

}  // namespace dromly::server
