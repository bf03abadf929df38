#pragma once

#include <cstddef>
#include <vector>

#include "platform/net/HttpClient.h"

namespace platform {

// The requests of one client that have ended and wait for its next poll. The
// callbacks run last, after the client's own bookkeeping, because a callback
// may send or cancel requests of the same client; one cancelled while its
// batch is being delivered calls nothing, as `cancel` promises.
class FinishedRequests {
public:
    using RequestId = HttpClient::RequestId;

    void succeed(RequestId id, HttpClient::OnComplete onComplete, HttpResponse response);
    void fail(RequestId id, HttpClient::OnError onError, HttpError error);
    // Forgets a request, whether it waits or sits in a batch being delivered.
    void drop(RequestId id);
    // The requests waiting for the next delivery.
    std::size_t size() const { return _waiting.size(); }
    bool empty() const { return _waiting.empty(); }
    // Runs the callbacks of every request that ended before this call.
    void deliver();

private:
    struct Entry {
        RequestId id = 0;
        bool ok = false;
        HttpClient::OnComplete onComplete;
        HttpClient::OnError onError;
        HttpResponse response;
        HttpError error;
    };

    std::vector<Entry> _waiting;
    // The batches being delivered: more than one when a callback polls.
    std::vector<std::vector<Entry>*> _delivering;
};

}  // namespace platform
