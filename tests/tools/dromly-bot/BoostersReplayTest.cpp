// Boosters in the level runner: a tap that arms the snowblower clears its
// row and the one below without spending a move, and the boosters chosen for
// the start are on the board it prints first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

class BoostersReplayTest : public BotFixture {
protected:
    static std::vector<std::string> stripes() {
        std::vector<std::string> rows;
        for (int row = 0; row < 9; ++row) {
            std::string line;
            for (int column = 0; column < 9; ++column)
                line += (column ? " " : "") + std::to_string((row + column) % 5 + 1);
            rows.push_back(line);
        }
        return rows;
    }
    BotOutput replay(const std::string& taps, const std::vector<std::string>& extra = {}) {
        // Level 2 has no penguins, so no bomb comes from a charge.
        const Value row = levelRow(2, 10, stripes(), {1, 2, 3, 4, 5}, colorGoal(1, 30));
        std::vector<std::string> args = {"replay",
                                         "--data",
                                         writeData(packagedData()),
                                         "--level",
                                         writeFile("level.json", row.dump()),
                                         "--seed",
                                         "3",
                                         "--taps",
                                         taps,
                                         "--print"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runBot(args);
    }
};

TEST_F(BoostersReplayTest, TheSnowblowerClearsTwoRowsAndSpendsNoMove) {
    const BotOutput run = replay("booster2:4,4");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = run.lines();
    ASSERT_GE(lines.size(), 22u) << run.out;
    EXPECT_EQ(lines[11], "board tap 1 4,4 booster2");
    EXPECT_NE(lines[21].find("movesLeft 10"), std::string::npos) << lines[21];
    // Rows 0 to 3 dropped by two: the build's row 0 is now row 2.
    EXPECT_EQ(lines[11 + 3], lines[1]);
    EXPECT_EQ(lines[11 + 6], lines[4]);
    EXPECT_NE(run.lines().back().find("\"taps\":\"booster2:4,4\""), std::string::npos) << run.lines().back();
}

TEST_F(BoostersReplayTest, TheStartsBoostersAreOnTheBoardBuilt) {
    const BotOutput run = replay("", {"--boosters", "stripes,colorBomb"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string board;
    for (std::size_t line = 1; line <= 9; ++line)
        board += run.lines().at(line) + " ";
    for (const char* bomb : {"100:", "101:", "104:"})
        EXPECT_NE(board.find(bomb), std::string::npos) << bomb << " in " << board;
}

}  // namespace
}  // namespace dromly::bot::testing
