// The end of a move and of a level: achieved goals turn the moves left into
// bonus bombs and start the final iteration, and the engine then ends the
// level; spending the last move with goals open pauses the level and opens
// the out-of-moves alert half a second later, unless the goals were met
// meanwhile. Every turn end heals, throws, sweeps every object once and
// charges the moves that time bombs cost two seconds later.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "core/utils/RandomSource.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/controller/AutoPopController.h"
#include "single/controller/StatsController.h"
#include "single/events/GameEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "tests/src/single/board/EngineFixture.h"
#include "tests/src/single/board/TurnEndFixture.h"

namespace dromly::testing {
namespace {

// Plays whole moves through the engine, with `tap` for the move and `seconds` for the waiting, and
// listens for the out-of-moves alert. The tests differ in how many reds the goal asks for against
// the two that the tapped pair can give.
class FinalManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        hear(OpenAlertEvent::OUT_OF_MOVES_ALERT);
    }
};

TEST_F(FinalManagerTest, AchievedGoalsStartTheFinalIterationAndTheEngineEndsTheLevel) {
    // No move left: no bonus bombs to wait for.
    playLevel({"1 1 2", "2 3 3"}, {{GameConsts::OBJECT_COLOR_RED, 2}}, 1);
    settle();
    tap(0, 0);
    // The goals count as complete as soon as the pair leaves, before anything has arrived. Being
    // achieved is a later and separate state.
    EXPECT_TRUE(Context::gameModel().goalsComplete());
    // The second red leaves 0.09 s after the first and goes 0.1 s after
    // its arrival: the goals are achieved at about 0.89 s.
    seconds(0.95);
    EXPECT_TRUE(Context::gameModel().goalsAchieved()) << "both reds arrived";
    // The clock stands at 1.30 s here, short of 0.89 + 0.5 = 1.39 s, when the final iteration is
    // due. The next step takes it to 1.80 s, well past that.
    seconds(0.35);
    EXPECT_FALSE(FinalManager::isFinalIteration()) << "half a second first";
    seconds(0.5);
    EXPECT_TRUE(FinalManager::isFinalIteration());
    EXPECT_EQ(PhysicsManager::forcePauseCount(), 0);
    seconds(1);
    EXPECT_TRUE(logged("Final iteration is done."));
    EXPECT_TRUE(heardOf(OpenAlertEvent::OUT_OF_MOVES_ALERT).empty());
}

// The pair gives 2 of the 10 reds. Being out of moves is set within the tap itself, and only the
// alert waits.
TEST_F(FinalManagerTest, TheLastMoveWithGoalsOpenOpensTheOutOfMovesAlertOnce) {
    playLevel({"1 1 2", "2 3 3"}, {{GameConsts::OBJECT_COLOR_RED, 10}}, 1);
    settle();
    tap(0, 0);
    EXPECT_EQ(Context::gameModel().movesLeft(), 0);
    EXPECT_TRUE(Context::gameModel().isOutOfMoves());
    EXPECT_FALSE(controller->canProcessObjects(cell(1, 1))) << "no tap is taken any more";
    // Just short of the half second after which the alert may open. The longer wait that follows
    // also shows that it does not open a second time.
    seconds(0.45);
    EXPECT_TRUE(heardOf(OpenAlertEvent::OUT_OF_MOVES_ALERT).empty());
    seconds(2);
    EXPECT_EQ(heardOf(OpenAlertEvent::OUT_OF_MOVES_ALERT).size(), 1u) << "on a stable board";
}

// Same board and same last move as above, but with a goal of 2. Spending the last move must not
// count as running out when that move meets the goals.
TEST_F(FinalManagerTest, GoalsMetByTheLastMoveOpenNoAlert) {
    playLevel({"1 1 2", "2 3 3"}, {{GameConsts::OBJECT_COLOR_RED, 2}}, 1);
    settle();
    tap(0, 0);
    seconds(3);
    EXPECT_TRUE(heardOf(OpenAlertEvent::OUT_OF_MOVES_ALERT).empty());
    EXPECT_FALSE(Context::gameModel().isOutOfMoves());
    EXPECT_TRUE(FinalManager::isFinalIteration());
}

// --- The turn end and the level-end bonus ---------------------------------------------

// A regenerating obstacle that counts the runs that asked it to heal.
class TestRegenerating : public AbstractTaskItem {
public:
    // The type is the one that 402 stands for in the level rows. The declared capabilities, not
    // the class, are what present it to the engine as an obstacle that can heal.
    TestRegenerating() {
        _objectType = GameObjectId::OBJECT_TASKITEM_IGLOO2;
        declare({Capability::ITaskItem, Capability::IRegeneratingObject});
    }
    // Only counts the request and heals nothing, so the test can tell how many runs asked.
    void doRegenerate() override { ++regenerations; }
    int regenerations = 0;
};

// A boss that throws an igloo every turn, its damage the test's to set.
class TestThrower : public AbstractTaskItem {
public:
    // The type is the one that 400 stands for in the level rows. With two lives, a damage of 2
    // leaves the boss beaten.
    TestThrower() {
        _objectType = GameObjectId::OBJECT_TASKITEM_ICECREAM_MACHINE;
        setIsFixed(true);
        declare({Capability::ITaskItem, Capability::ITaskItemBossThrowObjects});
        setMaxLives(2);
    }
    // The boss is willing in every turn, so when nothing is thrown the reason lies in the
    // conditions around it.
    bool wantThrow() const override { return true; }
    int32_t thrownObjectType() override {
        ++reads;
        return GameObjectId::OBJECT_TASKITEM_IGLOO;
    }
    // Sets the number of hits taken and does not add to it, so a test can put the boss in any
    // state with one call.
    void damage(int32_t hits) { _matchCount = hits; }
    int reads = 0;
};

// Every end of a turn, in the order the sweep made them.
std::vector<const AbstractGameObject*>& turnEnds() {
    // One list shared by all recorded objects and kept for the whole program, so each test must
    // start by clearing it. It holds bare addresses for comparison and keeps no object alive.
    static std::vector<const AbstractGameObject*> order;
    return order;
}

// Wraps any kind of board object so that the end of its turn is noted and then carried out as
// usual.
template <class Kind>
class Recorded : public Kind {
public:
    void doFinishTurn() override {
        // Noted before the base class acts, so the order is the one in which the sweep reached the
        // objects, whatever ending a turn sets off.
        turnEnds().push_back(this);
        Kind::doFinishTurn();
    }
};

// Plays turn ends either through the engine or with a manager of the test's own, called directly
// on a prepared model. The direct way shows one run by itself, without the engine's own timing
// around it.
class TurnEndTest : public TurnEndFixture {
protected:
    void SetUp() override {
        TurnEndFixture::SetUp();
        // Makes the level rows build the two test classes for these types, so it has to come
        // before a test starts its level.
        use<TestRegenerating>(GameObjectId::OBJECT_TASKITEM_IGLOO2);
        use<TestThrower>(GameObjectId::OBJECT_TASKITEM_ICECREAM_MACHINE);
        hear(ScoreEvent::EXTRA_MOVE_BOMB);
        hear(OpenAlertEvent::OUT_OF_MOVES_ALERT);
        hear(GameEvent::PAUSE_GAME);
        turnEnds().clear();
    }
    GameModel& model() { return Context::gameModel(); }
    // A level started in the model, so that pausing and ending it count.
    void startInModel() {
        model().startGame(LEVEL);
        model().setPlaying(true);
    }
    // Frames until the test holds, at most `limit` seconds; the clock's
    // milliseconds then.
    double until(const std::function<bool()>& test, double limit = 10) {
        // The default limit of 10 s gives 600 frames. The condition is tried before each frame, so
        // one that already holds moves the clock not at all. It is tried again after the loop and
        // must therefore have no side effects. A time found this way is exact to about one frame,
        // some 17 ms, hence the tolerance of 20 ms in the tests.
        for (int frame = 0; frame < limit * 60 && !test(); ++frame)
            frames(1);
        EXPECT_TRUE(test());
        return clock.milliseconds();
    }
    static GameFieldView::Objects finalBombs() {
        GameFieldView::Objects bombs;
        // The list can contain empty entries and objects that have left the board, so both are
        // sorted out before the bomb is asked for.
        for (const GameObjectPtr& object : GameFieldView::objects()) {
            if (object && object->isOnBoard() && object->asBomb() && object->asBomb()->isFinalBomb())
                bombs.push_back(object);
        }
        return bombs;
    }
    bool bonusStarted() const {
        // The number of moves left is written to the statistics when the bonus starts, so a value
        // there marks the start. The statistics must be cleared first, or an earlier level's value
        // would count.
        return !Context::statsController().getStatsData(FinalManager::MOVES_LEFT_AT_ENDING).is_null();
    }
};

TEST_F(TurnEndTest, TheMovesLeftLandAsBonusBombsOneByOneAndTheFinalIterationFollows) {
    // Four moves less the one for the tap leave three bonus bombs. The pair of reds meets the goal
    // by itself.
    playLevel({"1 1 2 3", "2 3 4 5", "3 4 5 2", "4 5 2 3"}, {{GameConsts::OBJECT_COLOR_RED, 2}}, 4);
    settle();
    Context::statsController().clearStatsData();
    tap(0, 0);
    ASSERT_EQ(model().movesLeft(), 3);
    const double start = until([this] { return bonusStarted(); });
    EXPECT_EQ(Context::statsController().getStatsData(FinalManager::MOVES_LEFT_AT_ENDING), 3);
    std::vector<double> landings;
    // The moves left drop by one as each bomb lands, so waiting for 2, 1 and 0 gives the three
    // landing times. They are due 400, 600 and 800 ms after the start.
    for (int32_t left : {2, 1, 0})
        landings.push_back(until([&] { return model().movesLeft() == left; }, 2) - start);
    for (std::size_t i = 0; i < landings.size(); ++i)
        EXPECT_NEAR(landings[i], 400 + 200 * i, 20) << "landing " << i;
    const auto scores = heardOf(ScoreEvent::EXTRA_MOVE_BOMB);
    ASSERT_EQ(scores.size(), 3u);
    for (const auto& score : scores) {
        // The score appears 40 pixels above the top of the bomb's cell. For cell (2,1) that is x =
        // 160 and y = 80 - 40 = 40, which leads back to column 160 / 80 = 2 and row (40 + 40) / 80
        // = 1. The remainders below confirm that the position fits a cell exactly.
        const int32_t x = score.pos["x"].get<int32_t>();
        const int32_t y = score.pos["y"].get<int32_t>();
        GameObjectPtr bomb = GameFieldView::getObjectFromCell(x / 80, (y + 40) / 80);
        ASSERT_TRUE(bomb && bomb->asBomb()) << x << "," << y;
        EXPECT_TRUE(bomb->asBomb()->isFinalBomb());
        EXPECT_EQ(x % 80, 0);
        EXPECT_EQ((y + 40) % 80, 0);
    }
    // The last landing does not start the final iteration at once: it follows about 160 ms later,
    // at 960 ms.
    EXPECT_FALSE(FinalManager::isFinalIteration());
    EXPECT_NEAR(until([] { return FinalManager::isFinalIteration(); }, 1) - start, 960, 20);
    EXPECT_EQ(PhysicsManager::forcePauseCount(), 0) << "falling runs again";
}

TEST_F(TurnEndTest, TheBonusBombsGoToThePlainCubesAndThenToOtherOccupiedCells) {
    // Whatever the draws say: lowest (the first cube's cell every time),
    // middle (the body part), highest, or unscripted.
    for (const std::optional<double> draw : {std::optional<double>(0.0), std::optional<double>(0.5),
                                             std::optional<double>(0.9999), std::optional<double>()}) {
        const std::string what = draw ? "draws of " + std::to_string(*draw) : "unscripted draws";
        // A scripted draw returns the same value every time, which forces repeated choices of the
        // same cell. The unscripted case comes last, so the finished loop leaves no script behind
        // for other tests.
        RandomSource::setDraw(draw ? RandomSource::Draw([value = *draw] { return value; }) : nullptr);
        // Two plain cubes stand in column 0, a hole and a body part in column 1 and two obstacles
        // in column 2. Three bombs thus need both cubes and one obstacle.
        startLevel({"1 9 401", "2 403 401"});
        // The model is set by hand to the state after the goals are met, with three moves to turn
        // into bombs and no move just made.
        model().setGoalsAchieved(true);
        model().setIsMoveDone(false);
        model().setMovesLeft(3);
        FinalManager manager(&registry());
        manager.processFinalObjects();
        seconds(8);
        EXPECT_TRUE(FinalManager::isFinalIteration()) << what;
        EXPECT_EQ(model().movesLeft(), 0) << what;
        Cells cells = cellsOf(finalBombs());
        // Sorted by column and then by row, since the order of landing depends on the draws. Which
        // of the two cells in column 2 gets the third bomb is left open for the same reason.
        std::sort(cells.begin(), cells.end());
        ASSERT_EQ(cells.size(), 3u) << what << ": no bomb lost while a cell is free";
        EXPECT_EQ(cells[0], std::make_pair(0, 0)) << what;
        EXPECT_EQ(cells[1], std::make_pair(0, 1)) << what;
        EXPECT_EQ(cells[2].first, 2) << what << ": an obstacle's cell, never the hole or the body part";
        EXPECT_EQ(typeAt(1, 0), GameObjectId::OBJECT_BLOCK_HOLE) << what;
        // Each round has a manager of its own, which is disposed of before the next level replaces
        // the board.
        manager.dispose();
    }
}

// Two cells for three bombs: the first two landings fill the board and the third has to reuse a
// cell. All three are scored and charged, but two bombs remain.
TEST_F(TurnEndTest, ACellGetsASecondBonusBombOnlyWhenEveryCellHasOne) {
    startLevel({"1 401"});
    model().setGoalsAchieved(true);
    model().setIsMoveDone(false);
    model().setMovesLeft(3);
    FinalManager manager(&registry());
    manager.processFinalObjects();
    seconds(8);
    EXPECT_TRUE(FinalManager::isFinalIteration());
    EXPECT_EQ(model().movesLeft(), 0) << "every move left lands";
    EXPECT_EQ(heardOf(ScoreEvent::EXTRA_MOVE_BOMB).size(), 3u);
    Cells cells = cellsOf(finalBombs());
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (Cells{{0, 0}, {1, 0}})) << "the third landing replaced a bomb";
    EXPECT_FALSE(logged("no cell left for"));
    manager.dispose();
}

TEST_F(TurnEndTest, ABoardWithNoCellForABonusBombStillStartsTheFinalIteration) {
    // Holes and a body part are no place for a bomb, so the three moves find no cell at all. The
    // level must still get to its end and not wait for landings that cannot come.
    startLevel({"9 9", "9 403"});
    model().setGoalsAchieved(true);
    model().setMovesLeft(3);
    FinalManager manager(&registry());
    bool signalled = false;
    // The signal is checked along with the state, as whoever waits for the run to complete depends
    // on it.
    manager.signalComplete().addOnce([&signalled] { signalled = true; });
    manager.processFinalObjects();
    seconds(8);
    EXPECT_TRUE(FinalManager::isFinalIteration());
    EXPECT_TRUE(signalled);
    EXPECT_TRUE(finalBombs().empty());
    EXPECT_TRUE(logged("no cell left for"));
    manager.dispose();
}

TEST_F(TurnEndTest, TheFirstLevelAndALevelWithoutMovesLeftGetNoBonus) {
    // Two separate reasons for no bonus: on the first level the three moves left are ignored, and
    // on the other level there are none.
    for (int32_t level : {FinalManager::FIRST_LEVEL, LEVEL}) {
        startLevel({"1 101", "2 3"});
        Context::userModel().setCurrentLevel(level);
        model().setGoalsAchieved(true);
        model().setMovesLeft(level == LEVEL ? 0 : 3);
        FinalManager manager(&registry());
        manager.processFinalObjects();
        const double start = clock.milliseconds();
        until([] { return FinalManager::isFinalIteration(); }, 8);
        EXPECT_TRUE(finalBombs().empty()) << level;
        EXPECT_LT(clock.milliseconds() - start, 6000) << "at the bonus start";
        // The bomb at (1,0) is there in both rounds, so a null on the first level comes from the
        // rule for that level and not from an empty board.
        GameObjectPtr next = manager.getFinalBomb();
        if (level == FinalManager::FIRST_LEVEL)
            EXPECT_EQ(next, nullptr) << "no bomb is set off on the first level";
        else
            EXPECT_EQ(next, GameFieldView::getObjectFromCell(1, 0)) << "the bombs on the board still go off";
        manager.dispose();
    }
}

TEST_F(TurnEndTest, TheNextBombIsTheTopLeftBonusBombOrTheBottomLeftWhenTheLevelFallsUpwards) {
    for (bool upwards : {false, true}) {
        platform::Value settings = platform::Value::object();
        if (upwards)
            settings["antigravity"] = true;
        // Bombs lie at (1,0), (2,0), (0,1) and (2,1). The search goes row by row from the left,
        // starting with the top row, or with the bottom row when the level falls upwards. It
        // therefore finds (1,0) in the first case and (0,1) in the second.
        startLevel({"1 101 100", "102 1 103"}, settings);
        FinalManager manager(&registry());
        EXPECT_EQ(manager.getFinalBomb(), GameFieldView::getObjectFromCell(upwards ? 0 : 1, upwards ? 1 : 0))
            << "no bonus bomb yet: any bomb";
        // Both bonus bombs are in the last column, behind the bombs found before. They are now
        // chosen all the same, so being a bonus bomb counts for more than position.
        GameFieldView::getObjectFromCell(2, 0)->asBomb()->setIsFinalBomb(true);
        GameFieldView::getObjectFromCell(2, 1)->asBomb()->setIsFinalBomb(true);
        EXPECT_EQ(manager.getFinalBomb(), GameFieldView::getObjectFromCell(2, upwards ? 1 : 0));
        manager.dispose();
    }
}

TEST_F(TurnEndTest, ABombStillFallingIsSetOffOnlyOnceItRests) {
    startLevel({"1 101 100", "2 3 4"});
    FinalManager manager(&registry());
    GameObjectPtr falling = GameFieldView::getObjectFromCell(1, 0);
    // No time passes here, so the bomb does not really move: the flag alone makes it count as
    // falling, and the search goes on to the bomb at (2,0).
    falling->setIsStable(false);
    EXPECT_EQ(manager.getFinalBomb(), GameFieldView::getObjectFromCell(2, 0));
    GameFieldView::getObjectFromCell(2, 0)->setIsStable(false);
    // A null can mean that no bomb is ready yet, not that none is left. Once one of them rests,
    // the same call returns it.
    EXPECT_EQ(manager.getFinalBomb(), nullptr) << "none rests: none now";
    falling->setIsStable(true);
    EXPECT_EQ(manager.getFinalBomb(), falling);
    manager.dispose();
}

// Closed up on the objects falling through a hole ahead of it, a bomb counts
// as resting, but the hole holds the cell (it was on the board first) and the
// bomb's blast would never reach the bomb.
TEST_F(TurnEndTest, ABombPassingThroughAHoleIsSetOffOnlyOnceItHoldsACell) {
    startLevel({"1 0", "2 9", "3 4"});
    FinalManager manager(&registry());
    GameObjectPtr bomb = registry().createObject(GameObjectId::OBJECT_BOMB_ROW_BOMB, 1, 0, true);
    ASSERT_TRUE(bomb && bomb->asBomb());
    // At 0.8 of a cell, y is 64, which is nearer to row 1 than to row 0. The bomb thus shares the
    // hole's cell although it was created in row 0.
    bomb->setY(GameConsts::BLOCK_SIZE * 0.8);
    // Moving an object by hand does not change what the cells hold. The lookup has to be brought
    // up to date before a cell is asked for its object.
    GameFieldView::updateMatrixes();
    ASSERT_EQ(bomb->getCellY(), 1) << "nearest the row of the hole";
    bomb->setIsStable(true);  // as the fall marks one closed up on those ahead
    EXPECT_EQ(manager.getFinalBomb(), nullptr) << "the hole holds the cell";
    bomb->setY(0);
    GameFieldView::updateMatrixes();
    ASSERT_EQ(GameFieldView::getObjectFromCell(1, 0), bomb);
    EXPECT_EQ(manager.getFinalBomb(), bomb) << "in a cell of its own";
    manager.dispose();
}

// In such a level the moves left are 0 from the very start, so a check that looked at the moves
// alone would stop the level at once.
TEST_F(TurnEndTest, ALevelPlayedOnTimeNeverRunsOutOfMoves) {
    platform::Value layout = platform::Value::array({"1 1 2", "2 3 3"});
    platform::Value settings = {{"objectTypes", {1, 2, 3}}, {"seconds", 60}};
    Context::levelsModel().loadLevels(
        platform::Value::array({platform::Value::array({LEVEL, "time", {30, 60, 100}, settings, layout})}));
    Context::userModel().setCurrentLevel(LEVEL);
    startInModel();
    ASSERT_EQ(model().mode(), GameModel::TIME_MODE);
    ASSERT_EQ(model().movesLeft(), 0);
    // Starting the level may send events of its own, so the list is emptied to leave those caused
    // by the check.
    heard.clear();
    FinalManager::checkOutOfMoves();
    EXPECT_FALSE(model().isOutOfMoves());
    EXPECT_TRUE(heardOf(GameEvent::PAUSE_GAME).empty());
    seconds(3);
    EXPECT_TRUE(heardOf(OpenAlertEvent::OUT_OF_MOVES_ALERT).empty());
}

// A level played for its score has no goals: its one move spent, it is won
// when the score has reached its first star (30 % of the level's score
// here), and otherwise the out-of-moves alert offers more moves.
TEST_F(TurnEndTest, ALevelPlayedForItsScoreIsWonWhenItsMovesRunOutPastTheFirstStar) {
    struct Case {
        const char* what;
        int32_t levelScore;
        bool won;
    };
    // The first star of a score of 0 is reached at 0, so any move wins. For 1000000 it takes
    // 300000, far more than one pair brings.
    for (const Case& c : {Case{"first star reached", 0, true}, Case{"score short", 1000000, false}}) {
        const std::vector<std::string> rows = {"1 1 2", "2 3 3"};
        playLevel(rows, {}, 1);
        platform::Value settings = {{"objectTypes", {1, 2, 3}}, {"moves", 1}, {"score", c.levelScore}};
        // Defines the level again with the same rows, now played for its score, after `playLevel`
        // has built the board. The model is started afterwards so that it takes over the new mode.
        Context::levelsModel().loadLevels(platform::Value::array(
            {platform::Value::array({LEVEL, "score", {30, 60, 100}, settings, platform::Value(rows)})}));
        // The data of the last ending is static. It is cleared so that an ending found below must
        // come from this round.
        AutoPopController::registerGameEndData(nullptr);
        startInModel();
        ASSERT_EQ(model().mode(), GameModel::SCORE_MODE);
        ASSERT_EQ(model().movesLeft(), 1);
        heard.clear();
        settle();
        tap(0, 0);
        EXPECT_TRUE(model().isOutOfMoves()) << c.what;
        seconds(3);
        EXPECT_EQ(heardOf(OpenAlertEvent::OUT_OF_MOVES_ALERT).size(), c.won ? 0u : 1u) << c.what;
        // Winning ends the level in the model, whereas the alert leaves it started, since more
        // moves may still be taken.
        EXPECT_EQ(model().started(), !c.won) << c.what;
        const platform::Value& ended = AutoPopController::gameEndData();
        // No ending leaves no object to read from, so the type is checked before the key is looked
        // up.
        EXPECT_EQ(ended.is_object() ? ended.value("ending", "") : "", c.won ? GameModel::END_SUCCESS : "")
            << c.what;
        // A round that was not won leaves its level running in the model, so it is ended here and
        // does not carry over into another test.
        if (model().started())
            model().endGame(GameModel::END_EXIT);
    }
}

// A level without goals played on time: the last hit of a stone leaves the
// board taking taps, as a level for its score must until its time is up.
TEST_F(TurnEndTest, AStoneBrokenInALevelWithoutGoalsLeavesTheBoardTakingTaps) {
    // The red pair at (1,0) and (2,0) lies beside the stone at (0,0), so the tap hits it. With an
    // empty list of goals, a check that every goal is met would hold at once, and breaking the
    // stone must not be taken for a win on that ground.
    playLevel({"414 1 1", "2 3 3", "3 2 2"}, {}, 20);
    settle();
    tap(1, 0);
    finishMove();
    EXPECT_NE(typeAt(0, 0), GameObjectId::OBJECT_TASKITEM_STONE_1X) << "the stone's last layer broke";
    EXPECT_FALSE(model().isPreWin());
    EXPECT_TRUE(controller->canProcessObjects(cell(1, 1)));
}

TEST_F(TurnEndTest, TimeBombsThatGoOffCostTheirMovesTwoSecondsLater) {
    // The tapped yellow pair lies right below the two time bombs. The goal of 20 greens stays
    // open, so no level end gets in the way of the count.
    playLevel({"501 501 3 4", "2 2 4 3", "3 4 3 4"}, {{GameConsts::OBJECT_COLOR_GREEN, 20}}, 10);
    settle();
    tap(0, 1);
    EXPECT_EQ(model().movesLeft(), 9);
    // The tap costs one move at once, 10 - 1 = 9. The samples at 1.9 s and 2.1 s lie on either
    // side of the deduction of two more.
    seconds(1.9);
    EXPECT_EQ(model().movesLeft(), 9);
    seconds(0.2);
    EXPECT_EQ(model().movesLeft(), 7) << "both time bombs, two seconds after the turn";
}

TEST_F(TurnEndTest, AMovePlayedBeforeTheDeductionTakesItFirst) {
    playLevel({"501 501 3 4", "2 2 4 3", "3 4 3 4", "5 5 4 3"}, {{GameConsts::OBJECT_COLOR_GREEN, 20}}, 10);
    settle();
    tap(0, 1);
    // The board has to take a second tap before the deduction is due, so it must settle within 1.5
    // s, inside the two seconds.
    until([] { return settled(); }, 1.5);
    ASSERT_EQ(model().movesLeft(), 9);
    // The purple pair below was not touched by the first move.
    tap(0, 3);
    // The pending cost is settled with the new move: 9 - 1 - 2 = 6. The timer that still runs must
    // then find nothing to charge, or the time bombs would be paid for twice.
    EXPECT_EQ(model().movesLeft(), 6) << "the move's own and the two of the time bombs";
    seconds(2.5);
    EXPECT_EQ(model().movesLeft(), 6) << "nothing more comes later";
}

TEST_F(TurnEndTest, TheSweepEndsSpreadersFirstGeneratorsNextThenTheGridFromTheTopEachOnce) {
    // The three kinds on this board are recorded, so each of its four cells appears in the list
    // when its turn ends.
    use<Recorded<TestOil>>(GameObjectId::OBJECT_TASKITEM_OIL);
    use<Recorded<TestOilRig>>(GameObjectId::OBJECT_TASKITEM_OIL_RIG);
    use<Recorded<TestTimeBomb>>(GameObjectId::OBJECT_BLOCK_RED_TIME_BOMB);
    startLevel({"501 422", "501 423"});
    // Marks the oil as already spread in this move, so the sweep adds no new oil and the board
    // keeps its four objects.
    SpreadManager::wasOilAlreadySpread = true;
    FinalManager manager(&registry());
    manager.finishTurn();
    // A second sweep over the same turn must add nothing, which is why the expected list has four
    // entries and not eight.
    manager.finishTurn();
    // The oil at (1,1) comes first, then the rig at (1,0), and the time bombs follow from the top
    // down. In plain grid order the oil would have been last.
    const std::vector<const AbstractGameObject*> expected = {
        GameFieldView::getObjectFromCell(1, 1).get(), GameFieldView::getObjectFromCell(1, 0).get(),
        GameFieldView::getObjectFromCell(0, 0).get(), GameFieldView::getObjectFromCell(0, 1).get()};
    EXPECT_EQ(turnEnds(), expected);
    manager.dispose();
}

TEST_F(TurnEndTest, OilSpreadsOnceAMoveAndNotInAMoveThatHitIt) {
    for (bool hit : {false, true}) {
        // Puddles lie at (0,0) and (5,3) and the rig at (0,4). Two pairs can be tapped in the top
        // row, one beside a puddle and one away from all oil.
        playLevel({"423 2 2 5 3 3", "4 5 4 5 4 5", "5 4 5 4 5 4", "4 5 4 5 4 423", "422 4 5 4 5 4"},
                  {{GameConsts::OBJECT_COLOR_RED, 20}}, 10);
        settle();
        // Looks the oil up afresh on each call, so the same helper gives the count before and
        // after the move.
        const auto oil = [] { return GameFieldView::getAllObjectsByType(GameObjectId::OBJECT_TASKITEM_OIL); };
        ASSERT_EQ(oil().size(), 2u);
        // The yellow pair touches the puddle in the corner; the green one no oil.
        tap(hit ? 1 : 4, 0);
        const GameFieldView::Objects after = oil();
        if (hit) {
            EXPECT_EQ(after.size(), 2u) << "a puddle was hit: no oil spreads, the rig neither";
            continue;
        }
        ASSERT_EQ(after.size(), 3u) << "exactly one new oil";
        // New oil is marked as generated, which tells it from the two puddles of the layout.
        const auto made = std::find_if(after.begin(), after.end(),
                                       [](const GameObjectPtr& object) { return object->isGenerated(); });
        ASSERT_NE(made, after.end());
        // The cell (1,0) is next to the puddle at (0,0), and (4,3) is next to the one at (5,3).
        // Neither borders the rig at (0,4), so the rig cannot be the source.
        const auto at = std::make_pair((*made)->getCellX(), (*made)->getCellY());
        EXPECT_TRUE(at == std::make_pair(1, 0) || at == std::make_pair(4, 3)) << "from a puddle, not the rig";
    }
}

TEST_F(TurnEndTest, EveryRunAsksTheRegeneratingObstaclesToHeal) {
    startLevel({"402 1", "2 3"});
    auto igloo = at<TestRegenerating>(0, 0);
    FinalManager manager(&registry());
    // One run without a move made and one with it: healing does not depend on the move, so both
    // are counted.
    model().setIsMoveDone(false);
    manager.processFinalObjects();
    model().setIsMoveDone(true);
    manager.processFinalObjects();
    EXPECT_EQ(igloo->regenerations, 2);
    manager.dispose();
}

TEST_F(TurnEndTest, ABossThrowsOntoAPlainCubeWhichGoesWhenTheThrowLands) {
    startLevel({"400 1", "9 9"});
    // The cube is fetched before the run, because afterwards its cell already holds the thrown
    // igloo.
    GameObjectPtr cube = GameFieldView::getObjectFromCell(1, 0);
    FinalManager manager(&registry());
    model().setIsMoveDone(true);
    manager.processFinalObjects();
    // The igloo owns the cell from the start of the throw but stays blocked until it lands. The
    // cube is off the board by then, yet it is kept until the landing so that it does not vanish
    // early.
    GameObjectPtr thrown = GameFieldView::getObjectFromCell(1, 0);
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->objectType(), GameObjectId::OBJECT_TASKITEM_IGLOO);
    EXPECT_TRUE(thrown->isBlockedForInteraction());
    EXPECT_FALSE(cube->isOnBoard());
    // The landing is due at 1.63 s, and the two steps reach 1.55 s and 1.70 s.
    seconds(1.55);
    EXPECT_FALSE(cube->isDisposed());
    seconds(0.15);
    EXPECT_TRUE(cube->isDisposed()) << "1.63 s after the run";
    EXPECT_FALSE(thrown->isBlockedForInteraction());
    manager.dispose();
}

TEST_F(TurnEndTest, ABossThrowsNothingWhenBeatenWithoutAPlainCubeOrOutsideAMove) {
    struct Case {
        const char* when;
        std::vector<std::string> rows;
        int32_t hits;
        bool moveDone;
    };
    // Each case breaks a single condition for a throw and keeps the other two: two hits use up
    // both lives, a hole is the only other cell, or no move was made.
    for (const Case& c : {Case{"beaten", {"400 1"}, 2, true}, Case{"no plain cube", {"400 9"}, 0, true},
                          Case{"no move counted", {"400 1"}, 0, false}}) {
        startLevel(c.rows);
        auto boss = at<TestThrower>(0, 0);
        boss->damage(c.hits);
        FinalManager manager(&registry());
        model().setIsMoveDone(c.moveDone);
        manager.processFinalObjects();
        // Checked without waiting, since a thrown igloo would take its cell within the run itself.
        EXPECT_NE(typeAt(1, 0), GameObjectId::OBJECT_TASKITEM_IGLOO) << c.when;
        manager.dispose();
    }
}

TEST_F(TurnEndTest, TheOutOfMovesCheckWaitsForAnOpenLevelThatIsNotPausedNorWon) {
    struct Case {
        const char* when;
        // Runs after the move has been judged but before the alert is due, so it can change the
        // outcome during the half second between them.
        std::function<void()> meanwhile;
        bool paused;
        bool alert;
    };
    // The first two cases start alike, with the level out of moves and paused, and part ways when
    // the alert is due. In the third the check itself does not go through, so neither the state
    // nor the pause event appears.
    const std::vector<Case> cases = {
        {"moves out, goals open", [] {}, false, true},
        {"won ahead of the last goal objects meanwhile", [this] { model().setIsPreWin(true); }, false, false},
        {"the board paused", [] {}, true, false},
    };
    for (const Case& c : cases) {
        playLevel({"1 1 2", "2 3 3"}, {{GameConsts::OBJECT_COLOR_RED, 10}}, 1);
        startInModel();
        model().setMovesLeft(1);
        heard.clear();
        settle();
        // The pause covers the tap alone and is lifted right after it. If the check were merely
        // put off, the alert would still turn up in the 3 s that follow.
        GameController::setIsPaused(c.paused);
        tap(0, 0);
        GameController::setIsPaused(false);
        EXPECT_EQ(model().isOutOfMoves(), !c.paused) << c.when;
        EXPECT_EQ(heardOf(GameEvent::PAUSE_GAME).size(), c.paused ? 0u : 1u) << c.when;
        c.meanwhile();
        seconds(3);
        EXPECT_EQ(heardOf(OpenAlertEvent::OUT_OF_MOVES_ALERT).size(), c.alert ? 1u : 0u) << c.when;
    }
}

}  // namespace
}  // namespace dromly::testing
