// Stones in the level runner: each hit takes a layer off, the stone's code
// telling the layers gone and "#" the layers left; a stone stays in its cell
// with the gap below it open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

class StonesReplayTest : public BotFixture {};

TEST_F(StonesReplayTest, ThreeMembersTakeThreeLayersAndTheStoneKeepsItsCell) {
    Value row = Value::array({62,
                              "tasks",
                              {4, 40, 100},
                              {{"moves", 10},
                               {"objectTypes", {1, 2}},
                               {"tasks",
                                {{{"taskType", "specialTask"}, {"target", 414}, {"amount", 1}},
                                 {{"taskType", "colorTask"}, {"target", 1}, {"amount", 50}}}}},
                              {"2 1 2 2", "1 410 1 2", "1 1 1 2", "412 2 2 1"}});
    const BotOutput run = replayPrinted(row, "0,2");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "board build",
        "2:2 1:1 2:2 2:2",
        "1:1 410:0#5 1:1 2:2",
        "1:1 1:1 1:1 2:2",
        "412:0#3 2:2 2:2 1:1",
        "score 0 movesLeft 10 goals 414:1/1 1:50/50",
        "board tap 1 0,2",
        // Three members touched the stone, one the three-layer stone below.
        "2:2 1:1 1:1 2:2",
        "2:2 413:0#2 1:1 2:2",
        "2:2 0:0 2:2 2:2",
        "413:0#2 2:2 2:2 1:1",
        "score 125 movesLeft 9 goals 414:1/1 1:45/45",
    };
    expectFirstLines(run, expected);
}

}  // namespace
}  // namespace dromly::bot::testing
