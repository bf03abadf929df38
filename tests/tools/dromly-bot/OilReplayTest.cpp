// Oil in the level runner: oil that spreads onto a red jewel cube prints as
// the oil holding a jewel with its one life, and a match beside it sends the
// jewel to the jewel goal while the blob counts for the oil goal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

class OilReplayTest : public BotFixture {};

TEST_F(OilReplayTest, OilOverARedJewelCubePrintsAsTheOilFishAndAMatchBesideItFreesTheJewel) {
    Value row = Value::array({67,
                              "tasks",
                              {4, 40, 100},
                              {{"moves", 10},
                               {"objectTypes", {1, 2, 3}},
                               {"tasks",
                                {{{"taskType", "specialTask"}, {"target", 423}, {"amount", 1}},
                                 {{"taskType", "specialTask"}, {"target", 300}, {"amount", 1}}}}},
                              {"423 11 2 3", "9 2 3 2", "2 3 1 1", "3 2 3 2"}});
    const BotOutput run = replayPrinted(row, "2,2;1,1");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "board build",
        "423:423#1 1:1m 2:2 3:3",
        "9:0 2:2 3:3 2:2",
        "2:2 3:3 1:1 1:1",
        "3:3 2:2 3:3 2:2",
        "score 0 movesLeft 10 goals 423:1/1 300:1/1",
        "board tap 1 2,2",
        // The red pair touched no oil: the blob spread onto the jewel cube.
        "423:423#1 426:426#1m 1:1 3:3",
        "9:0 2:2 2:2 3:3",
        "2:2 3:3 3:3 2:2",
        "3:3 2:2 3:3 2:2",
        "score 20 movesLeft 9 goals 423:1/1 300:1/1",
        "board tap 2 1,1",
    };
    expectFirstLines(run, expected);
    // The yellow pair beside it freed the jewel and the blob counted as oil,
    // which won the level (its finale cleared the rest).
    ASSERT_GT(run.lines().size(), expected.size() + 4);
    EXPECT_EQ(run.lines()[expected.size() + 4], "score 5380 movesLeft 0 goals 423:0/0 300:0/0");
}

}  // namespace
}  // namespace dromly::bot::testing
