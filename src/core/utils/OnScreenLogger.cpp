/*
 * Keeps the most recent log lines in one shared queue and stamps them from a clock that is set
 * separately and not owned, so it must outlive its use here.
 */
#include "core/utils/OnScreenLogger.h"

#include <cmath>

#include "platform/clock/Clock.h"

namespace dromly {

namespace {

struct State {
    const platform::Clock* clock = nullptr;
    std::deque<std::string> lines;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void OnScreenLogger::setClock(const platform::Clock* clock) {
    state().clock = clock;
}

const platform::Clock* OnScreenLogger::clock() {
    return state().clock;
}

std::vector<std::string> OnScreenLogger::lines() {
    return {state().lines.begin(), state().lines.end()};
}

void OnScreenLogger::clear() {
    state().lines.clear();
}

std::string OnScreenLogger::timeStamp() {
    // Without a clock the stamp is 0, so logging works before one is set.
    double ms = state().clock ? state().clock->milliseconds() : 0;
    return std::to_string(static_cast<long long>(std::floor(ms)));
}

void OnScreenLogger::keep(std::string line) {
    auto& lines = state().lines;
    lines.push_back(std::move(line));
    // A loop, because MAX_LINES can be lowered while more lines are held.
    while (lines.size() > MAX_LINES)
        lines.pop_front();
}

}  // namespace dromly
