/*
 * Sends HTTP requests through the browser's fetch and holds their outcomes until the game polls.
 * `send` keeps each running request in `_transfers` and gives the fetch a FetchHandle as its user
 * data. When the browser answers, that handle leads back to `finish`, which moves the request's
 * callback and outcome into `_finished`, and `poll` delivers them from there. The handle is freed
 * by the answer, by `cancel`, or by `send` when the fetch cannot start.
 */
#include "platform/web/FetchHttpClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <string>

namespace platform {

// The browser's side of one request; it outlives the client when the client
// goes first (then `client` is null and the answer is dropped).
struct FetchHandle {
    FetchHttpClient* client = nullptr;
    HttpClient::RequestId id = 0;
    // Taken when the fetch starts; `handOver` compares it with `timeoutMs` to tell a timeout from
    // a failed connection.
    double startedMs = 0;
    long timeoutMs = 0;
    bool closing = false;
};

// Owns the body and header texts the fetch attributes point into. It lives on the heap, so those
// addresses hold when its pointer moves into `_transfers`.
struct FetchHttpClient::Transfer {
    HttpRequest request;
    OnComplete onComplete;
    OnError onError;
    // The header lines as the fetch wants them: name, value, ..., null.
    std::vector<std::string> headerTexts;
    std::vector<const char*> headers;
    emscripten_fetch_t* fetch = nullptr;
    FetchHandle* handle = nullptr;
};

namespace {

std::string bodyOf(const emscripten_fetch_t* fetch) {
    if (!fetch->data || fetch->numBytes == 0)
        return {};
    return std::string(fetch->data, static_cast<std::size_t>(fetch->numBytes));
}

void handOver(emscripten_fetch_t* fetch, const FetchHandle& handle, bool succeeded) {
    const int status = fetch->status;
    auto fail = [&](HttpError error) { handle.client->finish(handle.id, false, {}, std::move(error)); };
    // A reply of exactly MAX_REPLY_BYTES still passes. The size is checked before `bodyOf`, so an
    // oversized reply is never copied.
    if (succeeded && fetch->numBytes > FetchHttpClient::MAX_REPLY_BYTES) {
        fail(HttpError::of(HttpError::Kind::Transfer, "reply larger than the limit"));
    } else if (succeeded) {
        handle.client->finish(handle.id, true, HttpResponse{status, bodyOf(fetch)}, {});
    } else if (status != 0) {
        fail(HttpError::ofStatus(status, bodyOf(fetch)));
    } else if (emscripten_get_now() - handle.startedMs >= static_cast<double>(handle.timeoutMs)) {
        fail(HttpError::of(HttpError::Kind::Timeout,
                           "no reply within " + std::to_string(handle.timeoutMs) + " ms"));
    } else {
        // The browser says no more than that the request failed: nothing
        // listens, the network is down, or the server's headers refused the
        // page's origin.
        fail(HttpError::of(HttpError::Kind::CouldNotConnect, "the browser could not make the request"));
    }
}

void answered(emscripten_fetch_t* fetch, bool succeeded) {
    auto* handle = static_cast<FetchHandle*>(fetch->userData);
    // A cancelled request's close calls back from inside `cancel`.
    if (handle->closing)
        return;
    // The reply must be read before the close below, which frees the fetch and its data.
    if (handle->client)
        handOver(fetch, *handle, succeeded);
    emscripten_fetch_close(fetch);
    delete handle;
}

void fetchSucceeded(emscripten_fetch_t* fetch) {
    answered(fetch, true);
}

void fetchFailed(emscripten_fetch_t* fetch) {
    answered(fetch, false);
}

}  // namespace

FetchHttpClient::FetchHttpClient() = default;

FetchHttpClient::~FetchHttpClient() {
    // The browser still answers the requests on the wire; nobody hears them.
    for (auto& [id, transfer] : _transfers) {
        // The handle stays alive for the browser's later callback, which frees it; only its way
        // back to this client is cut.
        if (transfer->handle)
            transfer->handle->client = nullptr;
    }
}

HttpClient::RequestId FetchHttpClient::send(HttpRequest request, OnComplete onComplete, OnError onError) {
    // With no URL there is no request: the id is 0 and neither callback is queued. Real ids count
    // up from 1.
    if (request.url.empty())
        return 0;
    RequestId id = _nextId++;
    // A bad request still gets an id, and its error waits in `_finished`, so the caller hears of
    // it through `poll` and not from inside `send`.
    if (std::string why = request.validationError(); !why.empty()) {
        _finished.fail(id, std::move(onError), HttpError::of(HttpError::Kind::InvalidRequest, why));
        return id;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->onComplete = std::move(onComplete);
    transfer->onError = std::move(onError);
    const HttpRequest& r = transfer->request;
    for (const auto& [name, value] : r.headers) {
        transfer->headerTexts.push_back(name);
        transfer->headerTexts.push_back(value);
    }
    if (r.hasBody()) {
        transfer->headerTexts.push_back("Content-Type");
        transfer->headerTexts.push_back(r.contentType);
    }
    // Pointers are collected only once all texts are in: a growing vector moves its strings, which
    // would leave earlier pointers dangling.
    for (const std::string& text : transfer->headerTexts)
        transfer->headers.push_back(text.c_str());
    transfer->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The init above zeroed the array, so stopping one byte short keeps the text terminated.
    std::strncpy(attr.requestMethod, r.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = transfer->headers.data();
    // Methods other than GET and HEAD pass their body even when it is empty, with size 0.
    const bool body = r.hasBody() || (r.method != "GET" && r.method != "HEAD");
    if (body) {
        attr.requestData = r.body.data();
        attr.requestDataSize = r.body.size();
    }
    // Zero or a negative timeout selects the default.
    const long timeoutMs = r.timeoutMs > 0 ? r.timeoutMs : HttpRequest::DEFAULT_TIMEOUT_MS;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutMs);
    auto* handle = new FetchHandle{this, id, emscripten_get_now(), timeoutMs, false};
    attr.userData = handle;
    attr.onsuccess = fetchSucceeded;
    attr.onerror = fetchFailed;
    transfer->handle = handle;
    transfer->fetch = emscripten_fetch(&attr, r.url.c_str());
    if (!transfer->fetch) {
        delete handle;
        _finished.fail(id, std::move(transfer->onError),
                       HttpError::of(HttpError::Kind::InvalidRequest, "cannot start a transfer"));
        return id;
    }
    _transfers.emplace(id, std::move(transfer));
    return id;
}

void FetchHttpClient::finish(RequestId id, bool ok, HttpResponse response, HttpError error) {
    auto it = _transfers.find(id);
    if (it == _transfers.end())
        return;
    // Taken out of the map before queueing, so a second `finish` for the same id finds nothing and
    // returns.
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    _transfers.erase(it);
    if (ok)
        _finished.succeed(id, std::move(transfer->onComplete), std::move(response));
    else
        _finished.fail(id, std::move(transfer->onError), std::move(error));
}

void FetchHttpClient::cancel(RequestId id) {
    if (auto it = _transfers.find(id); it != _transfers.end()) {
        FetchHandle* handle = it->second->handle;
        // Must be set before the close, or `answered` would report the cancelled request and free
        // the handle a second time.
        handle->closing = true;
        emscripten_fetch_close(it->second->fetch);
        delete handle;
        _transfers.erase(it);
    }
    // Covers a request that has already finished but whose outcome no `poll` has delivered yet.
    _finished.drop(id);
}

std::size_t FetchHttpClient::pending() const {
    // Counts requests still on the wire and outcomes waiting for `poll`.
    return _transfers.size() + _finished.size();
}

void FetchHttpClient::poll() {
    _finished.deliver();
}

void FetchHttpClient::wait(int) {
    poll();
}

}  // namespace platform
