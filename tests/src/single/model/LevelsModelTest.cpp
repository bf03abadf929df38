/*
 * Feeds the level catalogue small hand-written tables and checks what it makes of them: levels,
 * locks, chests, map animations, star thresholds and the reduced move counts for paying players.
 * Tables are positional JSON rows, and a new load replaces what the same table gave before. Some
 * answers also depend on state outside the catalogue, namely the registered batching
 * configuration, the end-game loop, the user model and two static split settings, so the tests set
 * these before asking. Bad rows are dropped one at a time, and the fixture's console lines show
 * which row was dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "single/model/BoardConfig.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "tests/src/single/ShellFixture.h"

namespace dromly::testing {
namespace {

using platform::Value;

// A row of LEVELS with the settings and layout that matter to the test.
Value levelRow(int32_t number, const Value& settings = Value::object(), const Value& stars = {30, 60, 100}) {
    return Value::array({number, "tasks", stars, settings, Value::array({"1 2 3"})});
}

// Gives each test a started mobile shell with a first context, from which the catalogue is
// fetched. The base SetUp has to run before startMobile and firstContext.
class LevelsModelTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        startMobile(androidFacts(), 1080, 2340);
        firstContext();
    }
    void TearDown() override {
        // The split settings are static members and outlive the context, so a percentage left here
        // would change the moves in the next test.
        LevelsModel::movesSplitPercent = 0;
        LevelsModel::movesSplitMax = 0;
        ShellFixture::TearDown();
    }

    LevelsModel& levels() { return Context::levelsModel(); }
    std::vector<std::string> linesOf(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : console) {
            // A match at position 0 with the search limited to 0 means that the line starts with
            // the prefix.
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(LevelsModelTest, LevelsAreIndexedByNumber) {
    levels().loadLevels(Value::array({levelRow(1), levelRow(2), levelRow(4)}));
    // The list is sized by the highest number, not by the row count: level 4 needs the slots 0 to
    // 4. Slots 0 and 3 stay null, and numbers outside the list give null as well.
    EXPECT_EQ(levels().levels().size(), 5u);
    EXPECT_EQ(levels().getLevel(3), nullptr);
    EXPECT_EQ(levels().getLevel(0), nullptr);
    EXPECT_EQ(levels().getLevel(-1), nullptr);
    EXPECT_EQ(levels().getLevel(99), nullptr);
    ASSERT_NE(levels().getLevel(4), nullptr);
    EXPECT_EQ(levels().getLevel(4)->number(), 4);
    EXPECT_EQ(levels().getLevel(4)->entryPointsRowThreshold(), BoardConfig::ENTRY_POINTS_ROW_THRESHOLD);
    // Level 3 has no row, so it is not allowed even though its number lies below the last one.
    EXPECT_FALSE(levels().isAllowedLevel(3));
    EXPECT_TRUE(levels().isAllowedLevel(4));
    EXPECT_EQ(levels().maxBatchedLevel(), 4);
    EXPECT_EQ(levels().getMode(2), "tasks");
    EXPECT_EQ(levels().getModeTexture(2), "tasksMode");
}

TEST_F(LevelsModelTest, ALaterRowOfTheSameNumberWins) {
    levels().loadLevels(
        Value::array({levelRow(2, {{"moves", 10}}), levelRow(1), levelRow(2, {{"moves", 30}})}));
    EXPECT_EQ(levels().getLevel(2)->moves(), 30);
    levels().loadLevels(Value::array({levelRow(1)}));
    // The reload drops level 2 instead of merging, which leaves the slots 0 and 1.
    EXPECT_EQ(levels().levels().size(), 2u);
    levels().loadLevels(nullptr);
    EXPECT_TRUE(levels().levels().empty());
    EXPECT_EQ(levels().maxBatchedLevel(), 0);
}

TEST_F(LevelsModelTest, BatchingConfigurationNamesTheLastReleasedLevel) {
    levels().loadLevels(Value::array({levelRow(1), levelRow(2), levelRow(4)}));
    EXPECT_EQ(levels().batchedLevelsReleaseDate(), "...");
    Context::registerConfig({{"LEVELS_BATCHING", {{"maxLevel", 2}, {"releaseDate", "in May"}}}});
    EXPECT_EQ(levels().maxBatchedLevel(), 2);
    EXPECT_EQ(levels().batchedLevelsReleaseDate(), "in May");
    // A maxLevel of 0 counts as no batching, so the last loaded level and the placeholder date
    // come back.
    Context::registerConfig({{"LEVELS_BATCHING", {{"maxLevel", 0}, {"releaseDate", ""}}}});
    EXPECT_EQ(levels().maxBatchedLevel(), 4);
    EXPECT_EQ(levels().batchedLevelsReleaseDate(), "...");
    // A batch reaching past the rows the data holds yet ends at the last one.
    Context::registerConfig({{"LEVELS_BATCHING", {{"maxLevel", 200}, {"releaseDate", "in May"}}}});
    EXPECT_EQ(levels().maxBatchedLevel(), 4);
}

// A threshold is the level's score times the star's percent, with 100 appended to the listed
// percents. Level 7 lists 20 and 50 for a score of 1000 and gives 200, 500 and 1000.
TEST_F(LevelsModelTest, ThresholdsArePercentsOfTheScore) {
    levels().loadLevels(Value::parse(
        R"([[7,"tasks",[20,50],{"score":1000,"moves":25,"objectTypes":[1,2,3]},["  1  2   3 ","j3 - 9"],"10,20"],
            [8,"score",[30],{"score":999},["1"]]])"));
    std::vector<int32_t> thresholds;
    for (int32_t t = 1; t <= 3; ++t)
        thresholds.push_back(levels().getLevelThreshold(t, 7));
    EXPECT_EQ(thresholds, (std::vector<int32_t>{200, 500, 1000}));
    // One percent and the appended 100: the third star has no percent.
    EXPECT_EQ(levels().getLevelThreshold(1, 8), 299);
    EXPECT_EQ(levels().getLevelThreshold(2, 8), 999);
    EXPECT_EQ(levels().getLevelThreshold(3, 8), 0);
    // Star numbers start at 1, so 0 gives 0, as does level 6, which is not loaded.
    EXPECT_EQ(levels().getLevelThreshold(0, 7), 0);
    EXPECT_EQ(levels().getLevelThreshold(1, 6), 0);
}

TEST_F(LevelsModelTest, AnEndGameSetScalesTheThresholds) {
    levels().loadLevels(Value::parse(R"([[7,"tasks",[20,50],{"score":1000},["1"]]])"));
    EndGameLoopModel& loop = Context::endGameLoopModel();
    loop.loadGameData({{"END_GAME", {{"scoreRequireMultiplier", 1.5}}}});
    // The factor is already loaded but has no effect until a set is started; from then on 200
    // becomes 200 * 1.5 = 300.
    EXPECT_EQ(levels().getLevelThreshold(1, 7), 200);
    loop.setIsSetStarted(true);
    std::vector<int32_t> thresholds;
    for (int32_t t = 1; t <= 3; ++t)
        thresholds.push_back(levels().getLevelThreshold(t, 7));
    EXPECT_EQ(thresholds, (std::vector<int32_t>{300, 750, 1500}));
    // Without a usable factor a set keeps the level's own thresholds.
    loop.loadGameData({{"END_GAME", Value::object()}});
    EXPECT_EQ(loop.scoreRequireMultiplier(), 1);
    EXPECT_EQ(levels().getLevelThreshold(3, 7), 1000);
    // A factor that is no number is treated like a missing one, so the third star stays at 1000
    // and does not fall to 0.
    loop.loadGameData({{"END_GAME", {{"scoreRequireMultiplier", "x"}}}});
    EXPECT_EQ(levels().getLevelThreshold(3, 7), 1000);
    loop.setIsSetStarted(false);
}

// A split takes movesSplitPercent of the moves, at most movesSplitMax, and rounds to the nearest
// whole move. 30 would lose 6 but is capped at 3, giving 27; 12 loses 2.4 and 13 loses 2.6, and
// both end at 10. Level 4 has its own buyerMoves and takes 25 directly, although that is 15 fewer
// than its 40 and far past the cap.
TEST_F(LevelsModelTest, MovesSplitForPayingPlayersOncePerRun) {
    levels().loadLevels(
        Value::array({levelRow(1, {{"moves", 30}}), levelRow(2, {{"moves", 12}}),
                      levelRow(3, {{"moves", 13}}), levelRow(4, {{"moves", 40}, {"buyerMoves", 25}})}));
    LevelsModel::movesSplitPercent = 20;
    LevelsModel::movesSplitMax = 3;
    levels().splitMoves();
    std::vector<int32_t> moves;
    for (int32_t n = 1; n <= 4; ++n)
        moves.push_back(levels().getLevel(n)->moves());
    EXPECT_EQ(moves, (std::vector<int32_t>{27, 10, 10, 25}));
    // A second split in the same run must change nothing; applied again, it would take another 3
    // moves and leave 24.
    levels().splitMoves();
    EXPECT_EQ(levels().getLevel(1)->moves(), 27);
    // Levels loaded again later in the run keep their full moves.
    levels().loadLevels(Value::array({levelRow(1, {{"moves", 30}})}));
    levels().splitMoves();
    EXPECT_EQ(levels().getLevel(1)->moves(), 30);
}

// movesSplitMax is 0 here, so the percentage takes nothing from level 1. Levels 2 and 3 have the
// same settings, and the argument 2 makes the difference: level 2 keeps its 40 moves and level 3
// changes to its buyerMoves.
TEST_F(LevelsModelTest, MovesSplitWithoutACapChangesOnlyBuyerLevels) {
    levels().loadLevels(
        Value::array({levelRow(1, {{"moves", 30}}), levelRow(2, {{"moves", 40}, {"buyerMoves", 25}}),
                      levelRow(3, {{"moves", 40}, {"buyerMoves", 25}})}));
    LevelsModel::movesSplitPercent = 20;
    levels().splitMoves(2);
    EXPECT_EQ(levels().getLevel(1)->moves(), 30);
    EXPECT_EQ(levels().getLevel(2)->moves(), 40);
    EXPECT_EQ(levels().getLevel(3)->moves(), 25);
}

TEST_F(LevelsModelTest, MovesSplitWaitsForAPercentage) {
    levels().loadLevels(Value::array({levelRow(1, {{"moves", 30}, {"buyerMoves", 25}})}));
    // With the percentage still at 0 this call does nothing, and it must not use up the single
    // split of the run: the call after the percentage is set still takes effect.
    levels().splitMoves();
    EXPECT_EQ(levels().getLevel(1)->moves(), 30);
    LevelsModel::movesSplitPercent = 10;
    levels().splitMoves();
    EXPECT_EQ(levels().getLevel(1)->moves(), 25);
}

// No user record is loaded here, so the player's lock value is 0.
TEST_F(LevelsModelTest, ALockHoldsBackItsLevelAndTheOnesAfter) {
    std::vector<Value> rows;
    for (int32_t n = 48; n <= 51; ++n)
        rows.push_back(levelRow(n));
    levels().loadLevels(Value(rows));
    ASSERT_EQ(Context::userModel().value(), 0);
    // The columns are lock number, level, required value, position as "x,y" text, and map. The
    // player holds 0 and the lock asks for 100, so 50 and 51 are refused while 49, below the lock,
    // stays open.
    levels().loadLocks(Value::parse(R"([[1,50,100,"120,340",2]])"));
    EXPECT_TRUE(levels().isAllowedLevel(49));
    EXPECT_FALSE(levels().isAllowedLevel(50));
    EXPECT_FALSE(levels().isAllowedLevel(51));
    ASSERT_EQ(levels().locks().size(), 1u);
    const LockVO& lock = levels().locks()[0];
    EXPECT_EQ(lock.lockNo(), 1);
    EXPECT_EQ(lock.levelNo(), 50);
    EXPECT_EQ(lock.value(), 100);
    EXPECT_EQ(lock.pos(), platform::Point(120, 340));
    EXPECT_EQ(lock.map(), 2);
    // A lock asking for no more than the player holds lets the level through.
    levels().loadLocks(Value::parse(R"([[1,50,0]])"));
    EXPECT_TRUE(levels().isAllowedLevel(50));
}

TEST_F(LevelsModelTest, LocksAndChestsWithoutAPositionSitAtTheOrigin) {
    levels().loadLocks(Value::parse(R"([[1,50,100]])"));
    // A chest row holds its number, the stars, a reward object, and optionally a position and a
    // map. A currency missing from the reward reads as 0, and getChest looks up by the number in
    // the row, not by its place in the table.
    levels().loadChests(Value::parse(R"([[3,45,{"coins":500}],[4,60,{"coins":10,"cash":2},"5,6",1]])"));
    EXPECT_EQ(levels().locks()[0].pos(), platform::Point(0, 0));
    EXPECT_EQ(levels().locks()[0].map(), 0);
    ASSERT_EQ(levels().chests().size(), 2u);
    const ChestVO* chest = levels().getChest(3);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->stars(), 45);
    EXPECT_EQ(chest->coins(), 500);
    EXPECT_EQ(chest->cash(), 0);
    EXPECT_EQ(chest->pos(), platform::Point(0, 0));
    EXPECT_EQ(chest->map(), 0);
    EXPECT_EQ(levels().getChest(4)->pos(), platform::Point(5, 6));
    EXPECT_EQ(levels().getChest(9), nullptr);
}

// Animations are keyed by id, and each missing setting takes its own default: the bird gives x but
// no y, so y alone falls back to -10000.
TEST_F(LevelsModelTest, MapAnimationsKeepTheirDefaults) {
    levels().loadAnimations(Value::parse(R"([{"id":"seal1","type":"seal"},{"id":"bird","type":"gull","x":40,
        "scale":0.5,"delay":[2,5],"irregular":true}])"));
    ASSERT_EQ(levels().animations().size(), 2u);
    const MapAnimationVO2& seal = levels().animations().at("seal1");
    EXPECT_EQ(seal.type(), "seal");
    EXPECT_EQ(seal.x(), -10000);
    EXPECT_EQ(seal.y(), -10000);
    EXPECT_EQ(seal.scale(), 1);
    EXPECT_EQ(seal.speed(), 0);
    EXPECT_FALSE(seal.irregular());
    EXPECT_TRUE(seal.delay().empty());
    const MapAnimationVO2& bird = levels().animations().at("bird");
    EXPECT_EQ(bird.x(), 40);
    EXPECT_EQ(bird.y(), -10000);
    EXPECT_EQ(bird.scale(), 0.5);
    EXPECT_EQ(bird.delay(), (std::vector<double>{2, 5}));
    EXPECT_TRUE(bird.irregular());
}

TEST_F(LevelsModelTest, MapSliceAndCurrentLevelQuestions) {
    levels().loadLevels(Value::array(
        {levelRow(1, {{"mapSlice", 3}, {"objectTypes", {1, 2, 4, 5}}, {"isRigged", true}}), levelRow(2)}));
    EXPECT_EQ(levels().getLevelMapSlice(1), 3);
    // Both a level without the setting and a level that is not loaded answer -1.
    EXPECT_EQ(levels().getLevelMapSlice(2), -1);
    EXPECT_EQ(levels().getLevelMapSlice(7), -1);
    // Before a level is chosen the current level is 0, which has no entry; the questions then
    // answer 0 and false.
    EXPECT_EQ(Context::userModel().currentLevel(), 0);
    EXPECT_EQ(levels().currentLevelColorCount(), 0);
    EXPECT_FALSE(levels().isCurrentLevelRigged());
    Context::userModel().setCurrentLevel(1);
    // The count is the number of entries in objectTypes, 4 here, not the highest type, which is 5.
    EXPECT_EQ(levels().currentLevelColorCount(), 4);
    EXPECT_TRUE(levels().isCurrentLevelRigged());
    Context::userModel().setCurrentLevel(2);
    EXPECT_FALSE(levels().isCurrentLevelRigged());
}

// Corrupt rows among good ones: the good levels load and every bad row says
// once, with its position, why it was left out.
TEST_F(LevelsModelTest, CorruptRowsAreSkippedWithOneLineEach) {
    // Rows count from 0, so the good levels 1, 3 and 9 sit at positions 0, 3 and 10. Among the bad
    // ones are a huge number, a number of 0, a fractional number, a missing layout, a layout that
    // is plain text and null settings.
    const Value table = Value::parse(R"([
        [1,"tasks",[30,60,100],{"moves":20},["1 2"]],
        "not a row",
        [2000000000,"tasks",[30,60,100],{},["1"]],
        [3,"tasks",[30,60,100],{"moves":20},["1 2"]],
        [0,"tasks",[30,60,100],{},["1"]],
        [4.5,"tasks",[30,60,100],{},["1"]],
        [5,"tasks",[30,60,100]],
        [6,"tasks",[30,60,100],{},"1 2"],
        [7,"tasks",[30,60,100],null,["1"]],
        {"number":8},
        [9,"tasks",[30,60,100],{"moves":15},["1 2"]]
    ])");
    levels().loadLevels(table);
    // The highest good number is 9, hence 10 slots. The row numbered 2000000000 must be refused
    // before the list is sized, or it would ask for two billion slots.
    EXPECT_EQ(levels().levels().size(), 10u);
    std::vector<int32_t> loaded;
    for (const auto& level : levels().levels()) {
        if (level)
            loaded.push_back(level->number());
    }
    EXPECT_EQ(loaded, (std::vector<int32_t>{1, 3, 9}));
    const std::vector<std::string> lines = linesOf("LevelsModel,rowSkipped,LEVELS,");
    ASSERT_EQ(lines.size(), 8u);
    const std::vector<std::string> positions = {"1", "2", "4", "5", "6", "7", "8", "9"};
    // The comma after the position keeps "1" from also matching a line about row 10.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("LevelsModel,rowSkipped,LEVELS," + positions[i] + ",", 0), 0u) << lines[i];
    // Wrong rows have to be caught by the catalogue's own checks, without the serializer logging a
    // line too.
    EXPECT_EQ(linesOf("Serializer,").size(), 0u);
}

// A level the game screen could not show is left out of the catalogue, with
// a line naming it; the levels around it stay.
TEST_F(LevelsModelTest, ALevelLargerThanTheBoardIsLeftOutSayingWhy) {
    // Nine columns fit the board, so the 16 rows alone make this layout too large.
    Value tall = Value::array();
    for (int row = 0; row < 16; ++row)
        tall.push_back("1 2 3 1 2 3 1 2 3");
    levels().loadLevels(Value::array(
        {levelRow(46), Value::array({47, "tasks", {30, 60, 100}, Value::object(), tall}), levelRow(48)}));
    EXPECT_NE(levels().getLevel(46), nullptr);
    EXPECT_EQ(levels().getLevel(47), nullptr);
    EXPECT_NE(levels().getLevel(48), nullptr);
    EXPECT_EQ(
        linesOf("LevelsModel,rowSkipped,LEVELS,"),
        (std::vector<std::string>{"LevelsModel,rowSkipped,LEVELS,1,level 47: its layout of 16 rows by 9 "
                                  "columns is larger than the 9 by 9 the board can show"}));
}

TEST_F(LevelsModelTest, CorruptMapTablesKeepTheirGoodRows) {
    levels().loadLocks(Value::parse(R"([[1,50,100],7,[2,80,200]])"));
    // A table that is an object and not a list is refused as a whole, with a single line and no
    // chests.
    levels().loadChests(Value::parse(R"({"chest":1})"));
    // An animation needs an id to be stored: the first row has none and the second is no object,
    // so both are skipped. The third has an id but no type and is still kept.
    levels().loadAnimations(Value::parse(R"([{"type":"seal"},"x",{"id":"a"}])"));
    EXPECT_EQ(levels().locks().size(), 2u);
    EXPECT_TRUE(levels().chests().empty());
    EXPECT_EQ(levels().animations().size(), 1u);
    EXPECT_EQ(linesOf("LevelsModel,rowSkipped,LOCKS,1,").size(), 1u);
    EXPECT_EQ(linesOf("LevelsModel,tableNotAList,CHESTS").size(), 1u);
    EXPECT_EQ(linesOf("LevelsModel,rowSkipped,MAP_ANIMATIONS,").size(), 2u);
}

}  // namespace
}  // namespace dromly::testing
