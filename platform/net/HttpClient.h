#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace platform {

// Asynchronous HTTP for a single-threaded frame loop: `send` only starts the
// request, `poll` (called once a frame) moves every request on without
// waiting and runs the callbacks of those that ended. No callback ever runs
// inside `send`.
class HttpClient {
public:
    using RequestId = std::uint64_t;
    using OnComplete = std::function<void(const HttpResponse&)>;
    using OnError = std::function<void(const HttpError&)>;

    virtual ~HttpClient() = default;

    // Returns 0, sends nothing and will call nothing when the URL is empty.
    virtual RequestId send(HttpRequest request, OnComplete onComplete, OnError onError) = 0;
    // Drops a request; neither of its callbacks runs afterwards.
    virtual void cancel(RequestId id) = 0;
    virtual void poll() = 0;
    virtual std::size_t pending() const = 0;
};

}  // namespace platform
