#pragma once

#include <string>

namespace platform {

struct HttpResponse {
    int status = 0;
    std::string body;  // text or bytes, as the caller chooses to read it
};

}  // namespace platform
