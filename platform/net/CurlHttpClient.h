#pragma once

#include <map>
#include <memory>

#include "platform/net/FinishedRequests.h"
#include "platform/net/HttpClient.h"

namespace platform {

// HTTP on libcurl's multi interface: every transfer advances a little on each
// `poll`, none ever blocks the frame loop. TLS certificates and host names are
// always verified; only http and https are spoken, redirects included.
class CurlHttpClient : public HttpClient {
public:
    // A reply larger than this ends in an error instead of filling memory.
    static inline std::size_t MAX_REPLY_BYTES = 64u << 20;
    static inline long MAX_REDIRECTS = 5;

    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId send(HttpRequest request, OnComplete onComplete, OnError onError) override;
    void cancel(RequestId id) override;
    void poll() override;
    std::size_t pending() const override;

    // Waits up to `maxMs` for network activity, then polls. For tools that
    // have no frame loop; the game calls `poll` once a frame instead.
    void wait(int maxMs);

private:
    struct Transfer;

    std::unique_ptr<Transfer> detach(RequestId id);

    void* _multi = nullptr;
    RequestId _nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
    FinishedRequests _finished;
};

}  // namespace platform
