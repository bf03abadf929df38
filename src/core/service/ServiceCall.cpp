/*
 * Holds the data of one request and routes its outcome to the handlers that should hear it. A
 * reply passes through deciphering and JSON parsing in onResponse, and a step that fails turns
 * into onError, which picks between the unreached, refused and general failure handlers. toObject
 * and fromObject are the two halves of the stored form; handlers are not part of it, so a call
 * read back has none.
 */
#include "core/service/ServiceCall.h"

#include "core/service/DataCipher.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/ValueConvert.h"
#include "platform/codec/JsonText.h"

namespace dromly {

ServiceCall::ServiceCall(std::string endpoint, platform::Value params, bool isEncrypted,
                         ReplyHandlers responseCallback, FailureHandlers errorCallback)
    : _endpoint(std::move(endpoint)),
      _params(std::move(params)),
      _isEncrypted(isEncrypted),
      _responseCallback(std::move(responseCallback)),
      _errorCallback(std::move(errorCallback)) {}

std::shared_ptr<ServiceCall> ServiceCall::fromObject(const platform::Value& stored) {
    if (!stored.is_object())
        return nullptr;
    // A missing field reads as null, so an object that lacks some keys still becomes a call.
    auto field = [&stored](const char* key) {
        auto it = stored.find(key);
        return it == stored.end() ? platform::Value() : *it;
    };
    platform::Value endpoint = field("endpoint");
    auto call =
        std::make_shared<ServiceCall>(endpoint.is_null() ? std::string() : ValueConvert::textForm(endpoint),
                                      field("params"), ValueConvert::truthy(field("isEncrypted")));
    call->_pendingAnswer = ValueConvert::truthy(field("pendingAnswer"));
    return call;
}

platform::Value ServiceCall::toObject() const {
    platform::Value object = platform::Value::object();
    object["endpoint"] = _endpoint;
    object["params"] = _params;
    object["isEncrypted"] = _isEncrypted;
    object["pendingAnswer"] = _pendingAnswer;
    return object;
}

void ServiceCall::onResponse(const std::string& reply) {
    if (reply.empty())
        return onError();
    std::string text = reply;
    if (_isEncrypted) {
        auto plain = DataCipher::decipher(reply, ServiceCaller::CIPHER_KEY);
        if (!plain)
            return onError();
        text = std::move(*plain);
    }
    auto parsed = platform::JsonText::parse(text);
    if (!parsed || ValueConvert::isFalseLike(parsed.value()))
        return onError();
    callAll(_responseCallback, parsed.value());
}

void ServiceCall::onError(bool reachedServer, int status) {
    // The order matters: unreached handlers come first, then a refusal with a real status, then
    // the general ones. With a refused handler set, onError(true, 413) calls it with 413, while
    // the plain onError() of a bad reply has status 0 and goes to the general failure handlers.
    if (!reachedServer && !_unreachedCallback.empty())
        return callAll(_unreachedCallback);
    if (status != 0 && _refusedCallback)
        return _refusedCallback(status);
    callAll(_errorCallback);
}

void ServiceCall::callAll(const ReplyHandlers& handlers, const platform::Value& reply) {
    // A copy: a handler may end the owner of the list.
    ReplyHandlers copy = handlers;
    for (const auto& handler : copy) {
        if (handler)
            handler(reply);
    }
}

void ServiceCall::callAll(const FailureHandlers& handlers) {
    FailureHandlers copy = handlers;
    for (const auto& handler : copy) {
        if (handler)
            handler();
    }
}

}  // namespace dromly
