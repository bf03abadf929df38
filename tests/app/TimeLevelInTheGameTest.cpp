// The level played against the clock, entered by the game itself: the
// countdown stands where the moves would, starts from the level's minute
// and counts down as the frames pass, on a phone's and a tablet's stage,
// drawn with no texture missing; when the minute is up with the score short,
// the out-of-time alert opens over the stopped clock.
#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>

#include "tests/support/BoardRunChecks.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/PlayerRecord.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* LEVEL = "72";

class TimeLevelInTheGame : public ::testing::TestWithParam<std::string> {};

TEST_P(TimeLevelInTheGame, TheCountdownStandsInPlaceOfTheMovesAndCounts) {
    TempFolder folder;
    const auto picture = folder.path() / "board.png";
    const auto run = dromly::testing::runDromly(
        std::string("--headless --offline --window ") + GetParam() + " --level " + LEVEL +
            " --seed 4 --frames 302 --storage '" + dromly::testing::taughtStorage(folder.path()).string() +
            "' --screenshot '" + picture.string() + "@300'",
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

// What the stage showed on the screenshot taken with that file: from its
// line to the next screenshot's.
std::string shotText(const std::string& err, const std::string& file) {
    const std::size_t from = err.find("screenshot " + file);
    if (from == std::string::npos)
        return {};
    const std::size_t to = err.find("dromly: screenshot ", from + 1);
    return err.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

TEST_P(TimeLevelInTheGame, WhenTheMinuteIsUpWithTheScoreShortTheOutOfTimeAlertOpens) {
    TempFolder folder;
    const auto start = folder.path() / "start.png";
    const auto end = folder.path() / "end.png";
    // Nothing is tapped: the minute runs out with no score. The clock runs
    // from the level's start, a few frames after the run's.
    const auto run = dromly::testing::runDromly(
        std::string("--headless --offline --window ") + GetParam() + " --level " + LEVEL +
            " --seed 4 --frames 3902 --storage '" + dromly::testing::taughtStorage(folder.path()).string() +
            "' --screenshot '" + start.string() + "@120' --screenshot '" + end.string() + "@3900'",
        folder.path());
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string atStart = shotText(run.err, start.string());
    ASSERT_FALSE(atStart.empty()) << run.err;
    EXPECT_NE(atStart.find("panels none"), std::string::npos) << atStart;
    EXPECT_TRUE(std::regex_search(atStart, std::regex("\"(01:00|00:5[0-9])\""))) << atStart;
    const std::string atEnd = shotText(run.err, end.string());
    ASSERT_FALSE(atEnd.empty()) << run.err;
    EXPECT_NE(atEnd.find("OutOfTimeAlert"), std::string::npos) << atEnd;
    EXPECT_NE(atEnd.find("\"00:00\""), std::string::npos) << atEnd;
    EXPECT_NE(atEnd.find("\"Out of time!\""), std::string::npos) << atEnd;
    // The alert opens once, not on every tick of the stopped clock.
    const std::regex opening("frame \\d+ shows [^\\n]*OutOfTimeAlert");
    const auto openings =
        std::distance(std::sregex_iterator(run.err.begin(), run.err.end(), opening), std::sregex_iterator());
    EXPECT_EQ(openings, 1) << run.err;
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, TimeLevelInTheGame, ::testing::Values("450x800", "768x1024"));

}  // namespace
