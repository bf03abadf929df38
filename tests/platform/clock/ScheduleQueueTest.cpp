#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock/ScheduleQueue.h"

namespace platform {
namespace {

// Runs every call due at or before the tick, as a clock would.
void runAll(ScheduleQueue& queue, std::int64_t tick) {
    while (auto due = queue.popDue(tick)) {
        if (due->owner.alive())
            due->call();
    }
}

// The queue keeps the room of calls that ran or were cancelled for the next
// ones: calls added into it still run in due order, those due together in the
// order they were added, each once, and none of the old ones again.
TEST(ScheduleQueue, CallsAddedIntoTheRoomOfEarlierOnesKeepTheirOrder) {
    ScheduleQueue queue;
    std::vector<std::string> ran;
    auto record = [&ran](std::string name) { return [&ran, name] { ran.push_back(name); }; };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ran.clear();
        const std::int64_t base = round * 100;
        const auto dropped = queue.add(base + 5, record("dropped"), {});
        queue.add(base + 7, record("late"), {});
        queue.add(base + 3, record("first"), {});
        queue.add(base + 7, record("late again"), {});
        queue.add(base + 3, record("first again"), {});
        queue.cancel(dropped);
        EXPECT_FALSE(queue.contains(dropped));
        EXPECT_EQ(queue.size(), 4u);
        EXPECT_EQ(queue.nextDue(), base + 3);
        runAll(queue, base + 6);
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "first again"}));
        runAll(queue, base + 7);
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "first again", "late", "late again"}));
        EXPECT_EQ(queue.size(), 0u);
        EXPECT_FALSE(queue.nextDue());
    }
}

// What a call holds goes when it runs or is cancelled, not when its room is
// used again.
TEST(ScheduleQueue, ACallThatRanOrWasCancelledLetsGoOfWhatItHolds) {
    ScheduleQueue queue;
    auto held = std::make_shared<int>(1);
    const auto cancelled = queue.add(1, [held] {}, {});
    queue.add(2, [held] {}, {});
    EXPECT_EQ(held.use_count(), 3);
    queue.cancel(cancelled);
    EXPECT_EQ(held.use_count(), 2);
    if (auto due = queue.popDue(2)) {
        due->call();
        EXPECT_EQ(held.use_count(), 2) << "the call taken out still holds it while it runs";
    }
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace platform
