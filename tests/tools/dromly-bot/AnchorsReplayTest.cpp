// Anchored cubes in the level runner: an anchor prints its one life after
// "#", and the tap of a cube beside it leaves the cube it held in its cell,
// a jewel cube for the marked kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

class AnchorsReplayTest : public BotFixture {};

TEST_F(AnchorsReplayTest, ACubeBesideAnAnchorTakesItsGroupAndTheAnchorsCellHoldsAFreeCube) {
    Value row = Value::array({63,
                              "tasks",
                              {4, 40, 100},
                              {{"moves", 10},
                               {"objectTypes", {1, 2, 3}},
                               {"tasks",
                                {{{"taskType", "specialTask"}, {"target", 217}, {"amount", 2}},
                                 {{"taskType", "colorTask"}, {"target", 1}, {"amount", 50}}}}},
                              {"2 3 2 3", "1 431 1 2", "3 2 3 552", "2 3 2 3"}});
    const BotOutput run = replayPrinted(row, "0,1;3,1");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "board build",
        "2:2 3:3 2:2 3:3",
        "1:1 431:1#1 1:1 2:2",
        "3:3 2:2 3:3 552:2#1m",
        "2:2 3:3 2:2 3:3",
        "score 0 movesLeft 10 goals 217:2/2 1:50/50",
        "board tap 1 0,1",
        // Both red cubes left; the anchor's cell holds a free red cube.
        "1:1 3:3 2:2 3:3",
        "2:2 1:1 2:2 2:2",
        "3:3 2:2 3:3 552:2#1m",
        "2:2 3:3 2:2 3:3",
        "score 50 movesLeft 9 goals 217:1/1 1:48/48",
        "board tap 2 3,1",
        // The yellow group freed the jewel cube the marked anchor held.
        "1:1 3:3 1:1 1:1",
        "2:2 1:1 3:3 3:3",
        "3:3 2:2 3:3 2:2m",
        "2:2 3:3 2:2 3:3",
        "score 125 movesLeft 8 goals 217:0/0 1:48/48",
    };
    expectFirstLines(run, expected);
}

}  // namespace
}  // namespace dromly::bot::testing
