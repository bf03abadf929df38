// `dromly-bot loop` deals the end-game loop's levels as the game's loop model
// does: for a stored seed and a set's description, one line per position;
// data without END_GAME says so with status 1, and a bad command line ends
// with status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BotOptions.h"
#include "tests/tools/dromly-bot/BotFixture.h"

namespace dromly::bot::testing {
namespace {

using platform::Value;

// Both ends are included, so numbers(1, 10) holds ten entries; a first above last gives an empty
// list.
Value numbers(int first, int last) {
    Value list = Value::array();
    for (int n = first; n <= last; ++n)
        list.push_back(n);
    return list;
}

class LoopCommandTest : public BotFixture {
protected:
    // The packaged data with pools 1-10, 101-110 and 201-210, the weights
    // [60, 30, 10] over positions 1 to 15 for sets 1-2, and a preset level 55 at
    // position 2 from set 3 on.
    static Value loopData() {
        // Builds the entry for one range of sets. The preset list is read by position from index
        // 0, and a 0 leaves that position to the deal: {0, 55} fixes level 55 at position 2 and
        // nothing at position 1.
        auto description = [](Value range, Value preset) {
            return Value{
                {"range", std::move(range)},
                {"numLevels", 15},
                {"rewardLevels", {5, 10, 15}},
                {"rewards", {{{"coins", 10}}, {{"coins", 20}}, {{"coins", 30}}}},
                {"winCoinReward", 20},
                {"exactPreset", std::move(preset)},
                {"difficultyProbability", {{{"levelsRange", {1, 15}}, {"difficultyChance", {60, 30, 10}}}}}};
        };
        Value data = packagedData();
        data["END_GAME"] = {{"info", {description({1, 2}, Value::array()), description({3, 99}, {0, 55})}}};
        // The pools do not overlap, so a printed level tells which pool it came from: 105 is a
        // MEDIUM one, 10 an EASY one.
        data["LEVEL_POOL"] = {
            {"EASY", numbers(1, 10)}, {"MEDIUM", numbers(101, 110)}, {"HARD", numbers(201, 210)}};
        return data;
    }
};

TEST_F(LoopCommandTest, ASeedDealsItsLevelsPositionByPosition) {
    const std::string data = writeData(loopData());
    struct Case {
        std::vector<std::string> extra;
        std::vector<std::string> lines;
    };
    // The first case names no set and gets set 1, which has no preset. Set 3 gets the same levels
    // from the same seed with 55 put in at position 2: 107 and 104 each come one position later,
    // and level 10 falls outside the four asked for.
    const std::vector<Case> cases = {
        {{}, {"position 1 level 105", "position 2 level 107", "position 3 level 104", "position 4 level 10"}},
        {{"--set", "3"},
         {"position 1 level 105", "position 2 level 55", "position 3 level 107", "position 4 level 104"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"loop", "--data", data, "--seed", "1234561", "--positions", "4"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const BotOutput run = runBot(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.lines(), c.lines);
    }
}

TEST_F(LoopCommandTest, ANegativeStoredSeedDealsLikeItsUnsignedForm) {
    const std::string data = writeData(loopData());
    // Read as unsigned 32 bits this seed is 3000001000, more than an int can hold, so it has to be
    // passed in its negative form.
    const BotOutput stored = runBot({"loop", "--data", data, "--seed", "-1294966296", "--positions", "15"});
    EXPECT_EQ(stored.status, 0) << stored.err;
    EXPECT_EQ(stored.lines().size(), 15u);
    const BotOutput again = runBot({"loop", "--data", data, "--seed", "-1294966296", "--positions", "15"});
    EXPECT_EQ(again.out, stored.out);
    // The same digits without the sign must deal something else, which shows that the sign takes
    // part in the deal.
    const BotOutput other = runBot({"loop", "--data", data, "--seed", "1294966296", "--positions", "15"});
    EXPECT_NE(other.out, stored.out);
}

TEST_F(LoopCommandTest, TheShippedDataDealsAFullSetOfShippedLevels) {
    const BotOutput run = runBot({"loop", "--seed", "1234561", "--positions", "15"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines().size(), 15u);
    for (const std::string& line : run.lines()) {
        const int level = std::stoi(line.substr(line.rfind(' ') + 1));
        EXPECT_GE(level, 2) << line;
        EXPECT_LE(level, 60) << line;
    }
}

TEST_F(LoopCommandTest, DataWithoutTheLoopAndABadCommandLineEachSaySo) {
    Value noLoop = packagedData();
    noLoop.erase("END_GAME");
    // The command line is right here and the data is not, hence status 1 rather than 2, with the
    // reason on the error stream and no position printed.
    const BotOutput missing =
        runBot({"loop", "--data", writeData(noLoop), "--seed", "1234561", "--positions", "3"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("END_GAME"), std::string::npos) << missing.err;
    EXPECT_TRUE(missing.out.empty()) << missing.out;

    // In order: a fraction, a word, a seed one above the largest 32-bit int, no positions, zero
    // positions, set 0 and no seed.
    const std::vector<std::vector<std::string>> bad = {
        {"loop", "--seed", "12.5", "--positions", "3"},
        {"loop", "--seed", "x", "--positions", "3"},
        {"loop", "--seed", "2147483648", "--positions", "3"},
        {"loop", "--seed", "5"},
        {"loop", "--seed", "5", "--positions", "0"},
        {"loop", "--seed", "5", "--positions", "3", "--set", "0"},
        {"loop", "--positions", "3"},
    };
    for (const auto& args : bad) {
        const BotOutput run = runBot(args);
        EXPECT_EQ(run.status, 2) << args[2] << " " << args[3];
        EXPECT_NE(run.err.find("usage: dromly-bot"), std::string::npos) << run.err;
    }
    // Help that was asked for goes to standard output, while the usage after a bad line goes to
    // the error stream.
    const BotOutput help = runBot({"loop", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("dromly-bot loop [--data FILE] --seed S [--set N] --positions P"),
              std::string::npos);
}

TEST(LoopOptionsTest, LoopTakesASignedSeedASetAndPositions) {
    auto [options, problem] = BotOptions::parse(
        {"loop", "--data", "d.json", "--seed", "-1294966296", "--set", "1000", "--positions", "15"});
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ(options->command, BotOptions::Command::Loop);
    EXPECT_EQ(options->loopSeed, -1294966296);
    EXPECT_EQ(options->set, 1000);
    EXPECT_EQ(options->positions, 15);
    // With --set left out the set must come out as 1, which the first dealing case above relies
    // on.
    auto [defaults, why] = BotOptions::parse({"loop", "--seed", "7", "--positions", "2"});
    ASSERT_TRUE(defaults) << why;
    EXPECT_EQ(defaults->set, 1);
}

}  // namespace
}  // namespace dromly::bot::testing
