// The bear minion in the level runner: walled in by holes, with the board's
// edge below it, a move that does not touch it ends with it walking into the
// one cube above it, which goes without scoring, and a cone in the cell it
// left, each printed with its lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

class ShipsAndMinionsReplayTest : public BotFixture {};

TEST_F(ShipsAndMinionsReplayTest, AMinionWalksIntoItsOnlyCubeAndLeavesAConeBehind) {
    Value row = Value::array({71,
                              "tasks",
                              {4, 40, 100},
                              {{"moves", 10},
                               {"objectTypes", {1, 2, 3}},
                               {"tasks",
                                {{{"taskType", "specialTask"}, {"target", 424}, {"amount", 1}},
                                 {{"taskType", "specialTask"}, {"target", 425}, {"amount", 1}}}}},
                              {"9 2 9 3 3 1", "9 1 9 2 1 2", "9 424 9 1 2 1"}});
    const BotOutput run = replayPrinted(row, "3,0");
    ASSERT_EQ(run.status, 0) << run.err;
    expectFirstLines(run, {
                              "board build",
                              "9:0 2:2 9:0 3:3 3:3 1:1",
                              "9:0 1:1 9:0 2:2 1:1 2:2",
                              "9:0 424:0#3 9:0 1:1 2:2 1:1",
                              "score 0 movesLeft 10 goals 424:1/1 425:1/1",
                              "board tap 1 3,0",
                              // The green pair touched nothing; the minion stands
                              // where the red cube was, over its cone, and the
                              // score is the pair's alone.
                              "9:0 2:2 9:0 2:2 3:3 1:1",
                              "9:0 424:0#3 9:0 2:2 1:1 2:2",
                              "9:0 425:0#1 9:0 1:1 2:2 1:1",
                              "score 20 movesLeft 9 goals 424:1/1 425:1/1",
                          });
}

}  // namespace
}  // namespace dromly::bot::testing
