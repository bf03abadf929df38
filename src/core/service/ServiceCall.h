#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace dromly {

// A reply handler gets the parsed reply; run "without argument" (a queued
// call that could not go out) it gets null. Empty entries are skipped.
using ReplyHandler = std::function<void(const platform::Value& reply)>;
using FailureHandler = std::function<void()>;
using ReplyHandlers = std::vector<ReplyHandler>;
using FailureHandlers = std::vector<FailureHandler>;
// Hears the HTTP status of a server that answered but did not take a request.
using RefusedHandler = std::function<void(int status)>;

// One call to the game server: what is sent (stored and batched as exactly
// {endpoint, params, isEncrypted, pendingAnswer}) and who hears the outcome.
class ServiceCall {
public:
    ServiceCall(std::string endpoint, platform::Value params, bool isEncrypted,
                ReplyHandlers responseCallback = {}, FailureHandlers errorCallback = {});
    // A call read back from the device; null when the stored entry is no object.
    static std::shared_ptr<ServiceCall> fromObject(const platform::Value& stored);

    const std::string& endpoint() const { return _endpoint; }
    const platform::Value& params() const { return _params; }
    bool isEncrypted() const { return _isEncrypted; }
    bool pendingAnswer() const { return _pendingAnswer; }

    platform::Value toObject() const;

    // Handlers that replace the failure handlers when the request certainly
    // never reached the server (no connection, a name that does not resolve).
    void setUnreachedCallback(FailureHandlers handlers) { _unreachedCallback = std::move(handlers); }
    // A handler that replaces the failure handlers when the server answered
    // with a status outside 2xx: it says the request was not taken.
    void setRefusedCallback(RefusedHandler handler) { _refusedCallback = std::move(handler); }

    // An empty, undecipherable, unparseable or false-like reply is a failure.
    void onResponse(const std::string& reply);
    // `status` is the HTTP status the server answered with, 0 for none.
    void onError(bool reachedServer = true, int status = 0);

    static void callAll(const ReplyHandlers& handlers, const platform::Value& reply);
    static void callAll(const FailureHandlers& handlers);

private:
    std::string _endpoint;
    platform::Value _params;
    bool _isEncrypted = false;
    bool _pendingAnswer = false;
    ReplyHandlers _responseCallback;
    FailureHandlers _errorCallback;
    FailureHandlers _unreachedCallback;
    RefusedHandler _refusedCallback;
};

}  // namespace dromly
