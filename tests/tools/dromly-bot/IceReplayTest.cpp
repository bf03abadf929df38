// Ice blocks in the level runner: a block prints its one life until a group
// of its colour next to it breaks it, and its cell then holds the freed cube,
// which later taps match like any other; a group of another colour beside it
// leaves it alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

class IceReplayTest : public BotFixture {};

TEST_F(IceReplayTest, OnlyAGroupOfItsColourBreaksABlockAndItsFreedCubeIsMatchedLater) {
    Value row = Value::array({64,
                              "tasks",
                              {4, 40, 100},
                              {{"moves", 10},
                               {"objectTypes", {1, 2}},
                               {"tasks", {{{"taskType", "specialTask"}, {"target", 220}, {"amount", 2}}}}},
                              {"2 1 1 2", "1 531 532 2", "2 1 2 1"}});
    const std::string data = writeData(packagedData());
    const std::string level = writeFile("level.json", row.dump());
    const BotOutput run = runBot(
        {"replay", "--data", data, "--level", level, "--seed", "3", "--taps", "1,0;0,1;3,0", "--print"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "board build",
        "2:2 1:1 1:1 2:2",
        "1:1 531:1#1 532:2#1 2:2",
        "2:2 1:1 2:2 1:1",
        "score 0 movesLeft 10 goals 220:2/2",
        // The red pair breaks the red block below it, not the yellow one.
        "board tap 1 1,0",
        "2:2 1:1 2:2 2:2",
        "1:1 1:1 532:2#1 2:2",
        "2:2 1:1 2:2 1:1",
        "score 50 movesLeft 9 goals 220:1/1",
        // The freed cube joins the red group; the yellow block still waits.
        "board tap 2 0,1",
        "1:1 1:1 2:2 2:2",
        "2:2 1:1 532:2#1 2:2",
        "2:2 2:2 2:2 1:1",
        "score 130 movesLeft 8 goals 220:1/1",
        // A yellow group breaks it, and the level is won.
        "board tap 3 3,0",
    };
    const std::vector<std::string> lines = run.lines();
    ASSERT_GE(lines.size(), expected.size() + 4) << run.out;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    EXPECT_NE(lines[expected.size() + 3].find("goals 220:0/0"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace dromly::bot::testing
