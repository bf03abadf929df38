/*
 * Plays the server's part in memory: a request is refused, given a scripted answer or left open
 * when it is sent, and `poll` turns what was decided into a result. `send` asks the responder
 * first and then the queue; a request left open stays in `_waiting` until `answerNext` fills it.
 * `poll` moves decided requests to `_finished`, whose delivery runs the callbacks.
 */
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
    // A refused request takes nothing from the queue, so the scripted answers stay matched to the
    // requests that pass validation.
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
    // The request may have left `_waiting` already, with its callback still to run.
    _finished.drop(id);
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
    for (auto it = _waiting.begin(); it != _waiting.end();) {
        if (!it->answer && !it->refusal) {
            ++it;
            continue;
        }
        if (it->refusal) {
            _finished.fail(it->id, std::move(it->onError), *it->refusal);
        } else if (it->answer->failure) {
            _finished.fail(it->id, std::move(it->onError),
                           HttpError::of(*it->answer->failure, "scripted failure"));
        } else if (it->answer->status >= 200 && it->answer->status < 300) {
            _finished.succeed(it->id, std::move(it->onComplete),
                              HttpResponse{it->answer->status, it->answer->body});
        } else {
            _finished.fail(it->id, std::move(it->onError),
                           HttpError::ofStatus(it->answer->status, it->answer->body));
        }
        it = _waiting.erase(it);
    }
    // Delivery waits until the walk is over: a callback may call `send` or `cancel`, and changing
    // `_waiting` would invalidate `it`.
    _finished.deliver();
}

}  // namespace platform
