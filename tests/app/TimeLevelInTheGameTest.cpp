// The level played against the clock, entered by the game itself: the
// countdown stands where the moves would, starts from the level's minute
// and counts down as the frames pass, on a phone's and a tablet's stage,
// drawn with no texture missing.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/BoardRunChecks.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* LEVEL = "72";

class TimeLevelInTheGame : public ::testing::TestWithParam<std::string> {};

TEST_P(TimeLevelInTheGame, TheCountdownStandsInPlaceOfTheMovesAndCounts) {
    TempFolder folder;
    const auto picture = folder.path() / "board.png";
    const auto run = dromly::testing::runDromly(
        std::string("--headless --offline --window ") + GetParam() + " --level " + LEVEL +
            " --seed 4 --frames 302 --storage '" + (folder.path() / "storage").string() + "' --screenshot '" +
            picture.string() + "@300'",
        folder.path());
    ASSERT_EQ(run.code, 0) << run.err;
    const std::size_t shot = run.err.find("screenshot ");
    ASSERT_NE(shot, std::string::npos) << run.err;
    const std::string texts = run.err.substr(shot);
    EXPECT_NE(texts.find("\"Time\""), std::string::npos) << texts;
    // Five seconds in, the minute has begun to run down.
    std::smatch time;
    ASSERT_TRUE(std::regex_search(texts, time, std::regex("\"00:5[0-9]\""))) << texts;
    EXPECT_EQ(texts.find("\"Moves\""), std::string::npos) << "the moves bar is hidden: " << texts;
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
    dromly::testing::expectBoardDrawnWhole(run, picture);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, TimeLevelInTheGame, ::testing::Values("450x800", "768x1024"));

}  // namespace
