// Bombs in the level runner, as a player sees them: a tapped row bomb clears
// its row and the cubes above drop one row; a row bomb tapped next to a
// column bomb clears both the row and the column. Each costs one move.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;
using Grid = std::vector<std::vector<std::string>>;

class BombReplayTest : public BotFixture {
protected:
    // Diagonal stripes of the five colours, so that a drop by one row shows;
    // the bombs where the test puts them.
    static std::vector<std::string> layout(const std::vector<std::pair<int, std::string>>& bombsInRow4) {
        std::vector<std::string> rows;
        for (int row = 0; row < 9; ++row) {
            std::string line;
            for (int column = 0; column < 9; ++column) {
                std::string code = std::to_string((row + column) % 5 + 1);
                for (const auto& [bombColumn, bomb] : bombsInRow4) {
                    if (row == 4 && column == bombColumn)
                        code = bomb;
                }
                line += (column ? " " : "") + code;
            }
            rows.push_back(line);
        }
        return rows;
    }

    static Grid grid(const std::vector<std::string>& lines, std::size_t heading) {
        Grid cells;
        for (std::size_t row = 1; row <= 9; ++row) {
            std::istringstream words(lines.at(heading + row));
            cells.emplace_back();
            for (std::string cell; words >> cell;)
                cells.back().push_back(cell);
        }
        return cells;
    }

    std::vector<std::string> replay(const std::vector<std::pair<int, std::string>>& bombs) {
        // Level 2 has no penguins, so no bomb comes from a charge.
        const Value row = levelRow(2, 10, layout(bombs), {1, 2, 3, 4, 5}, colorGoal(1, 30));
        const std::string data = writeData(packagedData());
        const std::string level = writeFile("level.json", row.dump());
        const BotOutput run =
            runBot({"replay", "--data", data, "--level", level, "--seed", "3", "--taps", "4,4", "--print"});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.lines();
    }
};

TEST_F(BombReplayTest, ATappedRowBombClearsItsRowAndTheCubesAboveDropOneRow) {
    const std::vector<std::string> lines = replay({{4, "100"}});
    ASSERT_GE(lines.size(), 22u) << "the build and one tap, 11 lines each";
    ASSERT_EQ(lines[11], "board tap 1 4,4");
    const Grid before = grid(lines, 0);
    const Grid after = grid(lines, 11);
    for (int column = 0; column < 9; ++column) {
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(after[row][column], before[row - 1][column]) << "column " << column << ", row " << row;
        for (int row = 5; row < 9; ++row)
            EXPECT_EQ(after[row][column], before[row][column]) << "below the row nothing moves";
    }
    EXPECT_EQ(before[4][4], "100:0");
    EXPECT_NE(lines[21].find("movesLeft 9"), std::string::npos) << "one move spent";
}

TEST_F(BombReplayTest, ARowBombTappedNextToAColumnBombClearsTheRowAndTheColumn) {
    const std::vector<std::string> lines = replay({{4, "100"}, {5, "101"}});
    ASSERT_GE(lines.size(), 22u);
    const Grid before = grid(lines, 0);
    const Grid after = grid(lines, 11);
    for (int column = 0; column < 9; ++column) {
        if (column == 4)
            continue;
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(after[row][column], before[row - 1][column]) << "column " << column << ", row " << row;
        for (int row = 5; row < 9; ++row)
            EXPECT_EQ(after[row][column], before[row][column]);
    }
    for (int row = 0; row < 9; ++row) {
        EXPECT_NE(after[row][4], "") << "the column is refilled";
        EXPECT_EQ(after[row][4].find("10"), std::string::npos) << "no bomb is left in it";
    }
    EXPECT_EQ(after[4][5], before[3][5]) << "the column bomb went with the combination";
    EXPECT_NE(lines[21].find("movesLeft 9"), std::string::npos) << lines[21];
}

}  // namespace
}  // namespace dromly::bot::testing
