/*
 * Drives a juggler either from a virtual clock or by direct advanceTime calls, and checks which of
 * its objects get time. Recorder objects log the seconds handed to them and can run a hook in the
 * middle of a frame, which is how changes to the list during a frame are provoked.
 */
#include "platform/clock/Juggler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/clock/VirtualClock.h"

namespace platform {
namespace {

struct Recorder : Animatable {
    std::vector<double> steps;
    std::function<void()> onAdvance;
    void advanceTime(double seconds) override {
        steps.push_back(seconds);
        if (onAdvance) onAdvance();
    }
};

TEST(Juggler, HandsEveryFrameToItsObjectsUntilRemoved) {
    VirtualClock clock;
    Juggler juggler(clock);
    auto a = std::make_shared<Recorder>();
    juggler.add(a);
    juggler.add(a);  // once only
    clock.advanceFrames(2);
    juggler.remove(a.get());
    clock.advanceFrames(1);
    EXPECT_EQ(a->steps, (std::vector<double>{1.0 / 60, 1.0 / 60}));
    // The juggler's own time runs on with no object left: three frames, though a saw two.
    EXPECT_DOUBLE_EQ(juggler.elapsedTime(), 3.0 / 60);
}

TEST(Juggler, ChangesDuringAFrameTakeEffectCleanly) {
    Juggler juggler;
    auto first = std::make_shared<Recorder>();
    auto second = std::make_shared<Recorder>();
    auto added = std::make_shared<Recorder>();
    // Runs while the first frame is being handed out: second is gone before its turn, and added
    // has to wait for the next frame, so it sees 0.25 but not 0.5.
    first->onAdvance = [&] {
        juggler.remove(second.get());
        juggler.add(added);
        juggler.remove(first.get());  // itself, while being advanced
    };
    juggler.add(first);
    juggler.add(second);
    juggler.advanceTime(0.5);
    juggler.advanceTime(0.25);
    EXPECT_EQ(first->steps, (std::vector<double>{0.5}));
    EXPECT_TRUE(second->steps.empty());
    EXPECT_EQ(added->steps, (std::vector<double>{0.25}));
    EXPECT_EQ(juggler.numObjects(), 1u);
    EXPECT_TRUE(juggler.contains(added.get()));
}

TEST(Juggler, NestedJugglersPassTimeDownAndAJugglerMayDieBeforeItsClock) {
    VirtualClock clock;
    auto inner = std::make_shared<Juggler>();
    auto leaf = std::make_shared<Recorder>();
    inner->add(leaf);
    {
        Juggler outer(clock);
        outer.add(inner);
        clock.advanceFrames(1);
    }
    // The outer juggler is gone, so this frame must reach nobody and leaf keeps its single step.
    clock.advanceFrames(1);
    EXPECT_EQ(leaf->steps.size(), 1u);
    inner->purge();
    EXPECT_EQ(inner->numObjects(), 0u);
}

}  // namespace
}  // namespace platform
