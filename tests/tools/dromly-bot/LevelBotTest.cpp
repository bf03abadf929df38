// The level runner as a player uses it: `play` wins a plain-cube level with
// the stars its thresholds give and repeats itself for a seed; `replay
// --print` writes the board after the build and after every tap; a layout
// without a move is rearranged at its build, or lost when no pair can be set
// up; each kind of bad input gets its one line and status 1. In the runner's
// own classes: the gates are at rest at every decision point, and a board
// that never takes a tap again counts as stuck, saying what held it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

#include "BotShell.h"
#include "LevelRun.h"
#include "TapChooser.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

const std::vector<std::string> SEVEN_RANDOM(7, "6 6 6 6 6 6 6");

class LevelBotTest : public BotFixture {
protected:
    // Level 2: no penguins yet, so plain cubes only; 30 moves for 20 reds.
    static Value plainCubeLevel() { return levelRow(2, 30, SEVEN_RANDOM, {1, 2, 3}, colorGoal(1, 20)); }

    static Value parsed(const std::string& line) { return Value::parse(line, nullptr, false); }

    static std::string withoutMs(std::string line) {
        return std::regex_replace(line, std::regex(R"("ms":\d+)"), "\"ms\":_");
    }
};

TEST_F(LevelBotTest, PlayWinsAPlainCubeLevelWithTheStarsOfItsThresholds) {
    const std::string data = writeData(withLevels(Value::array({plainCubeLevel()})));
    const BotOutput run = runBot({"play", "--data", data, "--levels", "2-2", "--seed", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines().size(), 1u) << run.out;
    const Value line = parsed(run.lines()[0]);
    ASSERT_TRUE(line.is_object()) << run.out;
    std::vector<std::string> keys;
    for (auto item = line.begin(); item != line.end(); ++item)
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "seed", "result", "ending", "moves", "movesLeft",
                                              "movesLeftAtGoals", "timeLeft", "score", "stars", "frames",
                                              "ms", "goals", "taps"}));
    EXPECT_EQ(line["level"], 2);
    EXPECT_EQ(line["seed"], 7);
    EXPECT_EQ(line["result"], "win");
    EXPECT_EQ(line["ending"], "endSuccess");
    EXPECT_TRUE(line["timeLeft"].is_null()) << "a level of moves has no clock";
    const int moves = line["moves"].get<int>();
    EXPECT_GT(moves, 0);
    EXPECT_EQ(line["movesLeft"].get<int>(), 0) << "the moves left went as bonus bombs";
    const int score = line["score"].get<int>();
    const int expectedStars = score >= 300 ? 3 : score >= 180 ? 2 : score >= 90 ? 1 : 0;
    EXPECT_EQ(line["stars"].get<int>(), expectedStars) << "score " << score;
    EXPECT_GT(line["frames"].get<int>(), 0);
    EXPECT_EQ(line["goals"], Value::parse(R"([{"target":1,"amount":20,"left":0}])"));
}

TEST_F(LevelBotTest, TheSameSeedPlaysTheSameRunAndEachRunTakesTheNextSeed) {
    const std::string data = writeData(withLevels(Value::array({plainCubeLevel()})));
    const BotOutput first =
        runBot({"play", "--data", data, "--levels", "2-2", "--seed", "11", "--runs", "2"});
    const BotOutput again =
        runBot({"play", "--data", data, "--levels", "2-2", "--seed", "11", "--runs", "2"});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.lines().size(), 2u);
    ASSERT_EQ(again.lines().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(withoutMs(first.lines()[i]), withoutMs(again.lines()[i]));
        EXPECT_EQ(parsed(first.lines()[i])["seed"], 11 + static_cast<int>(i));
    }
    // Several runs of a level are summed up for whoever tunes it, and the
    // whole play's speed: the game's own time over the wall time.
    const std::regex summary(
        R"(dromly-bot: level 2: 2 runs, 2 won \(100%\), 0 lost, 0 stuck; )"
        R"(moves \d+\.\d, score \d+, stars 0:0 1:\d 2:\d 3:\d\n)"
        R"(dromly-bot: 2 runs, (\d+) frames \((\d+) s of play\) in \d+\.\d s: \d+ times real time\n)");
    std::smatch speed;
    ASSERT_TRUE(std::regex_match(first.err, speed, summary)) << first.err;
    const int frames =
        parsed(first.lines()[0])["frames"].get<int>() + parsed(first.lines()[1])["frames"].get<int>();
    EXPECT_EQ(speed[1], std::to_string(frames));
    EXPECT_NEAR(std::stoi(speed[2]), frames / 60.0, 0.5) << "60 frames a second";
    for (const char* strategy : {"largest", "random"}) {
        const BotOutput one =
            runBot({"play", "--data", data, "--levels", "2", "--seed", "3", "--strategy", strategy});
        const BotOutput two =
            runBot({"play", "--data", data, "--levels", "2", "--seed", "3", "--strategy", strategy});
        EXPECT_EQ(one.status, 0) << strategy << ": " << one.err;
        EXPECT_EQ(withoutMs(one.out), withoutMs(two.out)) << strategy;
    }
}

TEST_F(LevelBotTest, AWinSpendsTheMovesLeftOnBonusBombsExceptOnTheFirstLevel) {
    const std::vector<std::string> pairs = {"1 1 2 3", "2 3 1 2", "3 2 3 1"};
    // Level 5 has one move, and that move meets its goal.
    const Value levels = Value::array({levelRow(1, 10, pairs, {1, 2, 3}, colorGoal(1, 2)),
                                       levelRow(4, 10, pairs, {1, 2, 3}, colorGoal(1, 2)),
                                       levelRow(5, 1, pairs, {1, 2, 3}, colorGoal(1, 2))});
    const std::string data = writeData(withLevels(levels));
    // The moves left when the goal was met are kept apart from those the bonus spent.
    struct Case {
        int level, movesLeft, movesLeftAtGoals;
    };
    for (const auto& [level, movesLeft, atGoals] : {Case{1, 9, 9}, Case{4, 0, 9}, Case{5, 0, 0}}) {
        const std::string range = std::to_string(level) + "-" + std::to_string(level);
        const BotOutput run = runBot({"play", "--data", data, "--levels", range, "--seed", "3"});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines().size(), 1u) << run.out;
        const Value line = parsed(run.lines()[0]);
        EXPECT_EQ(line["result"], "win") << level;
        EXPECT_EQ(line["moves"], 1) << level;
        EXPECT_EQ(line["movesLeft"], movesLeft) << level;
        EXPECT_EQ(line["movesLeftAtGoals"], atGoals) << level;
    }
}

TEST_F(LevelBotTest, OutOfMovesTheRunnerGivesUpAndALevelMissingFromTheDataIsSaid) {
    // One move for a goal no move can meet: the alert comes and is answered.
    const Value hopeless = levelRow(3, 1, SEVEN_RANDOM, {1, 2, 3}, colorGoal(1, 40));
    const std::string data = writeData(withLevels(Value::array({hopeless})));
    const BotOutput run = runBot({"play", "--data", data, "--levels", "3-4", "--seed", "5"});
    EXPECT_EQ(run.status, 1) << "level 4 is missing";
    ASSERT_EQ(run.lines().size(), 1u) << run.out;
    const Value line = parsed(run.lines()[0]);
    EXPECT_EQ(line["result"], "lose");
    EXPECT_EQ(line["moves"], 1);
    EXPECT_EQ(line["movesLeft"], 0);
    EXPECT_TRUE(line["movesLeftAtGoals"].is_null()) << "the goal was never reached";
    EXPECT_EQ(line["stars"], 0);
    EXPECT_EQ(run.err, "dromly-bot: level 4 is not in the game data\n");
    const Value goals = line["goals"];
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals[0]["amount"], 40);
    EXPECT_GT(goals[0]["left"].get<int>(), 0);
    EXPECT_LT(goals[0]["left"].get<int>(), 40) << "the one move took some reds";
}

// A level against the clock: a score to reach in the seconds given.
Value timeLevelRow(int number, int seconds, int score) {
    return Value::array(
        {number,
         "time",
         {10, 50, 100},
         {{"score", score}, {"time", seconds}, {"objectTypes", {1, 2, 3}}, {"tasks", Value::array()}},
         Value(SEVEN_RANDOM)});
}

TEST_F(LevelBotTest, ALevelAgainstTheClockIsPlayedOnTheFramesClockAndEndsWhenItsTimeIsUp) {
    // A score no twenty seconds can make loses when the clock stops; one the
    // first moves make wins, but only then: the clock decides the end.
    struct Case {
        int score;
        const char* result;
        const char* ending;
    };
    for (const auto& [score, result, ending] :
         {Case{1000000, "lose", "endTimeOut"}, Case{100, "win", "endSuccess"}}) {
        const std::string data = writeData(withLevels(Value::array({timeLevelRow(6, 20, score)})));
        const BotOutput run = runBot({"play", "--data", data, "--levels", "6", "--seed", "4"});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines().size(), 1u) << run.out;
        const Value line = parsed(run.lines()[0]);
        EXPECT_EQ(line["result"], result) << score;
        EXPECT_EQ(line["ending"], ending) << score;
        EXPECT_EQ(line["timeLeft"], 0) << score;
        // Twenty seconds are 1200 frames; the last move and the level's end
        // take a few seconds more.
        EXPECT_GE(line["frames"].get<int>(), 1200) << score;
        EXPECT_LT(line["frames"].get<int>(), 1200 + 20 * 60) << score;
        EXPECT_GT(line["moves"].get<int>(), 5) << "the bot plays until the time is up: " << score;
        EXPECT_EQ(line["stars"].get<int>() > 0, std::string(result) == "win") << score;
    }
}

// Levels without goals, played for their score on moves or on the clock,
// with stones among the cubes whose last layers the moves break: each is
// played to its end, won past the first star and lost short of it.
TEST_F(LevelBotTest, ALevelPlayedForItsScoreEndsWonPastItsFirstStarWithStonesOnItsBoard) {
    const std::vector<std::string> stones = {"6 6 6 6 6 6 6",   "6 414 6 6 6 414 6", "6 6 6 6 6 6 6",
                                             "6 6 6 414 6 6 6", "6 6 6 6 6 6 6",     "414 6 6 6 6 6 414",
                                             "6 6 6 6 6 6 6"};
    struct Case {
        const char* mode;
        int score;
        const char* result;
        const char* ending;
    };
    for (const auto& [mode, score, result, ending] :
         {Case{"time", 100, "win", "endSuccess"}, Case{"time", 1000000, "lose", "endTimeOut"},
          Case{"score", 100, "win", "endSuccess"}, Case{"score", 1000000, "lose", "endMovesOut"}}) {
        Value row = std::string(mode) == "time" ? timeLevelRow(6, 20, score)
                                                : levelRow(6, 12, stones, {1, 2, 3}, Value::array(), score);
        row[1] = mode;
        row[4] = Value(stones);
        const std::string data = writeData(withLevels(Value::array({row})));
        const BotOutput run = runBot({"play", "--data", data, "--levels", "6", "--seed", "4"});
        ASSERT_EQ(run.status, 0) << mode << " " << score << ": " << run.err;
        ASSERT_EQ(run.lines().size(), 1u) << run.out;
        const Value line = parsed(run.lines()[0]);
        EXPECT_EQ(line["result"], result) << mode << " " << score;
        EXPECT_EQ(line["ending"], ending) << mode << " " << score;
        EXPECT_GT(line["moves"].get<int>(), 5)
            << "played on after the stones broke: " << mode << " " << score;
        EXPECT_EQ(line["stars"].get<int>() > 0, std::string(result) == "win") << mode << " " << score;
    }
}

// A rig goal: nothing but the hammer removes a rig, so a runner that only
// taps groups and bombs never meets it; told to use the in-game boosters, it
// hammers the rig first, and the game replays its taps to the same win.
TEST_F(LevelBotTest, WithTheInGameBoostersTheRunnerHammersARigThatAGoalCounts) {
    const std::vector<std::string> rig = {"6 6 6 6 6", "6 6 6 6 6", "6 6 422 6 6", "6 6 6 6 6", "6 6 6 6 6"};
    const Value tasks = Value::array({{{"taskType", "specialTask"}, {"target", 422}, {"amount", 1}}});
    const Value row = levelRow(6, 8, rig, {1, 2, 3}, tasks);
    const std::string data = writeData(withLevels(Value::array({row})));
    struct Case {
        bool inGameBoosters;
        const char* result;
    };
    for (const auto& [inGameBoosters, result] : {Case{false, "lose"}, Case{true, "win"}}) {
        std::vector<std::string> args = {"play", "--data", data, "--levels", "6", "--seed", "4"};
        if (inGameBoosters)
            args.push_back("--in-game-boosters");
        const BotOutput run = runBot(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const Value line = parsed(run.lines().at(0));
        EXPECT_EQ(line["result"], result) << inGameBoosters;
        const std::string taps = line["taps"].get<std::string>();
        EXPECT_EQ(taps.rfind("booster1:2,2", 0) == 0, inGameBoosters) << taps;
        EXPECT_EQ(std::count(taps.begin(), taps.end(), ':'), inGameBoosters ? 1 : 0)
            << "one hammer: " << taps;
        if (!inGameBoosters)
            continue;
        const std::string level = writeFile("rig.json", row.dump());
        const BotOutput replayed =
            runBot({"replay", "--data", data, "--level", level, "--seed", "4", "--taps", taps});
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(parsed(replayed.lines().at(0))["result"], "win") << replayed.out;
    }
}

TEST_F(LevelBotTest, TheTapsOfARunAgainstTheClockReplayToTheSameScore) {
    const Value row = timeLevelRow(6, 15, 1000000);
    const std::string data = writeData(withLevels(Value::array({row})));
    const BotOutput played = runBot({"play", "--data", data, "--levels", "6", "--seed", "9"});
    ASSERT_EQ(played.status, 0) << played.err;
    const Value line = parsed(played.lines().at(0));
    ASSERT_EQ(line["ending"], "endTimeOut");
    const std::string level = writeFile("level.json", row.dump());
    const BotOutput replayed = runBot({"replay", "--data", data, "--level", level, "--seed", "9", "--taps",
                                       line["taps"].get<std::string>()});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    const Value again = parsed(replayed.lines().at(0));
    EXPECT_EQ(again["score"], line["score"]);
    EXPECT_EQ(again["moves"], line["moves"]);
    EXPECT_TRUE(again["timeLeft"].is_number()) << "the replay counts the clock too: " << replayed.out;
}

TEST_F(LevelBotTest, ALayoutWhereNoPairCanBeSetUpIsLostBeforeItsFirstMove) {
    // One cube of each colour: no group, no bomb, and no rearrangement
    // makes one, so the level ends at its build.
    const Value lonely = levelRow(2, 5, {"1 2", "3 9"}, {1, 2, 3}, colorGoal(1, 5));
    const std::string data = writeData(withLevels(Value::array({lonely})));
    const BotOutput run = runBot({"play", "--data", data, "--levels", "2", "--seed", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines().size(), 1u) << run.out;
    const Value line = parsed(run.lines()[0]);
    EXPECT_EQ(line["result"], "lose");
    EXPECT_EQ(line["moves"], 0);
    EXPECT_EQ(line["movesLeft"], 5);
    EXPECT_EQ(line["stars"], 0);
}

TEST_F(LevelBotTest, ALayoutWithoutAMoveIsRearrangedIntoOneBeforeTheFirstFrame) {
    const std::vector<std::string> checkerboard = {"1 2 1 2", "2 1 2 1", "1 2 1 2"};
    const Value row = levelRow(2, 10, checkerboard, {1, 2}, colorGoal(1, 5));
    const std::string data = writeData(packagedData());
    const std::string level = writeFile("level.json", row.dump());
    for (const char* seed : {"1", "2", "3"}) {
        const BotOutput run =
            runBot({"replay", "--data", data, "--level", level, "--seed", seed, "--taps", "0,0", "--print"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = run.lines();
        ASSERT_GE(lines.size(), 5u) << run.out;
        EXPECT_EQ(lines[0], "board build");
        std::vector<std::vector<std::string>> cells;
        std::map<std::string, int> count;
        for (std::size_t r = 1; r <= 3; ++r) {
            std::istringstream text(lines[r]);
            cells.emplace_back(std::istream_iterator<std::string>(text),
                               std::istream_iterator<std::string>());
            ASSERT_EQ(cells.back().size(), 4u) << lines[r];
            for (const std::string& cell : cells.back())
                ++count[cell];
        }
        EXPECT_EQ(count, (std::map<std::string, int>{{"1:1", 6}, {"2:2", 6}})) << "the same cubes";
        bool touching = false;
        for (std::size_t r = 0; r < 3; ++r) {
            for (std::size_t c = 0; c < 4; ++c) {
                touching |= c + 1 < 4 && cells[r][c] == cells[r][c + 1];
                touching |= r + 1 < 3 && cells[r][c] == cells[r + 1][c];
            }
        }
        EXPECT_TRUE(touching) << "seed " << seed << "\n" << run.out;
    }
}

// Two reds at the top left, a column of three greens at the right.
const std::vector<std::string> REPLAY_LAYOUT = {
    "1 1 2 3",
    "2 3 2 3",
    "3 2 1 3",
    "1 2 3 1",
};

TEST_F(LevelBotTest, ReplayPrintsTheBoardAfterTheBuildAndAfterEveryTap) {
    const Value row = levelRow(2, 10, REPLAY_LAYOUT, {1, 2, 3}, colorGoal(3, 5));
    const std::string data = writeData(packagedData());
    const std::string level = writeFile("level.json", row.dump());
    const BotOutput run =
        runBot({"replay", "--data", data, "--level", level, "--seed", "5", "--taps", "0,0;0,3", "--print"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = run.lines();
    ASSERT_EQ(lines.size(), 3u * 6 + 1) << run.out;
    const std::vector<std::string> headings = {"board build", "board tap 1 0,0", "board tap 2 0,3"};
    const std::regex grid(R"((j?\d+:\d+m?)( j?\d+:\d+m?){3})");
    const std::regex counters(R"(score \d+ movesLeft \d+ goals 3:\d+/\d+)");
    for (std::size_t board = 0; board < 3; ++board) {
        const std::size_t at = board * 6;
        EXPECT_EQ(lines[at], headings[board]);
        for (std::size_t r = 1; r <= 4; ++r)
            EXPECT_TRUE(std::regex_match(lines[at + r], grid)) << lines[at + r];
        EXPECT_TRUE(std::regex_match(lines[at + 5], counters)) << lines[at + 5];
    }
    EXPECT_EQ(lines[1], "1:1 1:1 2:2 3:3") << "the build, before the first frame";
    EXPECT_EQ(lines[4], "1:1 2:2 3:3 1:1");
    EXPECT_EQ(lines[5], "score 0 movesLeft 10 goals 3:5/5");
    EXPECT_EQ(lines[11], "score 20 movesLeft 9 goals 3:5/5") << "a pair of reds: 2 x match2";
    EXPECT_EQ(lines[17].substr(0, 20), "score 20 movesLeft 9") << "a lone cube makes no move";
    EXPECT_NE(lines[18].find("\"moves\":1"), std::string::npos) << lines[18];
}

TEST_F(LevelBotTest, EachKindOfBadInputGetsItsOneLineAndStatusOne) {
    const std::string data = writeData(packagedData());
    const std::string good =
        writeFile("good.json", levelRow(2, 1, REPLAY_LAYOUT, {1, 2, 3}, colorGoal(3, 5)).dump());
    struct BadCase {
        std::string level;
        std::string taps;
        std::string named;
    };
    const std::vector<BadCase> cases = {
        {writeFile("broken.json", "[2, \"tasks\", [30,"), "0,0", "is not JSON"},
        {writeFile("short.json", "[2, \"tasks\"]"), "0,0", "is not [number, mode"},
        {good, "4,0", "tap 1 (4,0) is outside the board"},
        {good, "0,-1", "tap 1 (0,-1) is outside the board"},
        // The one move is spent: the level is out of moves and over.
        {good, "0,0;2,2", "tap 2 (2,2) refused"},
    };
    for (const BadCase& c : cases) {
        const BotOutput run =
            runBot({"replay", "--data", data, "--level", c.level, "--seed", "1", "--taps", c.taps});
        EXPECT_EQ(run.status, 1) << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    const BotOutput usage = runBot({"replay", "--level", good});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage: dromly-bot play"), std::string::npos) << usage.err;
    const BotOutput help = runBot({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: dromly-bot play"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Exit status"), std::string::npos) << help.out;
}

// --- The runner's own classes ---------------------------------------------------------

class LevelRunTest : public BotFixture {};

TEST_F(LevelRunTest, EveryDecisionPointFindsTheGatesAtRest) {
    const Value data = withLevels(Value::array({levelRow(2, 30, SEVEN_RANDOM, {1, 2, 3}, colorGoal(1, 20))}));
    BotShell shell(data, 21);
    LevelRun run(shell, 2);
    ASSERT_TRUE(run.started());
    TapChooser chooser(Strategy::Goals);
    int decisions = 0;
    while (run.advance() == LevelRun::Stop::Decision) {
        ++decisions;
        EXPECT_EQ(DirtyManager::counter(), 0);
        EXPECT_EQ(PhysicsManager::forcePauseCount(), 0);
        EXPECT_EQ(GameController::lockBoardCount(), 0);
        std::optional<Tap> tap = chooser.choose();
        ASSERT_TRUE(tap);
        ASSERT_TRUE(run.tap(*tap));
    }
    EXPECT_TRUE(run.ended());
    EXPECT_GT(decisions, 1);
}

TEST_F(LevelRunTest, ABoardThatTakesNoTapForFiveMinutesIsStuckAndSaysWhy) {
    const Value data = withLevels(Value::array({levelRow(2, 30, SEVEN_RANDOM, {1, 2, 3}, colorGoal(1, 20))}));
    BotShell shell(data, 2);
    LevelRun run(shell, 2);
    ASSERT_EQ(run.advance(), LevelRun::Stop::Decision);
    GameController::setLockBoard(true);
    const double from = shell.clock().milliseconds();
    EXPECT_EQ(run.advance(), LevelRun::Stop::Stuck);
    EXPECT_NEAR(shell.clock().milliseconds() - from, LevelRun::STUCK_SECONDS * 1000, 20);
    EXPECT_NE(run.stuckReason().find("board lock 1"), std::string::npos) << run.stuckReason();
    GameController::setLockBoard(false);
}

TEST_F(LevelRunTest, TheLargestStrategyTakesTheBiggestGroupTopRowThenLeft) {
    std::vector<Candidate> candidates = {{{3, 0}, 2, false, false},
                                         {{0, 2}, 4, false, false},
                                         {{1, 1}, 4, false, false},
                                         {{5, 5}, 1, true, false}};
    EXPECT_EQ(TapChooser(Strategy::Largest).choose(candidates)->column, 1);
    candidates[0].servesGoal = true;
    const Tap goal = *TapChooser(Strategy::Goals).choose(candidates);
    EXPECT_EQ(goal.column, 3) << "a group serving an open goal first";
    TapChooser chooser(Strategy::Largest);
    chooser.noMoveAt({1, 1});
    chooser.noMoveAt({0, 2});
    chooser.noMoveAt({3, 0});
    EXPECT_EQ(chooser.choose(candidates)->column, 5) << "a bomb when no group is left";
    chooser.noMoveAt({5, 5});
    EXPECT_FALSE(chooser.choose(candidates));
    chooser.moveMade();
    EXPECT_TRUE(chooser.choose(candidates));
}

// The goals strategy aims as a player does: a baby penguin drops only when
// what lies below it in its column goes, so the pair under a wanted penguin
// comes before a bigger group, and when no group lies under it, a bomb whose
// blast frees its way (one in its column, a row bomb in a row below it); a
// stone breaks to the group beside it, so that pair comes first too. The
// largest strategy takes the bigger group each time.
TEST_F(LevelRunTest, TheGoalsStrategyAimsAtAWantedPenguinsWayAndAtAWantedObstacle) {
    struct Case {
        std::vector<std::string> layout;
        int target;
        Tap goals, largest;
    };
    const Case cases[] = {
        {{"2 201 3 2 3", "3 1 2 3 2", "2 1 3 2 3", "4 2 4 4 4"}, 201, {1, 1}, {2, 3}},
        {{"2 201 3 2 3", "3 101 2 3 2", "2 3 1 2 3", "4 2 4 4 4"}, 201, {1, 1}, {2, 3}},
        {{"2 201 3 2 3", "3 2 100 3 2", "2 3 1 2 3", "4 2 4 4 4"}, 201, {2, 1}, {2, 3}},
        {{"2 414 3 2 3", "3 1 2 3 2", "2 1 3 2 3", "4 2 4 4 4"}, 414, {1, 1}, {2, 3}},
    };
    for (const Case& c : cases) {
        const Value goal = Value::array({{{"taskType", "specialTask"}, {"target", c.target}, {"amount", 1}}});
        for (const auto& [strategy, expected] :
             {std::pair{Strategy::Goals, c.goals}, std::pair{Strategy::Largest, c.largest}}) {
            const Value data = withLevels(Value::array({levelRow(2, 30, c.layout, {1, 2, 3, 4}, goal)}));
            BotShell shell(data, 3);
            LevelRun run(shell, 2);
            ASSERT_EQ(run.advance(), LevelRun::Stop::Decision) << c.layout[0] << " " << c.layout[1];
            const std::optional<Tap> tap = TapChooser(strategy).choose();
            ASSERT_TRUE(tap) << c.layout[1];
            const std::string named =
                std::string(BotOptions::strategyName(strategy)) + " on " + c.layout[0] + " / " + c.layout[1];
            EXPECT_EQ(tap->column, expected.column) << named;
            EXPECT_EQ(tap->row, expected.row) << named;
        }
    }
}

}  // namespace
}  // namespace dromly::bot::testing
