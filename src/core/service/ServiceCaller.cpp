/*
 * Sends requests to the game server, either at once through callAPI or through a queue that
 * postAPI fills, saves in the user record and sends as a batch. Both ways meet in request, which
 * ciphers and signs the data, and in send, which uses the shared HTTP client. A queue send is a
 * round: sendPiece posts the front piece, and onPieceTaken, onPieceRefused or keepRound continues
 * or ends the round. _hasPendingCalls stays set throughout, so that a second round cannot
 * overwrite _round, and a round takes calls off the queue only once their piece is taken.
 */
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

using ProtectedParams =
    std::map<std::string, std::vector<std::pair<std::string, ServiceCaller::ParamSource>>>;

// One table shared by every ServiceCaller, built on first use.
ProtectedParams& protectedParams() {
    static ProtectedParams byEndpoint;
    return byEndpoint;
}

// The pointer leads into the shared table, so it is only good until that endpoint's entry is
// erased; use it at once and do not keep it.
const std::vector<std::pair<std::string, ServiceCaller::ParamSource>>* protectedOf(
    const std::string& endpoint) {
    auto it = protectedParams().find(endpoint);
    return it == protectedParams().end() ? nullptr : &it->second;
}

// Works on its own copy of the params, so the caller's object keeps its keys. Params that are not
// an object pass through unchanged.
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
    // Dropping an earlier entry first makes a repeated registration replace the source instead of
    // adding the key twice.
    std::erase_if(keys, [&key](const auto& entry) { return entry.first == key; });
    keys.emplace_back(key, std::move(source));
}

void ServiceCaller::unprotectParam(const std::string& endpoint, const std::string& key) {
    auto found = protectedParams().find(endpoint);
    if (found == protectedParams().end())
        return;
    std::erase_if(found->second, [&key](const auto& entry) { return entry.first == key; });
    // An endpoint stays in the table only while it has at least one key, so protectedOf gives null
    // once the last one is gone.
    if (found->second.empty())
        protectedParams().erase(found);
}

void ServiceCaller::clearProtectedParams() {
    protectedParams().clear();
}

void ServiceCaller::setHttpClient(std::shared_ptr<platform::HttpClient> httpClient) {
    _httpClient = std::move(httpClient);
}

platform::HttpClient* ServiceCaller::httpClient() {
    return _httpClient.get();
}

void ServiceCaller::call(const std::string& url, OnComplete onComplete, OnError onError,
                         const Variables& variables, const platform::HttpHeaders& headers,
                         const std::string& method) {
    // Adapts the plain error handler to the detailed one; the HttpError is dropped here, so a
    // caller that needs the reason uses send.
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

// Ending the lifetime makes the alive checks in the batch handlers fail, so a late outcome does
// not touch a destroyed caller. Calls made by callAPI do not refer to the caller, so their
// handlers can still run afterwards.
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
    // The JSON is written once and serves both the form value and the signature, so the two cover
    // the same text.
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
    const std::string url = StringUtil::joinPath(
        ROUTER_FILE.empty() ? API_PATH : StringUtil::joinPath(API_PATH, ROUTER_FILE), endpoint);
    platform::HttpHeaders headers = {
        {"USERID", _userId.value_or("")}, {"SIGNATURE", signature}, {"MESSAGEID", messageId.value_or("")}};
    platform::Value form = platform::Value::object();
    form["data"] = formValue;
    // Both handlers share ownership of the call, which keeps it alive until the outcome arrives
    // even though callAPI holds no reference to it.
    send(
        url, [call](const std::string& response) { call->onResponse(response); },
        [call](const platform::HttpError& error) {
            // Only an HTTP status error passes its status on; other kinds pass 0, so that a
            // refused handler hears only from a server that answered.
            bool answered = error.kind == platform::HttpError::Kind::HttpStatus;
            call->onError(error.reachedServer, answered ? error.status : 0);
        },
        form, headers, "POST");
}

// A missing test counts as disabled. After dispose has cleared it, queue sends therefore stop
// here.
bool ServiceCaller::sendingDisabled() const {
    return !_isDisabled || _isDisabled();
}

void ServiceCaller::postAPI(const std::string& endpoint, const platform::Value& params, bool postponeCall,
                            ReplyHandlers callback, FailureHandlers errorCallback) {
    // The queued call gets no handlers; those given belong to the round that executePostCalls
    // starts, and with postponeCall set they are not used at all.
    _callsQueue.push_back(
        std::make_shared<ServiceCall>(endpoint, withoutProtected(endpoint, params), USE_CIPHER));
    // Stored before the send, so the call is already in the record if the round never finishes.
    storeQueue();
    if (!postponeCall)
        executePostCalls(std::move(callback), std::move(errorCallback));
}

void ServiceCaller::executePostCalls(ReplyHandlers callback, FailureHandlers errorCallback) {
    // While a round is under way the new calls just wait in the queue, and onPieceTaken sends them
    // when that round ends. The success handlers run now, with null.
    if (_callsQueue.empty() || _hasPendingCalls || sendingDisabled()) {
        ServiceCall::callAll(callback, platform::Value());
        return;
    }
    // This copy has to be made before errorCallback is moved from in the next statement. Here both
    // kinds of failure go to the same handlers.
    FailureHandlers unreached = errorCallback;
    sendBatch(std::move(callback), std::move(errorCallback), std::move(unreached));
}

void ServiceCaller::executePostsFromDisk(FailureHandler callback) {
    // The queue must not be reloaded during a round. Calls read back are new objects, which
    // onPieceTaken could not match with those in flight, so they would stay queued and be sent
    // again.
    if (_hasPendingCalls) {
        if (callback)
            callback();
        return;
    }
    if (_getUserData) {
        const platform::Value& record = _getUserData();
        if (auto stored = record.find("callsQueue"); stored != record.end() && stored->is_array()) {
            // The stored list replaces the queue in memory, but only when the record has one;
            // otherwise the queue stays as it is.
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
    // Left empty without a callback; callAll skips empty entries, so the lists below can be built
    // either way.
    ReplyHandler onReply;
    if (callback)
        onReply = [callback](const platform::Value&) { callback(); };
    sendBatch({onReply}, {callback}, {callback});
}

// Both callers have checked that the queue is not empty and that no round is running. The first
// piece is a snapshot of the whole queue, so calls posted later are not part of this round.
void ServiceCaller::sendBatch(ReplyHandlers callback, FailureHandlers errorCallback,
                              FailureHandlers unreached) {
    _round = BatchRound{};
    _round.callback = std::move(callback);
    _round.errorCallback = std::move(errorCallback);
    _round.unreached = std::move(unreached);
    _round.pieces.emplace_back(_callsQueue.begin(), _callsQueue.end());
    // Set before sending, because without an HTTP client the failure comes back inside sendPiece.
    // The handler that ends the round clears the flag, and setting it afterwards would block later
    // sends.
    _hasPendingCalls = true;
    sendPiece();
}

void ServiceCaller::sendPiece() {
    const Piece& piece = _round.pieces.front();
    _pendingCalls.clear();
    // Addresses identify the calls; the piece and the queue share ownership of them, so the
    // addresses stay valid while the piece is in flight.
    for (const auto& call : piece)
        _pendingCalls.insert(call.get());
    platform::LifetimeRef alive = _lifetime.ref();
    // With the unreached and refused handlers set below, the failure handler here is left with an
    // unreadable reply, or an error without a status after the server was reached. Both count as
    // taken.
    auto batch = std::make_shared<ServiceCall>(BATCH_ENDPOINT, batchOf(piece), USE_CIPHER,
                                               ReplyHandlers{[this, alive](const platform::Value& reply) {
                                                   if (alive.alive())
                                                       onPieceTaken(false, reply);
                                               }},
                                               FailureHandlers{[this, alive] {
                                                   if (alive.alive())
                                                       onPieceTaken(true, platform::Value());
                                               }});
    batch->setUnreachedCallback({[this, alive] {
        if (alive.alive())
            keepRound(true);
    }});
    batch->setRefusedCallback([this, alive](int status) {
        if (alive.alive())
            onPieceRefused(status);
    });
    request(BATCH_ENDPOINT, batch->params(), batch);
}

// The server had the piece: an answer for each of its calls, or a reply that
// cannot be read, which may still follow calls it applied. Either way its
// calls are done; sending them again could apply them twice.
void ServiceCaller::onPieceTaken(bool failed, const platform::Value& reply) {
    // Matched by identity, so calls added to the queue while the piece was under way stay in it.
    std::erase_if(_callsQueue, [this](const auto& call) { return _pendingCalls.contains(call.get()); });
    _pendingCalls.clear();
    // Saved before the next piece goes out, so that calls already done are not read back from the
    // record and sent again.
    storeQueue();
    _round.pieces.pop_front();
    // One unreadable reply fails the whole round, but the remaining pieces still go. If the second
    // of three fails, the third is sent and then the error handlers run. On success the handlers
    // get the reply of the last piece.
    _round.failed = _round.failed || failed;
    _round.reply = reply;
    if (!_round.pieces.empty())
        return sendPiece();
    // The round is moved out and the state reset before anything else runs, because
    // executePostCalls or a handler may start a new round in _round. The handlers come last, and
    // no member is used after them.
    BatchRound round = std::move(_round);
    _round = {};
    _hasPendingCalls = false;
    if (!_callsQueue.empty())
        executePostCalls();
    if (round.failed) {
        ServiceCall::callAll(round.errorCallback);
    } else {
        ServiceCall::callAll(round.callback, round.reply);
    }
}

// The server answered without taking the piece, so it has none of its calls.
// A piece too large for it goes again as two halves; nothing else a later
// try could change now, so the calls wait for the next send.
void ServiceCaller::onPieceRefused(int status) {
    constexpr int TOO_LARGE = 413;
    Piece& piece = _round.pieces.front();
    if (status != TOO_LARGE || piece.size() < 2)
        return keepRound(false);
    // Five calls split into two and three, as 5 / 2 is 2. If the first half is refused as too
    // large as well, it splits into one and one, and a single call that is still too large ends
    // the round through keepRound.
    auto middle = piece.begin() + static_cast<std::ptrdiff_t>(piece.size() / 2);
    Piece first(piece.begin(), middle);
    Piece second(middle, piece.end());
    // The halves are copied before this, since popping destroys the piece they come from. The
    // second half is pushed first so that the first half ends up in front and queue order holds.
    _round.pieces.pop_front();
    _round.pieces.push_front(std::move(second));
    _round.pieces.push_front(std::move(first));
    sendPiece();
}

// The rest of the round stays first in the queue, in its order, for the next
// send; the pieces after one that did not go are not sent either, so the
// server always receives the calls in queue order. Sending again at once
// would only spin while the network or the server refuses.
void ServiceCaller::keepRound(bool unreached) {
    BatchRound round = std::move(_round);
    _round = {};
    _pendingCalls.clear();
    storeQueue();
    // Cleared before the handlers run, so that a handler can start a new send itself.
    _hasPendingCalls = false;
    ServiceCall::callAll(unreached ? round.unreached : round.errorCallback);
}

platform::Value ServiceCaller::queueObject() const {
    platform::Value list = platform::Value::array();
    for (const auto& call : _callsQueue)
        list.push_back(call->toObject());
    return list;
}

platform::Value ServiceCaller::batchObject() const {
    return batchOf(Piece(_callsQueue.begin(), _callsQueue.end()));
}

platform::Value ServiceCaller::batchOf(const Piece& piece) const {
    platform::Value list = platform::Value::array();
    for (const auto& call : piece) {
        platform::Value entry = call->toObject();
        const auto* keys = protectedOf(call->endpoint());
        // Null params are let in too, so that a call posted without params can still carry its
        // protected ones. Params of another kind, such as a list, have no place for a key and go
        // out as they are.
        if (keys && (entry["params"].is_object() || entry["params"].is_null())) {
            for (const auto& [key, source] : *keys)
                entry["params"][key] = source ? source() : platform::Value();
        }
        list.push_back(std::move(entry));
    }
    return list;
}

// Writes the whole queue anew on each change. Without a user data getter the queue lives in memory
// only.
void ServiceCaller::storeQueue() {
    if (!_getUserData)
        return;
    _getUserData()["callsQueue"] = queueObject();
    if (_flushData)
        _flushData();
}

// The handlers of a running round are dropped without being called. The queue in the user record
// is not rewritten, so calls stored there can still be loaded by executePostsFromDisk.
void ServiceCaller::dispose() {
    _lifetime.end();
    _callsQueue.clear();
    _pendingCalls.clear();
    _hasPendingCalls = false;
    _round = {};
    _getUserData = nullptr;
    _flushData = nullptr;
    _isDisabled = nullptr;
}

}  // namespace dromly
