#pragma once

#include <cstddef>
#include <vector>

#include "platform/net/HttpClient.h"

namespace dromly::bot {

// The runner's network: every request is taken and none is ever answered or
// refused, as on a phone whose connection hangs. The game's start-up call
// therefore waits for good, and nothing but the runner's own feeding reaches
// the models.
class SilentNetwork : public platform::HttpClient {
public:
    RequestId send(platform::HttpRequest request, OnComplete onComplete, OnError onError) override;
    void cancel(RequestId id) override;
    void poll() override {}
    std::size_t pending() const override { return _pending.size(); }

private:
    std::vector<RequestId> _pending;
    RequestId _nextId = 1;
};

}  // namespace dromly::bot
