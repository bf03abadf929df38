#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock/Clock.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"

namespace dromly {

// An ordered list of deferred calls run one after another: all at once, one
// per period of a timer, one per occurrence of an event, or one whenever the
// owner asks for the next. The completion callback runs when a run empties the
// queue. The queue knows nothing of what its actions do.
class ActionsQueue {
public:
    using Function = std::function<platform::Value(const platform::Value& params)>;
    // A callable with an identity, so that `nextAction` and `lastCalledAction`
    // can be compared with a known one.
    using Callable = std::shared_ptr<const Function>;
    using Callback = std::function<void()>;

    struct Action {
        Callable func;
        platform::Value params;
    };

    static Callable callable(Function function) {
        return std::make_shared<const Function>(std::move(function));
    }

    // The clock drives the timed mode and must outlive the queue.
    explicit ActionsQueue(platform::Clock& clock, Callback onExecutionComplete = nullptr);
    ActionsQueue(const ActionsQueue&) = delete;
    ActionsQueue& operator=(const ActionsQueue&) = delete;
    ~ActionsQueue();

    void pushAction(Callable func, platform::Value params = nullptr);
    void pushAction(Function func, platform::Value params = nullptr) {
        pushAction(callable(std::move(func)), std::move(params));
    }
    void pushAction(std::function<void()> func);
    void unshiftAction(Callable func, platform::Value params = nullptr);
    void unshiftAction(Function func, platform::Value params = nullptr) {
        unshiftAction(callable(std::move(func)), std::move(params));
    }
    std::shared_ptr<Action> popAction();
    std::shared_ptr<Action> shiftAction();
    void reverseActions();
    // Empties the queue; no callback runs.
    void clearActions() { _actions.clear(); }

    // Runs the action at that index; none when there is no such action.
    platform::Value executeAction(std::size_t index);
    platform::Value executeFirst() { return executeAction(0); }
    // The same as `executeFirst`; usable as a close callback.
    platform::Value executeNext() { return executeFirst(); }
    platform::Value executeLast();

    // Runs every action, also those queued meanwhile, until the queue is empty.
    void instantExecution(Callback onExecutionComplete = nullptr);
    // Runs the first action every `delaySeconds`, as many times as there are
    // actions now; a firing that finds the queue empty does nothing.
    void delayedExecution(double delaySeconds, Callback onExecutionComplete = nullptr);
    // Runs the first action now and the next one on each event of that type
    // from the source, until a run empties the queue.
    void eventExecution(platform::EventDispatcher& source, const std::string& eventType,
                        Callback onExecutionComplete = nullptr);

    int actionsNo() const { return static_cast<int>(_actions.size()); }
    const Callable& lastCalledAction() const { return _lastCalledAction; }
    const Callable& nextAction() const { return _nextAction; }

    void destroy();

private:
    void onEvent(platform::Event& event);
    void unsubscribe();

    platform::Clock& _clock;
    std::deque<std::shared_ptr<Action>> _actions;
    Callback _onExecutionComplete;
    Callable _nextAction;
    Callable _lastCalledAction;
    platform::EventDispatcher* _dispatcher = nullptr;
    std::weak_ptr<platform::EventDispatcher> _dispatcherRef;
    bool _dispatcherShared = false;
    std::string _eventType;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
