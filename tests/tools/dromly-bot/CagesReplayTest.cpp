// A bird cage in the level runner: a group touching it twice breaks one bar
// ("#1"), the cage falls into the gap below it, and after the next move,
// which does not touch it, it has closed the bar again ("#2").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

class CagesReplayTest : public BotFixture {};

TEST_F(CagesReplayTest, ACageLosesOneBarToAGroupAndClosesItAfterAQuietMove) {
    Value row = Value::array({65,
                              "tasks",
                              {4, 40, 100},
                              {{"moves", 10},
                               {"objectTypes", {1, 2, 3}},
                               {"tasks",
                                {{{"taskType", "specialTask"}, {"target", 215}, {"amount", 1}},
                                 {{"taskType", "colorTask"}, {"target", 3}, {"amount", 50}}}}},
                              {"1 409 2 3 3", "1 1 2 3 3", "2 2 1 2 2"}});
    const BotOutput run = replayPrinted(row, "0,0;3,0");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "board build",
        "1:1 409:0#2 2:2 3:3 3:3",
        "1:1 1:1 2:2 3:3 3:3",
        "2:2 2:2 1:1 2:2 2:2",
        "score 0 movesLeft 10 goals 215:1/1 3:50/50",
        // Two members touched the cage: one bar; it fell a row.
        "board tap 1 0,0",
        "3:3 3:3 2:2 3:3 3:3",
        "2:2 409:0#1 2:2 3:3 3:3",
        "2:2 2:2 1:1 2:2 2:2",
        "score 45 movesLeft 9 goals 215:1/1 3:50/50",
        // The green group is far from it: the bar is back.
        "board tap 2 3,0",
        "3:3 3:3 2:2 2:2 2:2",
        "2:2 409:0#2 2:2 2:2 1:1",
        "2:2 2:2 1:1 2:2 2:2",
        "score 125 movesLeft 8 goals 215:1/1 3:46/46",
    };
    expectFirstLines(run, expected);
}

}  // namespace
}  // namespace dromly::bot::testing
