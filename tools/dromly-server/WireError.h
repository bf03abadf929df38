#pragma once

#include <string>

namespace dromly::server {

// A request the server refuses: the HTTP status and a JSON body
// {"error": code, "message": message}. Any status outside 2xx is a failure
// for the game's client, so a refused call always ends in its error handler.
struct WireError {
    int status = 400;
    std::string code;
    std::string message;
};

}  // namespace dromly::server
