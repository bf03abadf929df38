// Chameleon and time-bomb cubes in the level runner, as a designer checks
// them from outside: each cell's colour, a time bomb's moves left after
// "#", and the moves left once the moves a blast costs are taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

class ColourCubesReplayTest : public BotFixture {};

TEST_F(ColourCubesReplayTest, ThePrintedBoardsShowTheChameleonsColourAndTheTimeBombsCount) {
    // Red and yellow; the green time bomb joins no group, and the chameleon
    // in the corner is never tapped. The red goal keeps the level going.
    Value row = Value::array({61,
                              "tasks",
                              {4, 40, 100},
                              {{"moves", 10},
                               {"objectTypes", {1, 2}},
                               {"movesBombTimer", 2},
                               {"tasks",
                                {{{"taskType", "specialTask"}, {"target", 219}, {"amount", 1}},
                                 {{"taskType", "colorTask"}, {"target", 1}, {"amount", 50}}}}},
                              {"2 1 2 521", "2 1 2 1", "1 2 503 1", "1 1 2 2"}});
    const BotOutput run = replayPrinted(row, "0,3;3,3");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "board build",
        "2:2 1:1 2:2 521:1",
        "2:2 1:1 2:2 1:1",
        "1:1 2:2 503:3#2 1:1",
        "1:1 1:1 2:2 2:2",
        "score 0 movesLeft 10 goals 219:1/1 1:50/50",
        "board tap 1 0,3",
        "1:1 2:2 2:2 522:2",
        "2:2 1:1 2:2 1:1",
        "2:2 1:1 503:3#1 1:1",
        "2:2 2:2 2:2 2:2",
        "score 45 movesLeft 9 goals 219:1/1 1:47/47",
        "board tap 2 3,3",
        "1:1 1:1 2:2 1:1",
        "2:2 2:2 1:1 521:1",
        "2:2 1:1 2:2 1:1",
        "1:1 1:1 2:2 1:1",
        // Ten moves, two taps and the blast's move, taken before the board
        // is printed.
        "score 265 movesLeft 7 goals 219:0/0 1:47/47",
    };
    expectFirstLines(run, expected);
}

}  // namespace
}  // namespace dromly::bot::testing
