/*
 * Holds calls until they are due on a clock that only `update` moves forward, and runs them
 * earliest first. A sandbox takes a step from its script, hands its answer to `later` and gets it
 * back from the frame loop.
 */
#include "platform/native/SandboxService.h"

#include <algorithm>
#include <iostream>

namespace platform {

SandboxService::Step SandboxService::nextStep(const std::string& operation) {
    auto it = _scripts.find(operation);
    if (it == _scripts.end() || it->second.empty())
        return Step::answer(_defaultDelayMs);
    Step step = std::move(it->second.front());
    it->second.pop_front();
    return step;
}

void SandboxService::later(double delayMs, std::function<void()> call) {
    _due.push_back({now() + std::max(0.0, delayMs), _order++, std::move(call)});
}

void SandboxService::update(double nowMs) {
    _nowMs = std::max(_nowMs, nowMs);
    // Calls made by a delivered call are delivered too when they are due.
    for (;;) {
        auto next = std::min_element(_due.begin(), _due.end(), [](const Due& a, const Due& b) {
            return a.atMs != b.atMs ? a.atMs < b.atMs : a.order < b.order;
        });
        if (next == _due.end() || next->atMs > _nowMs)
            return;
        // Moved out and erased before it runs: the call may use `later` and grow `_due`, which
        // would invalidate `next`.
        auto call = std::move(next->call);
        // In `update(100)`, a call due at 30 that asks for 20 more is due at 50 and still runs in
        // this loop.
        _deliveringAtMs = next->atMs;
        _due.erase(next);
        call();
        _deliveringAtMs.reset();
    }
}

void SandboxService::answered(const std::string& operation, const std::string& outcome) const {
    log(_service + " " + operation + ": " + outcome);
}

void SandboxService::log(const std::string& line) {
    if (LOG_SINK) {
        LOG_SINK(line);
    } else {
        std::cerr << "[sandbox] " << line << std::endl;
    }
}

}  // namespace platform
