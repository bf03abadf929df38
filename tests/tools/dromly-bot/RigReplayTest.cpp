// The difficulty figures in the level runner: with --rig, replay --print
// writes after every board's counters line the estimate of that board and
// the moves left, each with its percent of the start, and the spawn rates;
// --fails and --close give the player the attempts the mode is chosen from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LevelBot.h"
#include "platform/value/Value.h"
#include "single/model/RigSystemManager.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

constexpr int SIZE = 5;
constexpr int MOVES = 8;

// Red cubes at 1 move each, off the board too; nothing else is worth a move.
Value rigConfig(bool enabled = true) {
    return {{"RIG_SYSTEM_ENABLED", enabled},
            {"REQUIRED_MOVES", Value::array({{{"ids", {1}}, {"value", 1}, {"offBoardValue", 1}}})},
            {"RIG_ANIMAL_CHARGES", Value::array()}};
}

// What a printed board is worth: the reds still needed, the cheapest first,
// in cells of 1 but 2 in the top corners and 4 in the bottom ones, and 1 for
// each red still needed that the board does not hold.
double estimateOf(const std::vector<std::string>& grid, int needed) {
    std::vector<double> reds;
    for (int row = 0; row < SIZE; ++row) {
        std::istringstream cells(grid[static_cast<std::size_t>(row)]);
        int column = 0;
        for (std::string cell; cells >> cell; ++column) {
            if (cell.rfind("1:1", 0) != 0)
                continue;
            const bool corner = (column == 0 || column == SIZE - 1) && (row == 0 || row == SIZE - 1);
            reds.push_back(corner ? (row == 0 ? 2 : 4) : 1);
        }
    }
    std::sort(reds.begin(), reds.end());
    double sum = 0;
    int counted = 0;
    for (double multiplier : reds) {
        if (counted++ >= needed)
            break;
        sum += multiplier;
    }
    return sum + std::max(0, needed - static_cast<int>(reds.size()));
}

long rounded(double value) {
    return static_cast<long>(std::floor(value + 0.5));
}

class RigReplayTest : public BotFixture {
protected:
    static Value row() {
        return levelRow(5, MOVES, std::vector<std::string>(SIZE, "6 6 6 6 6"), {1, 2, 3}, colorGoal(1, 30));
    }
    BotOutput replay(const Value& config, const std::string& taps, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"replay",
                                         "--data",
                                         writeData(packagedData()),
                                         "--level",
                                         writeFile("level.json", row().dump()),
                                         "--seed",
                                         "3",
                                         "--taps",
                                         taps,
                                         "--rig",
                                         writeFile("rig.json", config.dump()),
                                         "--print"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runBot(args);
    }
};

TEST_F(RigReplayTest, TheRigLineFollowsEveryBoardWithItsEstimateAndItsMovesLeft) {
    const BotOutput run = replay(rigConfig(), "0,0;2,2;4,4;1,3");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = run.lines();
    const std::regex counters(R"(^score \d+ movesLeft (\d+) goals 1:\d+/(\d+)$)");
    const std::regex rig(
        R"(^rig MATCHES NEEDED: (\d+) \((\d+)%\) \| MOVES LEFT: (\d+)\((\d+)%\) \| )"
        R"(IS PLAYER AHEAD: (true|false) \| RIG ACTIVE: false \| WIN IN 4 MOVES: false \[0\] \| )"
        R"(R=33 \| Y=33 \| G=33 \| B=0 \| P=0$)");
    int boards = 0;
    double start = -1;
    int lastMoves = MOVES + 1;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        std::smatch count;
        if (!std::regex_match(lines[i], count, counters))
            continue;
        ASSERT_GE(i, static_cast<std::size_t>(SIZE));
        const std::vector<std::string> grid(lines.begin() + static_cast<long>(i) - SIZE,
                                            lines.begin() + static_cast<long>(i));
        const int movesLeft = std::stoi(count[1]);
        const double estimate = estimateOf(grid, std::stoi(count[2]));
        if (start < 0)
            start = estimate;
        std::smatch figures;
        ASSERT_TRUE(std::regex_match(lines[i + 1], figures, rig))
            << "after line " << i << ": " << lines[i + 1];
        SCOPED_TRACE(lines[i + 1]);
        EXPECT_EQ(std::stol(figures[1]), rounded(estimate));
        EXPECT_EQ(std::stol(figures[2]), rounded(estimate * 100 / start));
        EXPECT_EQ(std::stoi(figures[3]), movesLeft);
        EXPECT_EQ(std::stol(figures[4]), rounded(movesLeft * 100.0 / MOVES));
        EXPECT_EQ(figures[5] == "true", estimate * 100 / start < movesLeft * 100.0 / MOVES);
        EXPECT_LE(movesLeft, lastMoves);
        lastMoves = movesLeft;
        ++boards;
    }
    EXPECT_EQ(boards, 5) << run.out;
    EXPECT_LT(lastMoves, MOVES) << "the taps spent moves";
}

TEST_F(RigReplayTest, WithTheSystemOffOnlyTheStartingEstimateIsMade) {
    const BotOutput run = replay(rigConfig(false), "0,0;2,2");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> rigLines;
    for (const std::string& line : run.lines())
        if (line.rfind("rig ", 0) == 0)
            rigLines.push_back(line.substr(0, line.find(" | IS PLAYER")));
    ASSERT_EQ(rigLines.size(), 3u) << run.out;
    // The estimate stays the one at the start; the moves go on.
    const std::string estimate = rigLines[0].substr(0, rigLines[0].find(" | MOVES"));
    for (const std::string& line : rigLines)
        EXPECT_EQ(line.substr(0, line.find(" | MOVES")), estimate);
    EXPECT_NE(rigLines[0].find("MOVES LEFT: 8(100%)"), std::string::npos);
}

TEST_F(RigReplayTest, WithoutRigThePrintHasNoRigLineAndABadFileIsSaid) {
    const BotOutput plain = replayPrinted(row(), "0,0");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.find("\nrig "), std::string::npos);
    const BotOutput bad = runBot({"replay", "--level", writeFile("level.json", row().dump()), "--seed", "1",
                                  "--taps", "0,0", "--rig", writeFile("rig.json", "[1, 2]")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("is not a JSON object"), std::string::npos) << bad.err;
}

// The player's attempts choose the mode: only the rule for a fourth attempt
// at a close ratio of 0.66 tunes it.
TEST_F(RigReplayTest, FailsAndCloseGiveThePlayerTheAttemptsTheModeIsChosenFrom) {
    Value config = rigConfig();
    config["RIG_SYSTEM_SEGMENTS"] = Value::array(
        {{{"levelsRange", {1, 10}},
          {"attempts", Value::array({{{"range", {4, 4}}, {"rigChance", 1}, {"closeChance", {0.66, 0.66}}}})},
          {"easyMode", {{"failedAttempts", 99}, {"attempts", Value::array()}}}}});
    Value data = packagedData();
    data["RIG_SYSTEM_DATA"] = config;
    Value tuned = row();
    tuned[3]["isRigged"] = true;
    data["LEVELS"] = Value::array({tuned});
    struct Case {
        PastAttempts attempts;
        std::string mode;
    };
    for (const Case& c : std::vector<Case>{{{3, 2}, "regular"}, {{0, 0}, "disabled"}, {{3, 1}, "disabled"}}) {
        SCOPED_TRACE(c.mode + " for " + std::to_string(c.attempts.fails));
        LevelBot::playLevel(BotShell::Feed(data), 5, 3, Strategy::Goals, c.attempts);
        EXPECT_EQ(RigSystemManager::getRigMode(), c.mode);
        RigSystemManager::restoreDefaults();
    }
}

}  // namespace
}  // namespace dromly::bot::testing
