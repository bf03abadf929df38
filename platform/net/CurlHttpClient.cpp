/*
 * Runs HTTP requests side by side on one libcurl multi handle. `send` sets a transfer up and adds
 * it to the handle, but data moves only while `poll` or `wait` is called, so the owner has to keep
 * calling one of them. `poll` drives the transfers, takes the ended ones out of `_transfers`, puts
 * their outcomes in `_finished` and delivers those last. A request that cannot start goes through
 * `_finished` as well.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {

// Owns what libcurl points into while the request runs: the body, the header list and the reply
// buffer. It lives behind a unique_ptr, so the address given to libcurl holds when ownership moves
// into `_transfers`.
struct CurlHttpClient::Transfer {
    RequestId id = 0;
    HttpRequest request;
    OnComplete onComplete;
    OnError onError;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string reply;
    bool tooLarge = false;

    // The header list is freed after the handle that refers to it. A handle that was added to the
    // multi handle must have been removed by now, which `detach` and the client's destructor do.
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

CURLM* multiOf(void* multi) {
    return static_cast<CURLM*>(multi);
}

HttpError errorOf(CURLcode code, CURL* easy, bool tooLarge) {
    using Kind = HttpError::Kind;
    // The size limit aborts from inside the write callback, which libcurl reports as a write
    // error; its text would hide the cause. The kind is then Transfer, by the default case.
    std::string message = tooLarge ? "reply larger than the limit" : curl_easy_strerror(code);
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::of(Kind::CouldNotResolve, message);
        case CURLE_COULDNT_CONNECT:
            return HttpError::of(Kind::CouldNotConnect, message);
        case CURLE_OPERATION_TIMEDOUT: {
            HttpError error = HttpError::of(Kind::Timeout, message);
            // The connect time stays 0 until a connection is made, which tells a timeout while
            // connecting from one after the server was reached.
            curl_off_t connected = 0;
            curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
            error.reachedServer = connected > 0;
            return error;
        }
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return HttpError::of(Kind::Tls, message);
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpError::of(Kind::InvalidRequest, message);
        default:
            return HttpError::of(Kind::Transfer, message);
    }
}

curl_slist* headerList(const HttpRequest& request) {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : request.headers) {
        // "Name;" is how libcurl sends a header with an empty value; "Name:" would drop it.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        list = curl_slist_append(list, line.c_str());
    }
    if (request.hasBody())
        list = curl_slist_append(list, ("Content-Type: " + request.contentType).c_str());
    // Without this libcurl waits for a "100 Continue" before larger bodies.
    list = curl_slist_append(list, "Expect:");
    return list;
}

void setMethodAndBody(CURL* easy, const HttpRequest& request) {
    if (request.method == "GET" && !request.hasBody()) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        return;
    }
    if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        return;
    }
    // Everything left is sent in the form of a POST, and another method, such as PUT or a GET with
    // a body, only replaces the verb. libcurl does not copy this body, so it must stay in place
    // until the transfer ends; the explicit size lets it contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    if (request.method != "POST")
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    // Easy handles leave the multi handle before they are cleaned up, and the multi handle goes
    // last. Transfers still running end without a callback.
    for (auto& [id, transfer] : _transfers)
        curl_multi_remove_handle(multiOf(_multi), transfer->easy);
    _transfers.clear();
    curl_multi_cleanup(multiOf(_multi));
}

// An empty URL returns 0 and calls nothing back. Any other request gets an id, and a failure to
// start is reported through `onError` under that id, not by the return value.
HttpClient::RequestId CurlHttpClient::send(HttpRequest request, OnComplete onComplete, OnError onError) {
    if (request.url.empty())
        return 0;
    RequestId id = _nextId++;
    if (std::string why = request.validationError(); !why.empty()) {
        _finished.fail(id, std::move(onError), HttpError::of(HttpError::Kind::InvalidRequest, why));
        return id;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->request = std::move(request);
    transfer->onComplete = std::move(onComplete);
    transfer->onError = std::move(onError);
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        _finished.fail(id, std::move(transfer->onError),
                       HttpError::of(HttpError::Kind::InvalidRequest, "cannot start a transfer"));
        return id;
    }
    CURL* easy = transfer->easy;
    const HttpRequest& r = transfer->request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Holds redirects to the same two schemes, so a reply cannot lead the transfer to a `file`
    // URL.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Zero or less takes the default, because libcurl reads 0 as no time limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     r.timeoutMs > 0 ? r.timeoutMs : HttpRequest::DEFAULT_TIMEOUT_MS);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_write_callback collect = [](char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::size_t bytes = size * count;
        // Tested before appending, so `reply` never outgrows the limit; one of exactly
        // MAX_REPLY_BYTES still passes.
        if (t->reply.size() + bytes > MAX_REPLY_BYTES) {
            t->tooLarge = true;
            return std::size_t{0};  // aborts the transfer
        }
        t->reply.append(data, bytes);
        return bytes;
    };
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // Lets `poll` get from a finished easy handle back to its transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    transfer->headers = headerList(r);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    setMethodAndBody(easy, r);
    if (curl_multi_add_handle(multiOf(_multi), easy) != CURLM_OK) {
        _finished.fail(id, std::move(transfer->onError),
                       HttpError::of(HttpError::Kind::InvalidRequest, "cannot start a transfer"));
        return id;
    }
    _transfers.emplace(id, std::move(transfer));
    return id;
}

// Takes a transfer out of the map and the multi handle and gives it to the caller, with its easy
// handle still usable. Null when no transfer with that id is running.
std::unique_ptr<CurlHttpClient::Transfer> CurlHttpClient::detach(RequestId id) {
    auto it = _transfers.find(id);
    if (it == _transfers.end())
        return nullptr;
    auto transfer = std::move(it->second);
    _transfers.erase(it);
    curl_multi_remove_handle(multiOf(_multi), transfer->easy);
    return transfer;
}

// The request may be running or already finished, so both places are tried. Discarding what
// `detach` returns destroys the running transfer.
void CurlHttpClient::cancel(RequestId id) {
    detach(id);
    _finished.drop(id);
}

std::size_t CurlHttpClient::pending() const {
    return _transfers.size() + _finished.size();
}

void CurlHttpClient::poll() {
    int running = 0;
    curl_multi_perform(multiOf(_multi), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(_multi), &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer* done = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
        // Read before `detach`, since removing the handle from the multi handle invalidates
        // `message`.
        CURLcode code = message->data.result;
        auto transfer = detach(done->id);
        if (code != CURLE_OK) {
            _finished.fail(transfer->id, std::move(transfer->onError),
                           errorOf(code, transfer->easy, transfer->tooLarge));
            continue;
        }
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        // Any 2xx is a success, so 204 goes to `onComplete`; a 404 goes to `onError` with the
        // reply body kept in the error.
        if (status >= 200 && status < 300) {
            _finished.succeed(transfer->id, std::move(transfer->onComplete),
                              HttpResponse{static_cast<int>(status), std::move(transfer->reply)});
        } else {
            _finished.fail(transfer->id, std::move(transfer->onError),
                           HttpError::ofStatus(static_cast<int>(status), std::move(transfer->reply)));
        }
    }
    // Delivered after the loop, so a callback that uses `send` or `cancel` does not change the
    // transfers while messages are being read.
    _finished.deliver();
}

void CurlHttpClient::wait(int maxMs) {
    // Outcomes already waiting are delivered without a pause. Otherwise this sleeps until a
    // transfer has activity or `maxMs` is over, and for the full time when nothing is running.
    if (_finished.empty())
        curl_multi_poll(multiOf(_multi), nullptr, 0, maxMs, nullptr);
    poll();
}

}  // namespace platform
