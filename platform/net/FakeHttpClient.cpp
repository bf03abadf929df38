#include "platform/net/FakeHttpClient.h"

#include <algorithm>

namespace platform {

HttpClient::RequestId FakeHttpClient::send(HttpRequest request, OnComplete onComplete, OnError onError) {
    if (request.url.empty())
        return 0;
    _requests.push_back(request);
    Waiting waiting;
    waiting.id = _nextId++;
    if (std::string why = request.validationError(); !why.empty()) {
        waiting.refusal = HttpError::of(HttpError::Kind::InvalidRequest, why);
    } else if (_responder) {
        waiting.answer = _responder(request);
    }
    if (!waiting.refusal && !waiting.answer && !_queued.empty()) {
        waiting.answer = std::move(_queued.front());
        _queued.pop_front();
    }
    waiting.request = std::move(request);
    waiting.onComplete = std::move(onComplete);
    waiting.onError = std::move(onError);
    _waiting.push_back(std::move(waiting));
    return _waiting.back().id;
}

void FakeHttpClient::cancel(RequestId id) {
    std::erase_if(_waiting, [id](const Waiting& w) { return w.id == id; });
}

bool FakeHttpClient::answerNext(Answer answer) {
    auto it = std::find_if(_waiting.begin(), _waiting.end(),
                           [](const Waiting& w) { return !w.answer && !w.refusal; });
    if (it == _waiting.end())
        return false;
    it->answer = std::move(answer);
    return true;
}

void FakeHttpClient::poll() {
    std::vector<Waiting> done;
    for (auto it = _waiting.begin(); it != _waiting.end();) {
        if (it->answer || it->refusal) {
            done.push_back(std::move(*it));
            it = _waiting.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& w : done) {
        if (w.refusal) {
            if (w.onError)
                w.onError(*w.refusal);
        } else if (w.answer->failure) {
            if (w.onError)
                w.onError(HttpError::of(*w.answer->failure, "scripted failure"));
        } else if (w.answer->status >= 200 && w.answer->status < 300) {
            if (w.onComplete)
                w.onComplete(HttpResponse{w.answer->status, w.answer->body});
        } else if (w.onError) {
            w.onError(HttpError::ofStatus(w.answer->status, w.answer->body));
        }
    }
}

}  // namespace platform
