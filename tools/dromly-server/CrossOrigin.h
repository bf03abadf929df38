#pragma once

#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace dromly::server {

// The browser build's page is served from another loopback port than the
// server's: the server lets pages of loopback origins read its replies (and
// send the game's own headers), and no other origin.
class CrossOrigin {
public:
    // "http://127.0.0.1:8000", "http://localhost", "https://[::1]:9": an
    // origin on this machine.
    static bool loopback(const std::string& origin);
    // The permission headers of a reply to a request from a loopback origin;
    // nothing for any other request.
    static void allow(const httplib::Request& request, httplib::Response& response);
    // The answer to a browser's preflight question (OPTIONS).
    static void preflight(const httplib::Request& request, httplib::Response& response);
};

}  // namespace dromly::server
