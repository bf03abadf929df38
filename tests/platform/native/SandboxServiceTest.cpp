/*
 * Pins down the clock and the step queue that the sandbox services build on. later sets a callback
 * for a time after now, advance moves the clock by a span and update moves it to an absolute time,
 * running what falls due on the way. Steps queued with script are handed out by nextStep,
 * separately for each name.
 */
#include <gtest/gtest.h>

#include "platform/native/SandboxService.h"

using namespace platform;

namespace {

class Probe : public SandboxService {};

}  // namespace

TEST(SandboxServiceTest, CallsArriveInTimeOrderAndNeverInsideTheAskingCall) {
    Probe sandbox;
    std::vector<std::string> order;
    sandbox.later(200, [&] { order.push_back("b"); });
    sandbox.later(100, [&] { order.push_back("a"); });
    sandbox.later(200, [&] {
        order.push_back("c");
        sandbox.later(0, [&] { order.push_back("d"); });  // due at once, same update
        sandbox.later(50, [&] { order.push_back("e"); });
    });
    sandbox.later(0, [&] { order.push_back("0"); });
    EXPECT_TRUE(order.empty());
    sandbox.advance(99);
    EXPECT_EQ(order, (std::vector<std::string>{"0"}));
    // Reaches exactly 200. Here b and c are due together and run in the order they were asked for,
    // and d joins the same pass.
    sandbox.advance(101);
    EXPECT_EQ(order, (std::vector<std::string>{"0", "a", "b", "c", "d"}));
    EXPECT_EQ(sandbox.now(), 200);
    sandbox.update(249);  // "e" counts from when "c" was due, not from this update
    EXPECT_EQ(order.back(), "d");
    sandbox.update(250);
    EXPECT_EQ(order.back(), "e");
    sandbox.later(10, [&] { sandbox.later(10, [&] { order.push_back("f"); }); });
    // The clock goes from 250 to 1250: the outer call is due at 260 and the inner one at 270.
    sandbox.advance(1000);  // one coarse update delivers the chain at its own times
    EXPECT_EQ(order.back(), "f");
    sandbox.update(10);  // time never runs back
    EXPECT_EQ(sandbox.now(), 1250);
}

TEST(SandboxServiceTest, ScriptedStepsAreUsedOncePerCallInOrder) {
    Probe sandbox;
    // Used where no step sets its own delay: third finds the queue empty and gets 30, while first
    // keeps its 5.
    sandbox.setDefaultDelay(30);
    sandbox.script("login", SandboxService::Step::cancel(5));
    sandbox.script("login", SandboxService::Step::fail("down", "503"));
    auto first = sandbox.nextStep("login");
    auto second = sandbox.nextStep("login");
    auto third = sandbox.nextStep("login");
    auto other = sandbox.nextStep("graph");
    EXPECT_EQ(first.kind, SandboxService::Step::Kind::Cancel);
    EXPECT_EQ(first.delayMs, 5);
    EXPECT_EQ(second.kind, SandboxService::Step::Kind::Fail);
    EXPECT_EQ(second.code, "503");
    EXPECT_EQ(third.kind, SandboxService::Step::Kind::Answer);
    EXPECT_EQ(third.delayMs, 30);
    EXPECT_EQ(other.kind, SandboxService::Step::Kind::Answer);
}
