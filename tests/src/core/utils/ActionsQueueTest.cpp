/*
 * Exercises a queue of callables that can be run by hand, all at once, one per clock period or one
 * per event. Recorded actions append their name, parameters and virtual time to a shared log, so
 * one comparison checks order, arguments and timing together. The queue's constructor takes a
 * completion callback, counted in completions; a run can be given its own callback instead. Time
 * passes only when a test advances the clock.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/utils/ActionsQueue.h"
#include "platform/clock/VirtualClock.h"
#include "platform/display/EventDispatcher.h"

namespace dromly {
namespace {

using platform::Value;

class ActionsQueueTest : public testing::Test {
protected:
    // Builds an action that logs itself and returns its name, so the result of an execute call
    // tells which action ran. Null parameters are left out of the entry, and std::to_string prints
    // the time with six decimals: "a" with [1] at time 0 gives "a[1]@0.000000". The callable holds
    // the fixture's pointer, not the queue's.
    ActionsQueue::Callable record(const std::string& name) {
        return ActionsQueue::callable([this, name](const Value& params) {
            log.push_back(name + (params.is_null() ? "" : params.dump()) + "@" +
                          std::to_string(clock.milliseconds()));
            return Value(name);
        });
    }

    // Declared before the queue, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the clock outlives the queue.
    platform::VirtualClock clock;
    std::vector<std::string> log;
    int completions = 0;
    ActionsQueue queue{clock, [this] { ++completions; }};
};

TEST_F(ActionsQueueTest, EmptyQueueRunsNothingAndCompletesNothing) {
    EXPECT_TRUE(queue.executeFirst().is_null());
    queue.pushAction(record("a"));
    // Emptying the queue by clearing is not a completion; only running the last action counts as
    // one.
    queue.clearActions();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(queue.actionsNo(), 0);
}

TEST_F(ActionsQueueTest, ExecuteRunsInOrderAndNotesNextAndLast) {
    auto a = record("a"), b = record("b"), c = record("c");
    queue.pushAction(a, Value::array({1}));
    queue.pushAction(b);
    queue.pushAction(c);
    EXPECT_EQ(queue.executeNext(), "a");
    EXPECT_EQ(queue.nextAction(), b);
    EXPECT_EQ(queue.lastCalledAction(), a);
    EXPECT_EQ(log, std::vector<std::string>{"a[1]@0.000000"});

    ActionsQueue other(clock);
    other.pushAction(a);
    other.pushAction(b);
    other.pushAction(c);
    other.executeLast();
    // After the last action has run, the next one is again the front of what remains, a, and not a
    // neighbour of c.
    EXPECT_EQ(other.nextAction(), a);
    EXPECT_EQ(other.lastCalledAction(), c);
}

TEST_F(ActionsQueueTest, IndexPastTheEndTakesNothing) {
    queue.pushAction(record("a"));
    // Index 3 in a queue of one returns null, leaves the action queued and does not touch the last
    // called action.
    EXPECT_TRUE(queue.executeAction(3).is_null());
    EXPECT_EQ(queue.actionsNo(), 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(queue.lastCalledAction(), nullptr);
}

TEST_F(ActionsQueueTest, QueueEditing) {
    auto a = record("a"), b = record("b"), c = record("c");
    queue.pushAction(b);
    queue.unshiftAction(a);
    queue.pushAction(c);
    EXPECT_EQ(queue.shiftAction()->func, a);
    EXPECT_EQ(queue.popAction()->func, c);
    // The queue goes from a, b, c to b after the shift and the pop, then to b, a, and the reversal
    // makes it a, b.
    queue.pushAction(a);
    queue.reverseActions();
    EXPECT_EQ(queue.executeFirst(), "a");
    EXPECT_EQ(queue.executeFirst(), "b");
    EXPECT_EQ(queue.popAction(), nullptr);
    // Only the second executeFirst emptied the queue by running something; the pop on the empty
    // queue adds no completion.
    EXPECT_EQ(completions, 1);
}

TEST_F(ActionsQueueTest, InstantExecutionRunsActionsQueuedDuringTheRun) {
    int lateCompletions = 0;
    queue.pushAction([this] {
        log.push_back("first");
        queue.pushAction([this] { log.push_back("queued meanwhile"); });
    });
    // The callback given here takes the place of the constructor's, which is why completions stays
    // 0. It is called once, after the action queued during the run.
    queue.instantExecution([&] { ++lateCompletions; });
    EXPECT_EQ(log, (std::vector<std::string>{"first", "queued meanwhile"}));
    EXPECT_EQ(lateCompletions, 1);
    EXPECT_EQ(completions, 0);
}

TEST_F(ActionsQueueTest, DelayedExecutionRunsOnePerPeriod) {
    queue.pushAction(record("a"));
    queue.pushAction(record("b"));
    queue.pushAction(record("c"));
    std::vector<double> completedAt;
    queue.delayedExecution(0.5, [&] { completedAt.push_back(clock.milliseconds()); });
    queue.pushAction(record("late"));  // not counted by the timer
    // The first firing comes after a full period, not at the start, so 1 ms before 500 nothing has
    // run.
    clock.advance(499);
    EXPECT_TRUE(log.empty());
    clock.advance(2000);
    EXPECT_EQ(log, (std::vector<std::string>{"a@500.000000", "b@1000.000000", "c@1500.000000"}));
    EXPECT_EQ(queue.actionsNo(), 1);
    // The three firings are used up while "late" is still queued, so the queue never became empty
    // and the run does not complete.
    EXPECT_TRUE(completedAt.empty());
}

TEST_F(ActionsQueueTest, DelayedExecutionCompletesRightAfterTheLast) {
    queue.pushAction(record("a"));
    queue.pushAction(record("b"));
    std::vector<double> completedAt;
    queue.delayedExecution(0.25, [&] { completedAt.push_back(clock.milliseconds()); });
    clock.advance(1000);
    // Two periods of 250 ms: completion comes in the same firing as b, without waiting for a
    // third.
    EXPECT_EQ(completedAt, std::vector<double>{500});
}

TEST_F(ActionsQueueTest, ClearingMakesTheRemainingFiringsDoNothing) {
    queue.pushAction(record("a"));
    queue.pushAction(record("b"));
    queue.delayedExecution(1);
    clock.advance(1000);
    queue.clearActions();
    queue.pushAction(record("c"));
    clock.advance(500);
    // c enters and leaves between the firings at 1000 and 2000 ms, so the second firing finds an
    // empty queue.
    queue.clearActions();
    clock.advance(5000);
    EXPECT_EQ(log, std::vector<std::string>{"a@1000.000000"});
}

TEST_F(ActionsQueueTest, FiringsLapseWhenTheQueueIsGone) {
    auto owned = std::make_unique<ActionsQueue>(clock);
    owned->pushAction(record("a"));
    owned->delayedExecution(1);
    // Destroyed before the first firing at 1000 ms; advancing the clock past it must not reach the
    // dead queue.
    owned.reset();
    clock.advance(2000);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionsQueueTest, EventExecutionRunsOnePerEventThenUnsubscribes) {
    auto source = std::make_shared<platform::EventDispatcher>();
    queue.pushAction(record("a"));
    queue.pushAction(record("b"));
    queue.eventExecution(*source, "next");
    // The first action runs within eventExecution itself; events are needed only from the second
    // action on.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(source->hasEventListener("next"));
    source->dispatchEventWith("other");
    EXPECT_EQ(log.size(), 1u);
    source->dispatchEventWith("next");
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(source->hasEventListener("next"));
}

TEST_F(ActionsQueueTest, EventExecutionOfOneActionCompletesAtOnce) {
    platform::EventDispatcher source;
    queue.pushAction(record("a"));
    queue.eventExecution(source, "next");
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(source.hasEventListener("next"));
    // Queued after the run ended: with the listener gone, the event leaves it waiting and the log
    // stays at one entry.
    queue.pushAction(record("b"));
    source.dispatchEventWith("next");
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ActionsQueueTest, AFailingActionHasLeftTheQueueAndCompletesNothing) {
    // The explicit return type is needed because a lambda that only throws would otherwise be
    // deduced as returning void.
    queue.pushAction(
        ActionsQueue::Function([](const Value&) -> Value { throw std::runtime_error("broken"); }));
    EXPECT_THROW(queue.executeFirst(), std::runtime_error);
    // The action is removed before it is called, so a throw cannot leave it queued to fail again,
    // yet it is not noted as last called.
    EXPECT_EQ(queue.actionsNo(), 0);
    EXPECT_EQ(queue.lastCalledAction(), nullptr);
    EXPECT_EQ(completions, 0);
}

TEST_F(ActionsQueueTest, DestroyDropsEverything) {
    platform::EventDispatcher source;
    queue.pushAction(record("a"));
    queue.pushAction(record("b"));
    queue.pushAction(record("c"));
    queue.eventExecution(source, "next");
    // a has already run, so there is a last called action to reset, along with two queued actions
    // and the listener to drop.
    queue.destroy();
    EXPECT_EQ(queue.actionsNo(), 0);
    EXPECT_EQ(queue.nextAction(), nullptr);
    EXPECT_EQ(queue.lastCalledAction(), nullptr);
    EXPECT_FALSE(source.hasEventListener("next"));
}

}  // namespace
}  // namespace dromly
