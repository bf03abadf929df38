/*
 * Keeps the ids of sent requests until they are cancelled.
 */
#include "SilentNetwork.h"

#include <algorithm>

namespace dromly::bot {

platform::HttpClient::RequestId SilentNetwork::send(platform::HttpRequest, OnComplete, OnError) {
    _pending.push_back(_nextId);
    return _nextId++;
}

void SilentNetwork::cancel(RequestId id) {
    // An id no longer pending erases nothing.
    std::erase(_pending, id);
}

}  // namespace dromly::bot
