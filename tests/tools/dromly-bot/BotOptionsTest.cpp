// The runner's command line: both commands with their options, the default
// strategy and runs, taps, and one line for each kind of bad option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BotOptions.h"

namespace dromly::bot {
namespace {

using Args = std::vector<std::string>;

// Each value here differs from what the next test expects when the option is left out (four runs
// against one, Largest against Goals), so a parser that skipped an option and kept its default
// would fail.
TEST(BotOptionsTest, PlayTakesItsRangeSeedRunsAndStrategy) {
    // The list starts at the command, without a program name. The result unpacks into the options,
    // which may be absent, and a text saying what was wrong.
    auto [options, problem] = BotOptions::parse({"play", "--data", "d.bin", "--levels", "3-7", "--seed", "41",
                                                 "--runs", "4", "--strategy", "largest"});
    // This has to be an ASSERT: the lines below dereference the options, which must not happen
    // when parsing failed.
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ(options->command, BotOptions::Command::Play);
    EXPECT_EQ(options->dataFile, "d.bin");
    EXPECT_EQ(options->firstLevel, 3);
    EXPECT_EQ(options->lastLevel, 7);
    EXPECT_EQ(options->seed, 41u);
    EXPECT_EQ(options->runs, 4);
    EXPECT_EQ(options->strategy, Strategy::Largest);
}

// Only the level range and the seed are given, the least that play accepts.
TEST(BotOptionsTest, PlayDefaultsToOneRunOfTheGoalsStrategyOnThePackagedData) {
    auto [options, problem] = BotOptions::parse({"play", "--levels", "5", "--seed", "1"});
    ASSERT_TRUE(options) << problem;
    // A single number is a range of one level, so "5" sets both ends to 5.
    EXPECT_EQ(options->firstLevel, 5);
    EXPECT_EQ(options->lastLevel, 5);
    EXPECT_EQ(options->runs, 1);
    EXPECT_EQ(options->strategy, Strategy::Goals);
    // The parser leaves the name empty when --data is absent and does not fill in a path.
    EXPECT_TRUE(options->dataFile.empty());
}

// The taps text is untidy on purpose: the spaces around 3 are dropped and the last semicolon opens
// no third tap, so "0,1; 3 ,4;" gives two taps.
TEST(BotOptionsTest, ReplayTakesALevelRowTapsAndPrint) {
    auto [options, problem] = BotOptions::parse(
        {"replay", "--level", "row.json", "--seed", "2", "--taps", "0,1; 3 ,4;", "--print"});
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ(options->command, BotOptions::Command::Replay);
    EXPECT_EQ(options->levelFile, "row.json");
    ASSERT_EQ(options->taps.size(), 2u);
    // The column comes before the row, so " 3 ,4" is column 3, row 4.
    EXPECT_EQ(options->taps[1].column, 3);
    EXPECT_EQ(options->taps[1].row, 4);
    EXPECT_TRUE(options->print);
}

TEST(BotOptionsTest, BothCommandsTakeADifficultyConfigurationAndThePlayersAttempts) {
    // One list serves both commands, so it holds what each requires: --levels for play, --level
    // and --taps for replay. Each command must therefore accept the other's options here.
    for (const char* command : {"play", "replay"}) {
        auto [options, problem] =
            BotOptions::parse({command, "--levels", "4", "--level", "r.json", "--seed", "1", "--taps", "1,1",
                               "--rig", "rig.json", "--fails", "3", "--close", "2"});
        ASSERT_TRUE(options) << problem;
        EXPECT_EQ(options->rigFile, "rig.json");
        EXPECT_EQ(options->attempts.fails, 3);
        EXPECT_EQ(options->attempts.close, 2);
    }
    auto [fresh, problem] = BotOptions::parse({"play", "--levels", "4", "--seed", "1"});
    ASSERT_TRUE(fresh) << problem;
    EXPECT_TRUE(fresh->rigFile.empty());
    EXPECT_EQ(fresh->attempts.fails, 0) << "a new player";
    EXPECT_EQ(fresh->attempts.close, 0);
    // The help is searched for exact text, so rewording these entries means changing the test too.
    EXPECT_NE(BotOptions::help().find("--rig"), std::string::npos);
    EXPECT_NE(BotOptions::help().find("--fails N, --close N"), std::string::npos);
}

TEST(BotOptionsTest, PlayMayUseTheInGameBoostersAndReplayLeavesThemToItsTaps) {
    auto [play, problem] = BotOptions::parse({"play", "--levels", "3", "--seed", "1", "--in-game-boosters"});
    ASSERT_TRUE(play) << problem;
    EXPECT_TRUE(play->useInGameBoosters);
    auto [plain, plainProblem] = BotOptions::parse({"play", "--levels", "3", "--seed", "1"});
    ASSERT_TRUE(plain) << plainProblem;
    EXPECT_FALSE(plain->useInGameBoosters);
    // Everything else replay needs is present, so only the flag can cause the refusal. The message
    // is compared whole, not by a fragment.
    auto [replay, replayProblem] = BotOptions::parse(
        {"replay", "--level", "r.json", "--seed", "2", "--taps", "1,1", "--in-game-boosters"});
    EXPECT_FALSE(replay);
    EXPECT_EQ(replayProblem, "--in-game-boosters is an option of play");
    EXPECT_NE(BotOptions::help().find("--in-game-boosters"), std::string::npos);
}

TEST(BotOptionsTest, TapsMayArmAnInGameBoosterAndBothCommandsTakeTheStartsBoosters) {
    // A tap may carry a booster name before a colon, and the space after the comma in the boosters
    // list is not part of the second name.
    auto [replay, problem] = BotOptions::parse({"replay", "--level", "r.json", "--seed", "2", "--taps",
                                                "booster2:4,4;1,1", "--boosters", "stripes, colorBomb"});
    ASSERT_TRUE(replay) << problem;
    ASSERT_EQ(replay->taps.size(), 2u);
    EXPECT_EQ(replay->taps[0], Tap(4, 4, "booster2"));
    // A tap written without a name must equal one built from column and row alone.
    EXPECT_EQ(replay->taps[1], Tap(1, 1));
    EXPECT_EQ(replay->boosters, (std::vector<std::string>{"stripes", "colorBomb"}));
    auto [play, playProblem] =
        BotOptions::parse({"play", "--levels", "3", "--seed", "1", "--boosters", "areaBomb"});
    ASSERT_TRUE(play) << playProblem;
    EXPECT_EQ(play->boosters, std::vector<std::string>{"areaBomb"});
    EXPECT_NE(BotOptions::help().find("NAME:col,row"), std::string::npos);
    EXPECT_NE(BotOptions::help().find("--boosters"), std::string::npos);
}

struct BadCase {
    Args args;
    // A fragment the message must contain, not the whole message.
    std::string named;
};

TEST(BotOptionsTest, EachBadCommandLineSaysWhatIsWrong) {
    // Most rows spoil one thing in an otherwise complete line. Where "--levels" ends the line the
    // seed is missing too, yet the absent value must be the one reported. The limits show as well:
    // "9-3" runs backwards, 0 runs is too few, "1;2" has taps without a row, and an empty boosters
    // list is refused although leaving the option out is fine.
    const std::vector<BadCase> cases = {
        {{}, "no command"},
        {{"fly"}, "unknown command"},
        {{"play", "--seed", "1"}, "--levels"},
        {{"play", "--levels", "9-3", "--seed", "1"}, "--levels"},
        {{"play", "--levels", "1-2"}, "--seed is missing"},
        {{"play", "--levels", "1-2", "--seed", "x"}, "--seed"},
        {{"play", "--levels", "1-2", "--seed", "1", "--runs", "0"}, "--runs"},
        {{"play", "--levels", "1-2", "--seed", "1", "--strategy", "best"}, "--strategy"},
        {{"play", "--levels", "1-2", "--seed", "1", "--speed", "3"}, "unknown option --speed"},
        {{"play", "--levels"}, "needs a value"},
        {{"replay", "--seed", "1", "--taps", "1,1"}, "--level"},
        {{"replay", "--level", "r.json", "--seed", "1"}, "--taps"},
        {{"replay", "--level", "r.json", "--seed", "1", "--taps", "1;2"}, "--taps"},
        {{"replay", "--level", "r.json", "--seed", "1", "--taps", "1,a"}, "--taps"},
        {{"play", "--levels", "1", "--seed", "1", "--fails", "-1"}, "--fails"},
        {{"play", "--levels", "1", "--seed", "1", "--close", "two"}, "--close"},
        {{"play", "--levels", "1", "--seed", "1", "--rig"}, "needs a value"},
        {{"replay", "--level", "r.json", "--seed", "1", "--taps", "booster9:1,1"}, "booster1"},
        {{"play", "--levels", "1", "--seed", "1", "--boosters", "stripes,hammer"}, "--boosters"},
        {{"play", "--levels", "1", "--seed", "1", "--boosters", ""}, "--boosters"},
    };
    for (const BadCase& c : cases) {
        auto [options, problem] = BotOptions::parse(c.args);
        EXPECT_FALSE(options);
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
        // Even a newline at the end of the message fails this.
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line: " << problem;
    }
}

}  // namespace
}  // namespace dromly::bot
