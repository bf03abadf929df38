/*
 * Pins down what a signal promises while its list of handlers changes. Each test subscribes
 * lambdas that record what they hear, dispatches, and compares the record, often with the listener
 * count and the state of the connection too. The harder cases act from inside a running dispatch:
 * a handler dispatches again, unsubscribes others, adds new ones, throws, or destroys the signal
 * itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/signal/Signal.h"

namespace platform {
namespace {

TEST(Signal, DeliversToEveryHandlerInSubscriptionOrder) {
    Signal<int, const std::string&> signal;
    std::vector<std::string> heard;
    signal.add([&](int n, const std::string& s) { heard.push_back("a" + std::to_string(n) + s); });
    signal.add([&](int n, const std::string& s) { heard.push_back("b" + std::to_string(n) + s); });
    signal.dispatch(7, "x");
    EXPECT_EQ(heard, (std::vector<std::string>{"a7x", "b7x"}));
    EXPECT_EQ(signal.numListeners(), 2u);
}

TEST(Signal, OneShotHandlerHearsOnlyTheFirstDispatch) {
    Signal<> signal;
    int once = 0, always = 0;
    auto connection = signal.addOnce([&] { ++once; });
    signal.add([&] { ++always; });
    EXPECT_TRUE(connection.connected());
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 2);
    EXPECT_FALSE(connection.connected());
    EXPECT_EQ(signal.numListeners(), 1u);
}

TEST(Signal, OneShotHandlerIsGoneBeforeItRunsSoAReentrantDispatchSkipsIt) {
    Signal<> signal;
    int calls = 0;
    signal.addOnce([&] {
        ++calls;
        // Were the handler removed only after it returned, this nested dispatch would call it
        // again, and so on without end.
        signal.dispatch();
    });
    signal.dispatch();
    EXPECT_EQ(calls, 1);
}

TEST(Signal, ChangesDuringADispatchFollowTheSnapshotRule) {
    Signal<> signal;
    std::vector<std::string> heard;
    SignalConnection second;
    signal.add([&] {
        heard.push_back("first");
        second.disconnect();                           // not yet called: must not be
        signal.add([&] { heard.push_back("late"); });  // subscribed now: next dispatch only
    });
    second = signal.add([&] { heard.push_back("second"); });
    signal.add([&] { heard.push_back("third"); });
    signal.dispatch();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    heard.clear();
    // The first handler runs again: its disconnect finds nothing left to do, and it adds a second
    // "late" handler. Only the one added during the first dispatch is heard now, so "late" appears
    // once.
    signal.dispatch();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third", "late"}));
}

TEST(Signal, RemoveAllInsideADispatchSilencesTheRest) {
    Signal<> signal;
    int later = 0;
    signal.add([&] { signal.removeAll(); });
    signal.add([&] { ++later; });
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(signal.numListeners(), 0u);
}

TEST(Signal, HandlerOfADisposedOwnerLapses) {
    Signal<int> signal;
    Lifetime owner;
    int heard = 0;
    auto connection = signal.add([&](int n) { heard += n; }, owner.ref());
    signal.dispatch(1);
    owner.end();
    signal.dispatch(10);
    // A handler that outlived its owner would have brought this to 11.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(signal.numListeners(), 0u);
    EXPECT_FALSE(connection.connected());
}

TEST(Signal, RemoveByConnectionDropsExactlyThatSubscription) {
    Signal<> signal;
    std::vector<int> heard;
    signal.add([&] { heard.push_back(1); });
    auto two = signal.add([&] { heard.push_back(2); });
    signal.add([&] { heard.push_back(3); });
    signal.remove(two);
    signal.dispatch();
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
}

TEST(Signal, ConnectionOutlivingItsSignalIsHarmless) {
    SignalConnection connection;
    {
        Signal<> signal;
        connection = signal.add([] {});
        EXPECT_TRUE(connection.connected());
    }
    EXPECT_FALSE(connection.connected());
    connection.disconnect();
}

TEST(Signal, AThrowingHandlerLeavesTheSignalUsable) {
    Signal<> signal;
    int after = 0;
    bool shouldThrow = true;
    auto thrower = signal.add([&] {
        if (shouldThrow)
            throw std::runtime_error("handler failed");
    });
    signal.add([&] { ++after; });
    EXPECT_THROW(signal.dispatch(), std::runtime_error);
    // The removal must take effect at once: no dispatch is left running.
    thrower.disconnect();
    // Should the handler still be subscribed, it would now return quietly and the listener count
    // below would be 2. The count of 1 for after also shows that the throw ended the first
    // dispatch before the second handler.
    shouldThrow = false;
    signal.dispatch();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(signal.numListeners(), 1u);
}

TEST(Signal, AHandlerMayDestroyTheSignalItIsHeardFrom) {
    auto signal = std::make_unique<Signal<>>();
    int later = 0;
    // The signal goes away while its own dispatch is still on the stack, so dispatch must not
    // touch the signal's members after this handler returns, and the handlers still waiting are
    // dropped.
    signal->add([&] { signal.reset(); });
    signal->add([&] { ++later; });
    signal->dispatch();
    EXPECT_EQ(signal, nullptr);
    EXPECT_EQ(later, 0);
}

TEST(Signal, EmptyHandlerIsNeverCalled) {
    Signal<> signal;
    auto connection = signal.add(nullptr);
    EXPECT_FALSE(connection.connected());
    signal.dispatch();
    EXPECT_EQ(signal.numListeners(), 0u);
}

}  // namespace
}  // namespace platform
