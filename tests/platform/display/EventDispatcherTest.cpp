/*
 * Checks how events reach their listeners: in which order, on which objects, and what happens when
 * the listeners change or fail on the way. Most tests let the listeners write into a shared log
 * and compare it with the expected sequence after a dispatch. A listener is known either by its
 * object and method or by its EventListener object, and removal needs the same identity as
 * registration. Sprites stand in where bubbling needs a chain of parents, and the last test ties
 * listeners to the life of their owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/EventDispatcher.h"
#include "platform/display/Sprite.h"

using namespace platform;

namespace {

// Records which handler ran, for checking order and identity of removal.
struct Recorder {
    // Shared by several recorders, so that one list shows the order between them.
    std::vector<std::string>* log;
    std::string name;
    void onEvent(Event& e) { log->push_back(name + ":" + e.type()); }
    void other(Event& e) { log->push_back(name + ".other:" + e.type()); }
};

}  // namespace

TEST(EventDispatcher, DeliversInRegistrationOrderAndRemovesExactlyThePair) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};
    EventDispatcher d;
    // b is registered before a, so the order in the log can come from the registration and not
    // from the names or the declarations.
    d.addEventListener("ping", &b, &Recorder::onEvent);
    d.addEventListener("ping", &a, &Recorder::onEvent);
    d.addEventListener("ping", &a, &Recorder::other);
    d.addEventListener("pong", &a, &Recorder::onEvent);
    // The log below has b once and still in first place.
    d.addEventListener("ping", &b, &Recorder::onEvent);  // a duplicate pair is ignored
    d.dispatchEventWith("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"b:ping", "a:ping", "a.other:ping"}));

    log.clear();
    // Takes out one method of a for one type: its other method on "ping" and the same method on
    // "pong" stay.
    d.removeEventListener("ping", &a, &Recorder::onEvent);
    d.dispatchEventWith("ping");
    d.dispatchEventWith("pong");
    EXPECT_EQ(log, (std::vector<std::string>{"b:ping", "a.other:ping", "a:pong"}));
    EXPECT_TRUE(d.hasEventListener("pong"));
    d.removeEventListener("pong", &a, &Recorder::onEvent);
    EXPECT_FALSE(d.hasEventListener("pong"));
}

TEST(EventDispatcher, FreeCallablesAreRemovedByTheirListenerObject) {
    int first = 0, second = 0;
    EventDispatcher d;
    // Two lambdas cannot be compared, so the EventListener object is the identity. It must be kept
    // in a variable for a later removal.
    EventListener one([&](Event&) { ++first; });
    EventListener two([&](Event&) { ++second; });
    d.addEventListener("x", one);
    d.addEventListener("x", two);
    d.removeEventListener("x", one);
    d.dispatchEventWith("x");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(EventDispatcher, ListenerRemovedDuringDispatchIsNotCalledAndAddedOneWaits) {
    EventDispatcher d;
    std::vector<std::string> log;
    EventListener late([&](Event&) { log.push_back("late"); });
    EventListener second([&](Event&) { log.push_back("second"); });
    // Declared last because it refers to the other two, and registered first so that "second" is
    // still due when it removes it.
    EventListener first([&](Event&) {
        log.push_back("first");
        d.removeEventListener("x", second);
        d.addEventListener("x", late);
    });
    d.addEventListener("x", first);
    d.addEventListener("x", second);
    d.dispatchEventWith("x");
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    d.dispatchEventWith("x");
    // Running "first" again removes nothing more, and adding "late" a second time gives no second
    // call.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(EventDispatcher, ThrowingListenerGoesToTheErrorHandlerAndOthersStillRun) {
    std::vector<std::string> errors;
    // The handler is shared by all dispatchers and writes to a local list, so it has to be reset
    // below before that list goes away.
    EventDispatcher::setUncaughtErrorHandler([&](const std::string& what) { errors.push_back(what); });
    EventDispatcher d;
    bool after = false;
    d.addEventListener("x", EventListener([](Event&) { throw std::runtime_error("boom"); }));
    d.addEventListener("x", EventListener([&](Event&) { after = true; }));
    d.dispatchEventWith("x");
    EventDispatcher::setUncaughtErrorHandler(nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"boom"}));
    EXPECT_TRUE(after);
}

TEST(EventDispatcher, BubblesToAncestorsOnlyWhenAsked) {
    auto root = std::make_shared<Sprite>();
    auto middle = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Sprite>();
    root->addChild(middle);
    middle->addChild(leaf);
    std::vector<std::string> log;
    auto record = [&](const std::string& who) {
        // The name is captured by copy, as the parameter is gone when the listener runs; the log
        // outlives the dispatches and is captured by reference.
        return EventListener([&log, who](Event& e) {
            log.push_back(who + (e.target() == e.currentTarget() ? "(target)" : ""));
        });
    };
    leaf->addEventListener("hit", record("leaf"));
    middle->addEventListener("hit", record("middle"));
    root->addEventListener("hit", record("root"));

    // The second argument asks for bubbling; the event then climbs from the leaf through its
    // parents.
    leaf->dispatchEventWith("hit", true);
    // The target stays the leaf all the way, while the current target is the object whose
    // listeners are running, so just the leaf is marked.
    EXPECT_EQ(log, (std::vector<std::string>{"leaf(target)", "middle", "root"}));

    log.clear();
    leaf->dispatchEventWith("hit", false);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf(target)"}));
}

TEST(EventDispatcher, StopPropagationEndsBubblingAfterTheCurrentObject) {
    struct Case {
        bool immediate;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{false, {"middle1", "middle2"}}, Case{true, {"middle1"}}}) {
        auto root = std::make_shared<Sprite>();
        auto middle = std::make_shared<Sprite>();
        auto leaf = std::make_shared<Sprite>();
        root->addChild(middle);
        middle->addChild(leaf);
        std::vector<std::string> log;
        middle->addEventListener("hit", EventListener([&](Event& e) {
                                     log.push_back("middle1");
                                     // Both kinds keep the event from the root. The immediate one
                                     // also skips the listeners still due on the same object, here
                                     // "middle2".
                                     c.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
                                 }));
        middle->addEventListener("hit", EventListener([&](Event&) { log.push_back("middle2"); }));
        root->addEventListener("hit", EventListener([&](Event&) { log.push_back("root"); }));
        leaf->dispatchEventWith("hit", true);
        EXPECT_EQ(log, c.expected) << "immediate " << c.immediate;
    }
}

TEST(EventDispatcher, EventDataReachesListeners) {
    EventDispatcher d;
    Value seen;
    d.addEventListener("x", EventListener([&](Event& e) { seen = e.data(); }));
    d.dispatchEventWith("x", false, Value{{"screenName", "mapScreen"}});
    EXPECT_EQ(seen["screenName"], "mapScreen");
}

namespace {

// A display object that listens on something that outlives it.
class Watcher : public Sprite {
public:
    int heard = 0;
    void onPing(Event&) { ++heard; }
};

}  // namespace

TEST(EventDispatcher, AListenerOfADisposedOrDestroyedOwnerLapses) {
    EventDispatcher bus;
    auto disposed = std::make_shared<Watcher>();
    auto destroyed = std::make_shared<Watcher>();
    // The dispatcher is given a plain pointer, which does not keep the watcher alive.
    bus.addEventListener("ping", disposed.get(), &Watcher::onPing);
    bus.addEventListener("ping", destroyed.get(), &Watcher::onPing);
    bus.dispatchEventWith("ping");
    EXPECT_EQ(disposed->heard, 1);
    disposed->dispose();
    destroyed.reset();  // would be a dangling owner without the lapse
    bus.dispatchEventWith("ping");
    EXPECT_EQ(disposed->heard, 1);
    // Lapsed listeners no longer count, without anyone having removed them.
    EXPECT_FALSE(bus.hasEventListener("ping"));

    int free = 0;
    Lifetime owner;
    // A free callable has no object whose end could be noticed, so a reference to a Lifetime is
    // passed along. Ending that Lifetime silences the listener, and the count stays at 1.
    bus.addEventListener("ping", EventListener([&](Event&) { ++free; }, owner.ref()));
    bus.dispatchEventWith("ping");
    owner.end();
    bus.dispatchEventWith("ping");
    EXPECT_EQ(free, 1);
}
