#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/service/ServiceCall.h"
#include "platform/codec/Bytes.h"
#include "platform/net/HttpClient.h"
#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"

namespace dromly {

// The one way to the game server: immediate calls whose JSON reply goes to
// handlers, and a queue of fire-and-forget calls kept in the active user's
// record and sent as one batch. Requests travel on the HTTP client set with
// `setHttpClient`, which the runtime polls; outcomes arrive from that poll.
class ServiceCaller {
public:
    static inline std::string API_PATH;
    // Deployment settings; no default key is built in, and neither is ever
    // written to the console.
    static inline std::string KEY;
    static inline std::string CIPHER_KEY;
    static inline std::string ROUTER_FILE;
    static inline std::string BATCH_ENDPOINT = "processCalls";
    static inline bool USE_SIGNATURE = false;
    static inline bool USE_MESSAGE_ID = false;
    static inline bool USE_CIPHER = false;
    static inline int MESSAGE_ID_LENGTH = 8;

    using UserDataGetter = std::function<platform::Value&()>;
    using FlushFunction = std::function<void()>;
    using DisabledTest = std::function<bool()>;
    // Texts go as JSON, bytes as octet stream, an object as a URL-encoded
    // form; nothing (or null) sends no body.
    using Variables = std::variant<std::monostate, std::string, platform::Bytes, platform::Value>;
    using OnComplete = std::function<void(const std::string& response)>;
    using OnError = std::function<void()>;

    // Fills in a credential a queued call carries. The queue is stored with
    // the call but without that param; it is taken from here each time a
    // batch is made, so a secret never rests in the stored queue.
    using ParamSource = std::function<platform::Value()>;
    static void protectParam(const std::string& endpoint, const std::string& key, ParamSource source);
    static void unprotectParam(const std::string& endpoint, const std::string& key);
    static void clearProtectedParams();

    // The client every request goes out on. The locator sets the shell's for
    // its own life; without one a request fails to start.
    static void setHttpClient(std::shared_ptr<platform::HttpClient> client);
    static platform::HttpClient* httpClient();

    // The generic request. An empty URL sends nothing and calls nothing. The
    // response body arrives as it came, which serves text and bytes alike.
    static void call(const std::string& url, OnComplete onComplete, OnError onError,
                     const Variables& variables = {}, const platform::HttpHeaders& headers = {},
                     const std::string& method = "POST");

    ServiceCaller(UserDataGetter getUserData, FlushFunction flushData, DisabledTest isDisabled);
    ~ServiceCaller();
    ServiceCaller(const ServiceCaller&) = delete;
    ServiceCaller& operator=(const ServiceCaller&) = delete;

    // `params` null sends "{}".
    void callAPI(const std::string& endpoint, const platform::Value& params,
                 ReplyHandlers responseCallback = {}, FailureHandlers errorCallback = {});
    void postAPI(const std::string& endpoint, const platform::Value& params, bool postponeCall = false,
                 ReplyHandlers callback = {}, FailureHandlers errorCallback = {});
    void executePostCalls(ReplyHandlers callback = {}, FailureHandlers errorCallback = {});
    void executePostsFromDisk(FailureHandler callback);

    void setUserId(const std::string& userId) { _userId = userId; }
    bool hasCallsInQueue() const { return !_callsQueue.empty(); }
    bool hasPendingCalls() const { return _hasPendingCalls; }
    // The queue as it is stored: protected params left out.
    platform::Value queueObject() const;
    // The queue as a batch carries it: protected params filled in.
    platform::Value batchObject() const;
    void dispose();

    using Failure = std::function<void(const platform::HttpError& error)>;
    // The generic request for a caller that needs to know how it failed
    // (whether it reached the server at all).
    static void send(const std::string& url, OnComplete onComplete, Failure onFailure,
                     const Variables& variables = {}) {
        send(url, std::move(onComplete), std::move(onFailure), variables, {}, "POST");
    }

private:
    static void send(const std::string& url, OnComplete onComplete, Failure onFailure,
                     const Variables& variables, const platform::HttpHeaders& headers,
                     const std::string& method);

    using Piece = std::vector<std::shared_ptr<ServiceCall>>;
    // One send of the queue: the calls go out as one batch, or, when the
    // server finds it too large, in ever smaller pieces, one at a time and in
    // queue order. The caller's handlers hear how the whole round ended.
    struct BatchRound {
        ReplyHandlers callback;
        FailureHandlers errorCallback;
        FailureHandlers unreached;
        std::deque<Piece> pieces;
        bool failed = false;
        platform::Value reply;
    };

    void request(const std::string& endpoint, const platform::Value& params,
                 std::shared_ptr<ServiceCall> call);
    bool sendingDisabled() const;
    void sendBatch(ReplyHandlers callback, FailureHandlers errorCallback, FailureHandlers unreached);
    void sendPiece();
    void onPieceTaken(bool failed, const platform::Value& reply);
    void onPieceRefused(int status);
    void keepRound(bool unreached);
    platform::Value batchOf(const Piece& piece) const;
    void storeQueue();

    UserDataGetter _getUserData;
    FlushFunction _flushData;
    DisabledTest _isDisabled;
    std::optional<std::string> _userId;
    std::vector<std::shared_ptr<ServiceCall>> _callsQueue;
    std::set<const ServiceCall*> _pendingCalls;
    bool _hasPendingCalls = false;
    BatchRound _round;
    platform::Lifetime _lifetime;

    // Every caller's requests go out through the shell's client.
    static inline std::shared_ptr<platform::HttpClient> _httpClient;
};

}  // namespace dromly
