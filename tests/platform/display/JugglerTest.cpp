#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Juggler.h"

using namespace platform;

namespace {

// Counts its advances and can act on the juggler from inside one.
struct Probe : Animatable {
    std::function<void()> during;
    double advanced = 0;
    void advanceTime(double seconds) override {
        advanced += seconds;
        if (during)
            during();
    }
};

}  // namespace

TEST(Juggler, ChangesMadeWhileAdvancingAreSafeAndTakeEffectInOrder) {
    Juggler juggler;
    auto first = std::make_shared<Probe>();
    auto second = std::make_shared<Probe>();
    auto late = std::make_shared<Probe>();
    first->during = [&] {
        juggler.remove(second.get());
        juggler.add(late);
    };
    juggler.add(first);
    juggler.add(second);
    juggler.add(first);  // once only
    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(first->advanced, 0.5);
    EXPECT_DOUBLE_EQ(second->advanced, 0);  // removed before its turn
    EXPECT_DOUBLE_EQ(late->advanced, 0);    // added during: from the next advance
    first->during = nullptr;
    juggler.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(late->advanced, 0.25);
    EXPECT_DOUBLE_EQ(first->advanced, 0.75);
    EXPECT_EQ(juggler.size(), 2);
    EXPECT_DOUBLE_EQ(juggler.elapsedTime(), 0.75);
    juggler.purge();
    EXPECT_FALSE(juggler.contains(first.get()));
}
