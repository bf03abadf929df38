#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace servertest {

// The network between the device and the server losing the replies to one
// endpoint: the request reaches the server, which commits it, and the device
// hears a broken connection.
class LosingReplies : public platform::HttpClient {
public:
    LosingReplies(std::shared_ptr<platform::HttpClient> network, std::string endpoint)
        : _network(std::move(network)), _endpoint("/" + std::move(endpoint)) {}

    RequestId send(platform::HttpRequest request, OnComplete onComplete, OnError onError) override {
        const std::string& url = request.url;
        if (url.size() < _endpoint.size() ||
            url.compare(url.size() - _endpoint.size(), _endpoint.size(), _endpoint))
            return _network->send(std::move(request), std::move(onComplete), std::move(onError));
        ++lost;
        return _network->send(
            std::move(request),
            [onError](const platform::HttpResponse&) {
                onError(platform::HttpError::of(platform::HttpError::Kind::Transfer, "connection reset"));
            },
            onError);
    }
    void cancel(RequestId id) override { _network->cancel(id); }
    void poll() override { _network->poll(); }
    std::size_t pending() const override { return _network->pending(); }

    int lost = 0;

private:
    std::shared_ptr<platform::HttpClient> _network;
    std::string _endpoint;
};

}  // namespace servertest
