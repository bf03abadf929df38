// The boss in the level runner: a red group of four, three of whose members
// touch the boss or its parts, takes three of its five lives; the boss
// prints with the lives it has left and its three parts without any.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

class BossReplayTest : public BotFixture {};

TEST_F(BossReplayTest, AGroupWithThreeMembersBesideTheBossTakesThreeOfItsLives) {
    Value row = Value::array(
        {67,
         "boss",
         {4, 40, 100},
         {{"moves", 10},
          {"objectTypes", {1, 2, 3, 4}},
          {"tasks", {{{"taskType", "specialTask"}, {"target", 405}, {"amount", 1}}}},
          {"taskitems",
           {{{"objectType", 405}, {"cellX", 1}, {"cellY", 0}, {"lives", 5}, {"featuredObjectColor", 4}}}}},
         {"1 2 3 2", "1 2 3 4", "1 1 2 3", "3 4 2 4"}});
    const BotOutput run = replayPrinted(row, "0,0");
    ASSERT_EQ(run.status, 0) << run.err;
    expectFirstLines(run, {
                              "board build",
                              "1:1 405:0#5 403:0 2:2",
                              "1:1 403:0 403:0 4:4",
                              "1:1 1:1 2:2 3:3",
                              "3:3 4:4 2:2 4:4",
                              "score 0 movesLeft 10 goals 405:1/1",
                              "board tap 1 0,0",
                              // The first column refilled from the top; nothing falls
                              // through the boss into the cell under it.
                              "2:2 405:0#2 403:0 2:2",
                              "3:3 403:0 403:0 4:4",
                              "3:3 0:0 2:2 3:3",
                              "3:3 4:4 2:2 4:4",
                              "score 80 movesLeft 9 goals 405:1/1",
                          });
}

}  // namespace
}  // namespace dromly::bot::testing
