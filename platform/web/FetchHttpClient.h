#pragma once

#include <map>
#include <memory>

#include "platform/net/FinishedRequests.h"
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
    // What the browser's callbacks hand over: a reply (ok) or an error;
    // delivered by the next poll.
    void finish(RequestId id, bool ok, HttpResponse response, HttpError error);

private:
    RequestId _nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
    FinishedRequests _finished;
};

}  // namespace platform
