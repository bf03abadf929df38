#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/service/ServiceCaller.h"
#include "platform/codec/JsonText.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/value/Value.h"
#include "tests/support/LoopbackHttpServer.h"

// The caller's settings back to what a mobile start gives, after each test.
inline void resetServiceSettings() {
    using dromly::ServiceCaller;
    ServiceCaller::API_PATH.clear();
    ServiceCaller::KEY.clear();
    ServiceCaller::CIPHER_KEY.clear();
    ServiceCaller::ROUTER_FILE.clear();
    ServiceCaller::BATCH_ENDPOINT = "processCalls";
    ServiceCaller::USE_SIGNATURE = false;
    ServiceCaller::USE_MESSAGE_ID = false;
    ServiceCaller::USE_CIPHER = false;
    ServiceCaller::setHttpClient(nullptr);
    ServiceCaller::clearProtectedParams();
}

// The value of one field of a URL-encoded form.
inline std::string formField(const std::string& body, const std::string& name) {
    std::size_t at = 0;
    while (at <= body.size()) {
        std::size_t end = body.find('&', at);
        if (end == std::string::npos)
            end = body.size();
        std::string pair = body.substr(at, end - at);
        std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) == name) {
            std::string encoded = equals == std::string::npos ? "" : pair.substr(equals + 1);
            std::string decoded;
            for (std::size_t i = 0; i < encoded.size(); ++i) {
                if (encoded[i] == '+') {
                    decoded += ' ';
                } else if (encoded[i] == '%' && i + 2 < encoded.size()) {
                    decoded += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    decoded += encoded[i];
                }
            }
            return decoded;
        }
        at = end + 1;
    }
    return "<absent>";
}

// A caller on a real HTTP client against a server on 127.0.0.1, with the
// active user record and the switches of its surroundings in the open.
class LoopbackCallerFixture {
public:
    LoopbackCallerFixture()
        : client(std::make_shared<platform::CurlHttpClient>()),
          caller([this]() -> platform::Value& { return record; }, [this] { ++flushes; },
                 [this] { return disabled; }) {
        dromly::ServiceCaller::setHttpClient(client);
        dromly::ServiceCaller::API_PATH = server.url("/api");
    }
    ~LoopbackCallerFixture() { resetServiceSettings(); }

    // Runs the client until `done` holds; waits on the sockets, never sleeps.
    void runUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i)
            client->wait(100);
    }
    void runUntilRequests(std::size_t count) {
        runUntil([&] { return server.received().size() >= count && client->pending() == 0; });
    }
    void settle() {
        runUntil([&] { return client->pending() == 0; });
    }

    LoopbackHttpServer server;
    std::shared_ptr<platform::CurlHttpClient> client;
    platform::Value record = platform::Value::object();
    int flushes = 0;
    bool disabled = false;
    dromly::ServiceCaller caller;
};

// The analytics records of one type that the requests posted to `relay`
// carried, in the order they were sent.
template <class Requests>
std::vector<platform::Value> relayRecords(const Requests& requests, const std::string& relay,
                                          const std::string& type) {
    std::vector<platform::Value> records;
    for (const auto& request : requests) {
        if (request.url != relay)
            continue;
        auto data = platform::JsonText::parse(formField(request.body, "data"));
        if (data && data.value().is_array())
            for (const platform::Value& record : data.value())
                if (record["type"] == type)
                    records.push_back(record);
    }
    return records;
}
