// Baskets and snowballs in the level runner: two members of one group take
// both layers off a two-layer basket ("#2" gone in one tap) and its fish
// leaves for the fish goal; a row blast rolls the snowball beside the bomb
// into a half snowman in its cell, and a blast on a half snowman sends its
// snowman to the goal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

class BasketsAndSnowballsReplayTest : public BotFixture {
protected:
    static Value levelRow(Value tasks, Value rows) {
        return Value::array(
            {70, "tasks", {4, 40, 100}, {{"moves", 10}, {"objectTypes", {1, 2, 3}}, {"tasks", tasks}}, rows});
    }
    static Value specialTask(int32_t target, int32_t amount) {
        return {{"taskType", "specialTask"}, {"target", target}, {"amount", amount}};
    }
};

TEST_F(BasketsAndSnowballsReplayTest, AGroupBreaksATwoLayerBasketAndARowBlastMakesAHalfSnowman) {
    const Value row = levelRow({specialTask(221, 2), specialTask(212, 1)},
                               {"1 420 2 3 3", "1 1 2 3 3", "100 406 2 1 2", "407 2 3 2 1"});
    const BotOutput run = replayPrinted(row, "0,0;0,2");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "board build",
        "1:1 420:0#2 2:2 3:3 3:3",
        "1:1 1:1 2:2 3:3 3:3",
        "100:0 406:406#1 2:2 1:1 2:2",
        "407:407#1 2:2 3:3 2:2 1:1",
        "score 0 movesLeft 10 goals 221:2/2 212:1/1",
        // Two red members touched the basket: both layers, and its fish.
        "board tap 1 0,0",
        "3:3 1:1 2:2 3:3 3:3",
        "2:2 3:3 2:2 3:3 3:3",
        "100:0 406:406#1 2:2 1:1 2:2",
        "407:407#1 2:2 3:3 2:2 1:1",
        "score 135 movesLeft 9 goals 221:1/1 212:1/1",
        // The row bomb's blast left a half snowman where the snowball was.
        "board tap 2 0,2",
        "3:3 1:1 1:1 2:2 3:3",
        "3:3 3:3 2:2 3:3 3:3",
        "2:2 407:407#1 2:2 3:3 3:3",
        "407:407#1 2:2 3:3 2:2 1:1",
        "score 415 movesLeft 8 goals 221:1/1 212:1/1",
    };
    expectFirstLines(run, expected);
}

TEST_F(BasketsAndSnowballsReplayTest, ABlastOnAHalfSnowmanSendsItsSnowmanToTheGoal) {
    const Value row = levelRow({specialTask(212, 1)}, {"2 3 2 3", "100 407 2 3", "3 2 3 2"});
    const BotOutput run = replayPrinted(row, "0,1");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "board build",
        "2:2 3:3 2:2 3:3",
        "100:0 407:407#1 2:2 3:3",
        "3:3 2:2 3:3 2:2",
        "score 0 movesLeft 10 goals 212:1/1",
        "board tap 1 0,1",
    };
    expectFirstLines(run, expected);
    EXPECT_NE(run.out.find("goals 212:0/0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"result\":\"win\""), std::string::npos) << run.out;
}

}  // namespace
}  // namespace dromly::bot::testing
