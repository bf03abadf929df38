#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/net/HttpClient.h"

namespace platform {

// HTTP in the browser, through the runtime's fetch (an XMLHttpRequest per
// request), with the desktop client's answers: a 2xx reply completes, any
// other status is an HttpStatus error with the reply's body, a request the
// browser could not make is CouldNotConnect, one that outlives its timeout
// is Timeout, a reply over the limit is a Transfer error. The browser calls
// back between frames; the game's callbacks still run only inside `poll`.
class FetchHttpClient : public HttpClient {
public:
    static inline std::size_t MAX_REPLY_BYTES = 64u << 20;

    FetchHttpClient();
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    RequestId send(HttpRequest request, OnComplete onComplete, OnError onError) override;
    void cancel(RequestId id) override;
    void poll() override;
    std::size_t pending() const override;

    // A page cannot block: this only polls.
    void wait(int maxMs);

    struct Transfer;
    struct Finished;
    // What the browser's callbacks hand over; delivered by the next poll.
    void finish(RequestId id, Finished finished);

private:
    void failLater(RequestId id, HttpError error, OnError onError);

    RequestId _nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
    std::vector<Finished> _done;
};

}  // namespace platform
