/*
 * Queues the outcomes of ended requests and runs their callbacks in the order they were added.
 * `succeed` and `fail` append to `_waiting`; `deliver` takes that list as a local batch and
 * registers it in `_delivering`, where `drop` can still reach it. An entry added by a callback
 * lands in the emptied `_waiting`, for a later delivery.
 */
#include "platform/net/FinishedRequests.h"

#include <algorithm>

namespace platform {

void FinishedRequests::succeed(RequestId id, HttpClient::OnComplete onComplete, HttpResponse response) {
    Entry entry;
    entry.id = id;
    entry.ok = true;
    entry.onComplete = std::move(onComplete);
    entry.response = std::move(response);
    _waiting.push_back(std::move(entry));
}

void FinishedRequests::fail(RequestId id, HttpClient::OnError onError, HttpError error) {
    Entry entry;
    entry.id = id;
    entry.onError = std::move(onError);
    entry.error = std::move(error);
    _waiting.push_back(std::move(entry));
}

void FinishedRequests::drop(RequestId id) {
    std::erase_if(_waiting, [id](const Entry& e) { return e.id == id; });
    // Entries of a batch in delivery stay in place (it is being walked) but
    // lose their callbacks.
    for (std::vector<Entry>* batch : _delivering) {
        for (Entry& e : *batch) {
            if (e.id == id) {
                e.onComplete = nullptr;
                e.onError = nullptr;
            }
        }
    }
}

void FinishedRequests::deliver() {
    std::vector<Entry> batch = std::move(_waiting);
    _waiting.clear();
    _delivering.push_back(&batch);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        // Moved out first: the callback may drop this very request.
        if (batch[i].ok) {
            // A dropped entry holds an empty function, which tests false and is passed over.
            if (auto onComplete = std::move(batch[i].onComplete))
                onComplete(batch[i].response);
        } else if (auto onError = std::move(batch[i].onError)) {
            onError(batch[i].error);
        }
    }
    // Nested deliveries end in reverse order, so the last pointer is this batch; it must go before
    // the batch leaves scope.
    _delivering.pop_back();
}

}  // namespace platform
