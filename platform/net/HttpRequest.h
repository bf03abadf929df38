#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/value/Value.h"

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One HTTP request as the game frames it. The body is kept as bytes whatever
// its kind; `contentType` says how the server should read it, and an empty
// content type means the request carries no body at all.
struct HttpRequest {
    static inline long DEFAULT_TIMEOUT_MS = 30000;

    std::string method = "POST";
    std::string url;
    HttpHeaders headers;
    std::string contentType;
    std::string body;
    long timeoutMs = DEFAULT_TIMEOUT_MS;

    bool hasBody() const { return !contentType.empty(); }

    // The three kinds of body the game sends.
    void setText(std::string text);
    void setBytes(const std::vector<std::uint8_t>& bytes);
    void setForm(const std::vector<std::pair<std::string, std::string>>& fields);
    // A plain object as form fields, one per key in the object's order; texts
    // go as they are, every other value as its JSON text.
    void setForm(const Value& object);

    // Why the request must not be sent (not http or https, a line break or a
    // colon where a header would be split by it), or empty when it may go.
    std::string validationError() const;

    static std::string urlEncode(const std::string& text);
};

}  // namespace platform
