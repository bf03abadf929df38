// The board as the runner prints it: a token a cell, [j]type:colour[#N][m],
// where N counts what an obstacle has left.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "single/board/registry/BoardText.h"
#include "tests/src/single/board/LevelFixture.h"

namespace dromly::testing {
namespace {

class BoardTextTest : public LevelFixture {};

std::vector<std::string> tokensOf(const std::string& grid) {
    std::vector<std::string> tokens;
    std::istringstream words(grid);
    for (std::string token; words >> token;)
        tokens.push_back(token);
    return tokens;
}

TEST_F(BoardTextTest, ATokenCarriesTheLivesLeftOfAnObstacleThatHasSomeBeforeTheJewelMark) {
    startLevel({"401 401 j1", "11 503 0"}, {{"objectTypes", {1, 2, 3}}, {"movesBombTimer", 4}});
    GameFieldView::getObjectFromCell(0, 0)->setMaxLives(2);
    GameFieldView::getObjectFromCell(1, 0)->setMaxLives(0);
    const std::vector<std::string> expected = {"401:0#2", "401:0", "j1:1", "1:1m", "503:3#4", "0:0"};
    EXPECT_EQ(tokensOf(BoardText::grid()), expected) << BoardText::grid();
}

}  // namespace
}  // namespace dromly::testing
