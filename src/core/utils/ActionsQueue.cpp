/*
 * Keeps deferred calls in a deque and runs them through executeAction, where the loop, the clock
 * firings, the event listener and direct calls all end up. That method takes the action out, runs
 * it, and when the queue is then empty drops the event subscription and calls the completion
 * callback. The run modes share one stored callback, which a run replaces only when it is given a
 * new one.
 */
#include "core/utils/ActionsQueue.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace dromly {

ActionsQueue::ActionsQueue(platform::Clock& clock, Callback onExecutionComplete)
    : _clock(clock), _onExecutionComplete(std::move(onExecutionComplete)) {}

ActionsQueue::~ActionsQueue() {
    // Pending timer firings and the event subscription must not reach a queue
    // that is gone.
    _lifetime.end();
    unsubscribe();
}

void ActionsQueue::pushAction(Callable func, platform::Value params) {
    _actions.push_back(std::make_shared<Action>(Action{std::move(func), std::move(params)}));
}

// The explicit Function selects the overload that takes parameters; the wrapper ignores them and
// returns an empty value.
void ActionsQueue::pushAction(std::function<void()> func) {
    pushAction(Function([func = std::move(func)](const platform::Value&) {
        func();
        return platform::Value();
    }));
}

void ActionsQueue::unshiftAction(Callable func, platform::Value params) {
    _actions.push_front(std::make_shared<Action>(Action{std::move(func), std::move(params)}));
}

// Hands the action over without running it. Taking the last one this way does not trigger
// completion.
std::shared_ptr<ActionsQueue::Action> ActionsQueue::popAction() {
    if (_actions.empty())
        return nullptr;
    auto action = _actions.back();
    _actions.pop_back();
    return action;
}

std::shared_ptr<ActionsQueue::Action> ActionsQueue::shiftAction() {
    if (_actions.empty())
        return nullptr;
    auto action = _actions.front();
    _actions.pop_front();
    return action;
}

void ActionsQueue::reverseActions() {
    std::reverse(_actions.begin(), _actions.end());
}

platform::Value ActionsQueue::executeAction(std::size_t index) {
    if (_actions.empty())
        return nullptr;
    // With A, B and C queued, index 1 runs B, leaves A and C, and makes A the next action. An
    // index past the end removes nothing but still refreshes _nextAction.
    std::shared_ptr<Action> action;
    if (index < _actions.size()) {
        action = _actions[index];
        _actions.erase(_actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    _nextAction = _actions.empty() ? nullptr : _actions.front()->func;
    if (!action)
        return nullptr;

    // The action has left the queue before it runs: if it throws, the failure
    // goes to whoever started the run and neither note nor completion happen.
    platform::Value result = action->func ? (*action->func)(action->params) : platform::Value();
    // Set after the call, so while an action runs this still names the one before it.
    _lastCalledAction = action->func;
    // Tested after the action ran, so an action that queues another one postpones completion.
    if (_actions.empty()) {
        unsubscribe();
        if (_onExecutionComplete) {
            // The copy keeps the running function alive if the callback replaces the stored one or
            // calls destroy().
            Callback complete = _onExecutionComplete;
            complete();
        }
    }
    return result;
}

platform::Value ActionsQueue::executeLast() {
    if (_actions.empty())
        return nullptr;
    return executeAction(_actions.size() - 1);
}

void ActionsQueue::instantExecution(Callback onExecutionComplete) {
    if (onExecutionComplete)
        _onExecutionComplete = std::move(onExecutionComplete);
    // A queue that is empty from the start never enters the loop, so completion does not run.
    while (!_actions.empty())
        executeFirst();
}

void ActionsQueue::delayedExecution(double delaySeconds, Callback onExecutionComplete) {
    if (onExecutionComplete)
        _onExecutionComplete = std::move(onExecutionComplete);
    // Firings land on exact multiples of the period from now, like a timer's.
    const std::int64_t start = _clock.ticks();
    const std::int64_t period = platform::Clock::ticksFromMilliseconds(delaySeconds * 1000);
    // Three actions with a delay of 0.5 give firings 500, 1000 and 1500 ms from now. Actions
    // queued later get no firing of their own.
    const std::size_t firings = _actions.size();
    for (std::size_t k = 1; k <= firings; ++k) {
        _clock.callAtTick(
            start + period * static_cast<std::int64_t>(k), [this] { executeFirst(); }, _lifetime.ref());
    }
}

void ActionsQueue::eventExecution(platform::EventDispatcher& source, const std::string& eventType,
                                  Callback onExecutionComplete) {
    if (onExecutionComplete)
        _onExecutionComplete = std::move(onExecutionComplete);
    // Must come before the fields are overwritten, since removing the old listener needs the old
    // source and event type.
    unsubscribe();
    _dispatcher = &source;
    _dispatcherRef = source.weak_from_this();
    // Tells a source that was never shared from one that is shared and gone. A source that is not
    // shared must outlive the subscription, because unsubscribe uses its plain pointer.
    _dispatcherShared = !_dispatcherRef.expired();
    _eventType = eventType;
    source.addEventListener(eventType, this, &ActionsQueue::onEvent);
    // Runs after subscribing, so that a single queued action already ends the subscription.
    executeFirst();
}

void ActionsQueue::onEvent(platform::Event&) {
    executeFirst();
}

void ActionsQueue::unsubscribe() {
    if (!_dispatcher)
        return;
    // A shared source that is already gone holds no listener any more.
    if (!_dispatcherShared || !_dispatcherRef.expired()) {
        _dispatcher->removeEventListener(_eventType, this, &ActionsQueue::onEvent);
    }
    _dispatcher = nullptr;
    _dispatcherRef.reset();
    _dispatcherShared = false;
}

// Drops everything without calling completion. Clock firings already scheduled are not cancelled
// here; only the destructor ends the lifetime they are tied to.
void ActionsQueue::destroy() {
    unsubscribe();
    _actions.clear();
    _onExecutionComplete = nullptr;
    _nextAction = nullptr;
    _lastCalledAction = nullptr;
    _eventType.clear();
}

}  // namespace dromly
