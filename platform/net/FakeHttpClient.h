#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/net/FinishedRequests.h"
#include "platform/net/HttpClient.h"

namespace platform {

// A scripted stand-in for the network: records every request and answers
// from the script, on the next `poll` at the earliest, as the network would.
class FakeHttpClient : public HttpClient {
public:
    // A scripted answer: a status with a body (2xx completes, anything else
    // ends in the error callback) or a transport failure.
    struct Answer {
        int status = 200;
        std::string body;
        std::optional<HttpError::Kind> failure;

        static Answer ok(std::string body, int status = 200) {
            return {status, std::move(body), std::nullopt};
        }
        static Answer error(HttpError::Kind kind) { return {0, {}, kind}; }
    };
    // Decides the answer to a request as it is sent; nullopt leaves it waiting.
    using Responder = std::function<std::optional<Answer>(const HttpRequest&)>;

    RequestId send(HttpRequest request, OnComplete onComplete, OnError onError) override;
    void cancel(RequestId id) override;
    void poll() override;
    std::size_t pending() const override { return _waiting.size() + _finished.size(); }

    // Every request sent, in order, refused and cancelled ones included.
    const std::vector<HttpRequest>& requests() const { return _requests; }
    // Forgets the requests recorded so far; those still waiting keep their answers.
    void clearRequests() { _requests.clear(); }
    void setResponder(Responder responder) { _responder = std::move(responder); }
    // Answers the oldest request that has no answer yet; false when none waits.
    bool answerNext(Answer answer);
    // The answer given to requests that arrive while no responder decides.
    void queueAnswer(Answer answer) { _queued.push_back(std::move(answer)); }

private:
    struct Waiting {
        RequestId id = 0;
        HttpRequest request;
        OnComplete onComplete;
        OnError onError;
        std::optional<Answer> answer;
        std::optional<HttpError> refusal;
    };

    std::vector<HttpRequest> _requests;
    std::deque<Waiting> _waiting;
    FinishedRequests _finished;
    std::deque<Answer> _queued;
    Responder _responder;
    RequestId _nextId = 1;
};

}  // namespace platform
