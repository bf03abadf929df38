// Mystery crates in the level runner: a group of another colour beside a
// crate leaves it, one of its colour opens it, and a level without an
// obstacle share finds a bomb in it; "#" tells the crate's lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

class CratesReplayTest : public BotFixture {};

TEST_F(CratesReplayTest, OnlyTheRedPairOpensTheRedCrateAndABombTakesItsCell) {
    Value row = Value::array({69,
                              "tasks",
                              {4, 40, 100},
                              {{"moves", 10},
                               {"objectTypes", {1, 2}},
                               {"tasks", {{{"taskType", "specialTask"}, {"target", 216}, {"amount", 2}}}}},
                              {"2 2 1", "441 1 1", "2 1 2"}});
    const BotOutput run = replayPrinted(row, "0,0;2,0");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "board build",
        "2:2 2:2 1:1",
        "441:1#1 1:1 1:1",
        "2:2 1:1 2:2",
        "score 0 movesLeft 10 goals 216:2/2",
        "board tap 1 0,0",
        // The yellow pair touched the crate and left it whole.
        "2:2 1:1 1:1",
        "441:1#1 1:1 1:1",
        "2:2 1:1 2:2",
        "score 20 movesLeft 9 goals 216:2/2",
        "board tap 2 2,0",
        // The red group opened it: an area bomb stands in its cell.
        "2:2 2:2 1:1",
        "103:0 1:1 1:1",
        "2:2 1:1 2:2",
        "score 205 movesLeft 8 goals 216:1/1",
    };
    expectFirstLines(run, expected);
}

}  // namespace
}  // namespace dromly::bot::testing
