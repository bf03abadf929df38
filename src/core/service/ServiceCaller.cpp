#include "core/service/ServiceCaller.h"

#include <map>
#include <utility>

#include "core/service/DataCipher.h"
#include "core/utils/LogUtil.h"
#include "core/utils/StringUtil.h"
#include "platform/codec/Digest.h"
#include "platform/codec/JsonText.h"

namespace dromly {

namespace {

std::shared_ptr<platform::HttpClient>& client() {
    static std::shared_ptr<platform::HttpClient> shared;
    return shared;
}

template <class T>
std::vector<T> joined(T first, const std::vector<T>& rest) {
    std::vector<T> all{std::move(first)};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

using ProtectedParams =
    std::map<std::string, std::vector<std::pair<std::string, ServiceCaller::ParamSource>>>;

ProtectedParams& protectedParams() {
    static ProtectedParams byEndpoint;
    return byEndpoint;
}

const std::vector<std::pair<std::string, ServiceCaller::ParamSource>>* protectedOf(
    const std::string& endpoint) {
    auto it = protectedParams().find(endpoint);
    return it == protectedParams().end() ? nullptr : &it->second;
}

platform::Value withoutProtected(const std::string& endpoint, platform::Value params) {
    if (const auto* keys = protectedOf(endpoint); keys && params.is_object()) {
        for (const auto& [key, source] : *keys)
            params.erase(key);
    }
    return params;
}

}  // namespace

void ServiceCaller::protectParam(const std::string& endpoint, const std::string& key, ParamSource source) {
    auto& keys = protectedParams()[endpoint];
    std::erase_if(keys, [&key](const auto& entry) { return entry.first == key; });
    keys.emplace_back(key, std::move(source));
}

void ServiceCaller::unprotectParam(const std::string& endpoint, const std::string& key) {
    auto found = protectedParams().find(endpoint);
    if (found == protectedParams().end())
        return;
    std::erase_if(found->second, [&key](const auto& entry) { return entry.first == key; });
    if (found->second.empty())
        protectedParams().erase(found);
}

void ServiceCaller::clearProtectedParams() {
    protectedParams().clear();
}

void ServiceCaller::setHttpClient(std::shared_ptr<platform::HttpClient> httpClient) {
    client() = std::move(httpClient);
}

platform::HttpClient* ServiceCaller::httpClient() {
    return client().get();
}

void ServiceCaller::call(const std::string& url, OnComplete onComplete, OnError onError,
                         const Variables& variables, const platform::HttpHeaders& headers,
                         const std::string& method) {
    send(
        url, std::move(onComplete),
        [onError = std::move(onError)](const platform::HttpError&) {
            if (onError)
                onError();
        },
        variables, headers, method);
}

void ServiceCaller::send(const std::string& url, OnComplete onComplete, Failure onFailure,
                         const Variables& variables, const platform::HttpHeaders& headers,
                         const std::string& method) {
    if (url.empty())
        return;
    platform::HttpRequest request;
    request.method = method;
    request.url = url;
    request.headers = headers;
    if (const auto* text = std::get_if<std::string>(&variables)) {
        request.setText(*text);
    } else if (const auto* bytes = std::get_if<platform::Bytes>(&variables)) {
        request.setBytes(*bytes);
    } else if (const auto* object = std::get_if<platform::Value>(&variables); object && !object->is_null()) {
        request.setForm(*object);
    }
    platform::HttpClient* http = httpClient();
    if (!http) {
        // Nothing can start the request: a failure to start, as the runtime
        // reports one, and certainly nothing reached the server.
        if (onFailure)
            onFailure(platform::HttpError::of(platform::HttpError::Kind::InvalidRequest, "no HTTP client"));
        return;
    }
    http->send(
        std::move(request),
        [onComplete = std::move(onComplete)](const platform::HttpResponse& response) {
            if (onComplete)
                onComplete(response.body);
        },
        [onFailure = std::move(onFailure)](const platform::HttpError& error) {
            if (onFailure)
                onFailure(error);
        });
}

ServiceCaller::ServiceCaller(UserDataGetter getUserData, FlushFunction flushData, DisabledTest isDisabled)
    : _getUserData(std::move(getUserData)),
      _flushData(std::move(flushData)),
      _isDisabled(std::move(isDisabled)) {}

ServiceCaller::~ServiceCaller() {
    _lifetime.end();
}

void ServiceCaller::callAPI(const std::string& endpoint, const platform::Value& params,
                            ReplyHandlers responseCallback, FailureHandlers errorCallback) {
    request(endpoint, params,
            std::make_shared<ServiceCall>(endpoint, params, USE_CIPHER, std::move(responseCallback),
                                          std::move(errorCallback)));
}

void ServiceCaller::request(const std::string& endpoint, const platform::Value& params,
                            std::shared_ptr<ServiceCall> call) {
    std::string json = params.is_null() ? "{}" : platform::JsonText::write(params);
    std::string formValue = USE_CIPHER ? DataCipher::cipher(json, CIPHER_KEY) : json;
    std::optional<std::string> messageId;
    if (USE_MESSAGE_ID)
        messageId = StringUtil::getRandomString(MESSAGE_ID_LENGTH);
    std::string signature;
    if (USE_SIGNATURE) {
        // Always over the plain text, so the server can check it before deciphering.
        signature = platform::Digest::hmacSha256Hex(
            KEY, _userId.value_or("null") + json + messageId.value_or("null"));
    }
    std::string url = API_PATH + "/";
    if (!ROUTER_FILE.empty())
        url += ROUTER_FILE + "/";
    url += endpoint;
    platform::HttpHeaders headers = {
        {"USERID", _userId.value_or("")}, {"SIGNATURE", signature}, {"MESSAGEID", messageId.value_or("")}};
    platform::Value form = platform::Value::object();
    form["data"] = formValue;
    send(
        url, [call](const std::string& response) { call->onResponse(response); },
        [call](const platform::HttpError& error) { call->onError(error.reachedServer); }, form, headers,
        "POST");
}

bool ServiceCaller::sendingDisabled() const {
    return !_isDisabled || _isDisabled();
}

void ServiceCaller::postAPI(const std::string& endpoint, const platform::Value& params, bool postponeCall,
                            ReplyHandlers callback, FailureHandlers errorCallback) {
    _callsQueue.push_back(
        std::make_shared<ServiceCall>(endpoint, withoutProtected(endpoint, params), USE_CIPHER));
    storeQueue();
    if (!postponeCall)
        executePostCalls(std::move(callback), std::move(errorCallback));
}

void ServiceCaller::executePostCalls(ReplyHandlers callback, FailureHandlers errorCallback) {
    if (_callsQueue.empty() || _hasPendingCalls || sendingDisabled()) {
        ServiceCall::callAll(callback, platform::Value());
        return;
    }
    FailureHandlers unreached = errorCallback;
    sendBatch(std::move(callback), std::move(errorCallback), std::move(unreached));
}

void ServiceCaller::executePostsFromDisk(FailureHandler callback) {
    if (_hasPendingCalls) {
        if (callback)
            callback();
        return;
    }
    if (_getUserData) {
        const platform::Value& record = _getUserData();
        if (auto stored = record.find("callsQueue"); stored != record.end() && stored->is_array()) {
            _callsQueue.clear();
            for (const platform::Value& entry : *stored) {
                if (auto call = ServiceCall::fromObject(entry)) {
                    _callsQueue.push_back(std::move(call));
                } else {
                    LogUtil::log("Skipped a stored call that is not a call record");
                }
            }
        }
    }
    if (_callsQueue.empty() || sendingDisabled()) {
        if (callback)
            callback();
        return;
    }
    ReplyHandler onReply;
    if (callback)
        onReply = [callback](const platform::Value&) { callback(); };
    sendBatch({onReply}, {callback}, {callback});
}

void ServiceCaller::sendBatch(ReplyHandlers callback, FailureHandlers errorCallback,
                              FailureHandlers unreached) {
    for (const auto& call : _callsQueue)
        _pendingCalls.insert(call.get());
    _hasPendingCalls = true;
    platform::LifetimeRef alive = _lifetime.ref();
    auto end = [this, alive] {
        if (alive.alive())
            onPostResponse();
    };
    auto kept = [this, alive] {
        if (alive.alive())
            onBatchUnreached();
    };
    auto batch = std::make_shared<ServiceCall>(
        BATCH_ENDPOINT, batchObject(), USE_CIPHER,
        joined<ReplyHandler>([end](const platform::Value&) { end(); }, callback),
        joined<FailureHandler>(end, errorCallback));
    batch->setUnreachedCallback(joined<FailureHandler>(kept, unreached));
    request(BATCH_ENDPOINT, batch->params(), batch);
}

void ServiceCaller::onPostResponse() {
    std::erase_if(_callsQueue, [this](const auto& call) { return _pendingCalls.contains(call.get()); });
    _pendingCalls.clear();
    storeQueue();
    _hasPendingCalls = false;
    if (!_callsQueue.empty())
        executePostCalls();
}

// The batch never reached the server, so the server has none of its calls:
// they stay first in the queue, in their order, for the next send. Sending
// again at once would only spin while the network is gone.
void ServiceCaller::onBatchUnreached() {
    _pendingCalls.clear();
    storeQueue();
    _hasPendingCalls = false;
}

platform::Value ServiceCaller::queueObject() const {
    platform::Value list = platform::Value::array();
    for (const auto& call : _callsQueue)
        list.push_back(call->toObject());
    return list;
}

platform::Value ServiceCaller::batchObject() const {
    platform::Value list = platform::Value::array();
    for (const auto& call : _callsQueue) {
        platform::Value entry = call->toObject();
        const auto* keys = protectedOf(call->endpoint());
        if (keys && (entry["params"].is_object() || entry["params"].is_null())) {
            for (const auto& [key, source] : *keys)
                entry["params"][key] = source ? source() : platform::Value();
        }
        list.push_back(std::move(entry));
    }
    return list;
}

void ServiceCaller::storeQueue() {
    if (!_getUserData)
        return;
    _getUserData()["callsQueue"] = queueObject();
    if (_flushData)
        _flushData();
}

void ServiceCaller::dispose() {
    _lifetime.end();
    _callsQueue.clear();
    _pendingCalls.clear();
    _hasPendingCalls = false;
    _getUserData = nullptr;
    _flushData = nullptr;
    _isDisabled = nullptr;
}

}  // namespace dromly
