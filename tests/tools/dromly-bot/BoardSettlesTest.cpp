// Boards that once never came to rest: the shipped level 46, won by a row
// bomb set off while it passed through a hole in the level-end bonus, and a
// layout too tall for the board to show, which the runner refuses as the
// catalogue does.
#include "BotFixture.h"

namespace dromly::bot::testing {
namespace {

class BoardSettlesTest : public BotFixture {
protected:
    static const platform::Value& shippedRow(int number) {
        static const platform::Value none;
        for (const platform::Value& row : packagedData()["LEVELS"]) {
            if (row.is_array() && !row.empty() && row[0] == number)
                return row;
        }
        ADD_FAILURE() << "no level " << number << " in the packaged data";
        return none;
    }
};

// The taps the random strategy takes on level 46 with seed 5012; the last
// meets both goals with a row bomb left resting over the holes of row 5.
const char* LEVEL_46_TAPS =
    "3,7;8,2;8,8;2,0;0,8;0,6;3,6;3,6;6,2;1,7;6,2;0,5;1,0;5,6;2,2;1,3;2,7;5,2;0,5;4,2;"
    "0,5;1,1;7,2;2,8;1,1;1,3;4,6;1,4;1,7;0,0;5,7;1,7;4,6;6,1;0,2;1,4;7,7;5,1;5,0";

TEST_F(BoardSettlesTest, TheShippedLevel46SettlesAfterEveryTapAndTheBonusEndsTheLevel) {
    const std::string row = writeFile("level46.json", shippedRow(46).dump());
    const BotOutput replay = runBot({"replay", "--level", row, "--seed", "5012", "--taps", LEVEL_46_TAPS});
    ASSERT_EQ(replay.status, 0) << replay.err;
    ASSERT_FALSE(replay.lines().empty());
    const platform::Value result = platform::Value::parse(replay.lines().back());
    EXPECT_EQ(result["result"], "win") << replay.out;
    EXPECT_EQ(result["moves"], 38);

    const BotOutput play = runBot({"play", "--levels", "46-46", "--seed", "5012", "--strategy", "random"});
    ASSERT_EQ(play.status, 0) << play.err;
    ASSERT_EQ(play.lines().size(), 1u) << play.out;
    const platform::Value line = platform::Value::parse(play.lines()[0]);
    EXPECT_EQ(line["result"], "win");
    EXPECT_EQ(line["taps"], LEVEL_46_TAPS) << "the same run as the replay";
}

TEST_F(BoardSettlesTest, ALayoutTallerThanTheBoardCanShowIsRefusedSayingItsSize) {
    std::vector<std::string> tall(16, "1 2 3 1 2 3 1 2 3");
    const std::string row =
        writeFile("tall.json", levelRow(47, 20, tall, {1, 2, 3}, colorGoal(1, 10)).dump());
    const BotOutput run = runBot({"replay", "--level", row, "--seed", "1", "--taps", "0,0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "dromly-bot: the level row in " + row +
                           " cannot be a level: level 47: its layout of 16 rows by 9 columns is larger than "
                           "the 9 by 9 the board can show\n");
    EXPECT_TRUE(run.out.empty()) << run.out;
}

}  // namespace
}  // namespace dromly::bot::testing
