// The ship, the bear minion and the traffic cone on a running board: the
// ship fills with the cubes of its colour matched next to it and sails off
// when full; the minion loses at most a life a move and walks into a
// neighbouring cube or bomb at the end of a move that did not hit it,
// leaving a cone; the cone breaks at its first hit of any kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/SpreadManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/objects/TaskItemBearMinion.h"
#include "single/board/objects/TaskItemCone.h"
#include "single/board/objects/TaskItemShip.h"
#include "single/board/registry/BoardText.h"
#include "tests/src/single/board/objects/ObstacleFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Plays a cone, a bear minion and a ship on small text boards and checks their lives, sounds,
// goals and score words as a move goes on. A test builds its board with playLevel, startLevel or
// playWith, keeps pointers to the objects it watches, acts by a tap, by endMove or by calling a
// hit method directly, and then lets frames run. The pointers are kept because an object may have
// left its cell or been disposed by the time it is checked. The heard words carry over between the
// rounds of a loop, so loops that count them clear them first.
class ShipMinionAndConeTest : public ObstacleFixture {
protected:
    void SetUp() override {
        ObstacleFixture::SetUp();
        // The cone and minion tests ask about these sounds with played(), so they are registered
        // before any level starts.
        for (const std::string& sound : {TaskItemCone::BREAK_SOUND, TaskItemBearMinion::HIT_SOUND,
                                         TaskItemBearMinion::DEATH_SOUND, TaskItemBearMinion::CONE_SOUND})
            registerSound(sound);
        for (const std::string& word : {ScoreEvent::CONE, ScoreEvent::SHIP, ScoreEvent::BEAR_MINION})
            hear(word);
    }
    // Builds one entry for the taskitems setting: taskItem(424, 1, 0, 2) is a minion with two
    // lives in column 1 of the top row. The colour matters to a ship, where the default 0 means
    // that any group fills it.
    static platform::Value taskItem(int32_t type, int32_t column, int32_t row, int32_t lives,
                                    int32_t color = 0) {
        return {{"objectType", type},
                {"cellX", column},
                {"cellY", row},
                {"lives", lives},
                {"featuredObjectColor", color}};
    }
    // A level whose ship (or minion) is placed by its record.
    void playWith(const std::vector<std::string>& rows, const platform::Value& record,
                  const Goals& goals = {}) {
        // The record is the only entry of the setting, and it wins over what the rows say for its
        // cells: a minion may be placed where the rows have a cube.
        playLevel(rows, goals, 20, {{"taskitems", {record}}});
        settle();
    }
    // The end of a move as the board runs it, for one object.
    static void endMove(const GameObjectPtr& object) {
        // The flag is lowered first, so that finishTurn treats this as a new end of move even if
        // the object's turn was already marked as finished.
        object->setIsTurnFinished(false);
        object->finishTurn();
    }
    // Gives null when the cell holds an object of another type, so the cast also serves as a type
    // check where a test asserts on the result.
    template <class T = AbstractTaskItem>
    static std::shared_ptr<T> itemAt(int32_t column, int32_t row) {
        return std::dynamic_pointer_cast<T>(at(column, row));
    }
    // A whole move, its end included. Tests that look at the state in the middle of a move call
    // tap alone and finishMove later.
    void move(int32_t column, int32_t row) {
        tap(column, row);
        finishMove();
    }
    // A leaving object is dirty first and disposed later; either state counts, so the check does
    // not depend on how far its departure has got.
    static bool gone(const GameObjectPtr& object) { return object->isDisposed() || object->isDirty(); }
};

TEST_F(ShipMinionAndConeTest, AConeHasOneLifeFallsAndRemovesItselfWithoutTheHandOff) {
    loadLevel({"1"});
    // The cone comes straight from the factory and never gets a cell, so these checks cover only
    // what it is made with.
    auto cone = std::dynamic_pointer_cast<TaskItemCone>(GameObjectFactory::createObject({425, nullptr}));
    ASSERT_TRUE(cone);
    EXPECT_EQ(cone->objectType(), Id::OBJECT_TASKITEM_CONE);
    EXPECT_EQ(cone->getRestLives(), 1);
    EXPECT_FALSE(cone->isFixed());
    EXPECT_FALSE(cone->canProcess());
    EXPECT_EQ(cone->scoreEventName(), ScoreEvent::CONE);
    EXPECT_TRUE(cone->is(Capability::ITaskItem) && cone->is(Capability::IOnExplodeObject));
    // The cone does count its rest lives, yet it lacks the lives capability, so code that selects
    // objects by that capability passes it by.
    EXPECT_FALSE(cone->is(Capability::ILivesObject) || cone->is(Capability::IMatchingObject));
    EXPECT_EQ(cone->animationName(), TaskItemCone::CLIP);
}

// One member of each colour's group touches the cone, or a blast reaches it.
TEST_F(ShipMinionAndConeTest, AConeBreaksAtItsFirstHitOfAnyColourOrABlastAndCountsForItsGoal) {
    struct Case {
        const char* hit;
        std::vector<std::string> rows;
        int32_t tapColumn;
    };
    // In the first two boards the tapped pair fills columns 0 and 1 and only the cube in column 1
    // touches the cone in column 2. In the third the bomb in column 0 has to send its blast past a
    // cube to reach it.
    const std::vector<Case> cases = {
        {"a red group", {"1 1 425", "2 3 4"}, 0},
        {"a purple group", {"5 5 425", "2 3 4"}, 0},
        {"a row bomb", {"100 2 425", "3 4 3"}, 0},
    };
    for (const Case& c : cases) {
        heard.clear();
        playLevel(c.rows, {{Id::OBJECT_TASKITEM_CONE, 1}});
        settle();
        auto cone = itemAt<TaskItemCone>(2, 0);
        ASSERT_TRUE(cone) << c.hit;
        tap(c.tapColumn, 0);
        // Stepping one frame at a time stops the loop right at the hit, while the break sequence
        // and sound can still be seen. The limit of 60 ends the loop for a cone that is never hit,
        // and the next check then fails.
        for (int frame = 0; frame < 60 && cone->getRestLives() > 0; ++frame)
            frames(1);
        EXPECT_EQ(cone->getRestLives(), 0) << c.hit;
        EXPECT_EQ(cone->animation()->currentSequence(), TaskItemCone::HIT_SEQUENCE) << c.hit;
        EXPECT_TRUE(played(TaskItemCone::BREAK_SOUND)) << c.hit;
        finishMove();
        EXPECT_TRUE(gone(cone)) << c.hit;
        EXPECT_EQ(goalsLeft(), std::vector<int32_t>{0}) << c.hit;
        EXPECT_EQ(heardOf(ScoreEvent::CONE).size(), 1u) << c.hit;
    }
}

TEST_F(ShipMinionAndConeTest, ASecondHitOfTheSameMoveBreaksTheConeAgainOnScreenButItLeavesOnce) {
    // The goal asks for two cones though the board has one: a cone counted twice would leave 0
    // instead of 1.
    playLevel({"2 425 3", "3 4 2"}, {{Id::OBJECT_TASKITEM_CONE, 2}});
    settle();
    auto cone = itemAt<TaskItemCone>(1, 0);
    cone->onMatchNear();
    ASSERT_EQ(cone->getRestLives(), 0);
    // The first hit plays the same sound, so it is silenced here; what played() reports below then
    // belongs to the second hit.
    Context::soundsManager().stopAllSounds();
    // The second hit comes as a blast after a match, with no life left to lose. It replays the
    // break but must not start a second departure.
    cone->onExplode();
    EXPECT_TRUE(played(TaskItemCone::BREAK_SOUND)) << "the second hit is heard";
    EXPECT_EQ(cone->animation()->currentSequence(), TaskItemCone::HIT_SEQUENCE);
    frames(180);
    EXPECT_TRUE(cone->isDisposed());
    EXPECT_EQ(goalsLeft(), std::vector<int32_t>{1}) << "one cone arrived";
    EXPECT_EQ(heardOf(ScoreEvent::CONE).size(), 1u);
}

// --- The bear minion --------------------------------------------------------------------

TEST_F(ShipMinionAndConeTest, AMinionTakesTheLevelsLivesOrThreeAndFallsOnTopOfItsRow) {
    struct Case {
        platform::Value settings;
        int32_t lives;
    };
    // A missing littleBearLives and a value of 0 both give three lives; 5 is taken as it stands.
    for (const Case& c : std::vector<Case>{
             {platform::Value::object(), 3}, {{{"littleBearLives", 0}}, 3}, {{{"littleBearLives", 5}}, 5}}) {
        startLevel({"424 1"}, c.settings);
        auto minion = itemAt<TaskItemBearMinion>(0, 0);
        ASSERT_TRUE(minion);
        EXPECT_EQ(minion->getRestLives(), c.lives) << c.settings.dump();
        EXPECT_FALSE(minion->isFixed());
        EXPECT_TRUE(minion->isTopZ());
        EXPECT_EQ(minion->scoreEventName(), ScoreEvent::BEAR_MINION);
        // These answers describe a spread that moves the minion itself to a random neighbour,
        // bombs included. The type checked below is what it leaves in its old cell.
        EXPECT_TRUE(minion->canSpread() && minion->isRandomSpread() && minion->spreadItself() &&
                    minion->canSpreadOnBombs());
        EXPECT_FALSE(minion->canSpreadOnEmptyBlocks() || minion->isSpreadGenerator());
        EXPECT_EQ(minion->createdSpreadObjectType(), Id::OBJECT_TASKITEM_CONE);
    }
    // The level setting says 5 and the record says 2, so the result shows which of the two wins.
    startLevel({"1 1"}, {{"littleBearLives", 5}, {"taskitems", {taskItem(424, 1, 0, 2)}}});
    EXPECT_EQ(at(1, 0)->getRestLives(), 2) << "a placed minion takes its record's lives";
    // In the board text the number after the # is the lives left.
    EXPECT_NE(BoardText::grid().find("424:0#2"), std::string::npos) << BoardText::grid();
}

// Its only way out is the cube above it: the cells beside it are holes and
// below it is the board's edge.
TEST_F(ShipMinionAndConeTest, AMinionWalksIntoItsOnlyCubeWhichGoesWithoutScoringAndLeavesAConeBehind) {
    // The cube above the minion is green and so is the goal, so an eaten cube that was counted by
    // mistake would turn the 5 into a 4.
    playLevel({"9 3 9", "9 424 9"}, {{GameConsts::OBJECT_COLOR_GREEN, 5}});
    settle();
    const GameObjectPtr minion = at(1, 1);
    const GameObjectPtr cube = at(1, 0);
    const int32_t score = Context::gameModel().score();
    endMove(minion);
    EXPECT_EQ(at(1, 0), minion);
    ASSERT_EQ(typeAt(1, 1), Id::OBJECT_TASKITEM_CONE);
    // No frame has run since endMove: the swap of cells, the new cone and the disposal of the cube
    // all happen within that call, and only the animations are left to play.
    EXPECT_TRUE(cube->isDisposed());
    EXPECT_EQ(Context::gameModel().score(), score) << "the cube scores nothing";
    EXPECT_EQ(goalsLeft(), std::vector<int32_t>{5}) << "nor does it count";
    EXPECT_EQ(at(1, 1)->animation()->currentSequence(), TaskItemCone::SPAWN_SEQUENCE);
    EXPECT_EQ(minion->animation()->currentSequence(), TaskItemBearMinion::JUMP_SEQUENCE);
    EXPECT_TRUE(played(TaskItemBearMinion::CONE_SOUND));
    // The minion is not fixed and could fall back, but the cone fills the cell below it, so it
    // must still be in the upper cell once the board has come to rest.
    finishMove();
    EXPECT_EQ(at(1, 0), minion) << "standing on its cone";
}

TEST_F(ShipMinionAndConeTest, AMinionHemmedInByWhatItCannotEnterStaysInItsCell) {
    struct Case {
        const char* neighbour;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"the edge", {"424"}},        {"a hole", {"424 9"}},        {"a chameleon", {"424 521"}},
        {"a time bomb", {"424 501"}}, {"a jewel cube", {"424 12"}}, {"an empty cell", {"424 0"}},
    };
    for (const Case& c : cases) {
        startLevel(c.rows);
        const GameObjectPtr minion = at(0, 0);
        // The row "424" is three characters long and has no second cell, so null is expected
        // there. For the longer rows the same object, or the same empty cell, must be found again
        // after the move.
        const GameObjectPtr neighbour = c.rows[0].size() > 3 ? at(1, 0) : nullptr;
        endMove(minion);
        EXPECT_EQ(at(0, 0), minion) << c.neighbour;
        EXPECT_EQ(at(1, 0), neighbour) << c.neighbour;
        EXPECT_TRUE(GameFieldView::getAllObjectsByType(Id::OBJECT_TASKITEM_CONE).empty()) << c.neighbour;
        EXPECT_NE(minion->animation()->currentSequence(), TaskItemBearMinion::JUMP_SEQUENCE) << c.neighbour;
    }
}

TEST_F(ShipMinionAndConeTest, AMinionWalksOntoABombArmedOrNot) {
    for (const bool armed : {false, true}) {
        startLevel({"424 101"});
        const GameObjectPtr bomb = at(1, 0);
        // The flag is set by hand instead of by a tap, so both rounds differ in nothing but
        // whether the bomb is armed when the minion steps on it.
        bomb->asBomb()->setIsActivated(armed);
        endMove(at(0, 0));
        EXPECT_EQ(typeAt(1, 0), Id::OBJECT_TASKITEM_BEAR_MINION) << armed;
        EXPECT_EQ(typeAt(0, 0), Id::OBJECT_TASKITEM_CONE) << armed;
        EXPECT_TRUE(bomb->isDisposed()) << armed;
    }
}

// Runs the turn calls by hand, without frames, to follow one minion through three ends of a move:
// it stays at the first two and walks at the third.
TEST_F(ShipMinionAndConeTest, AMinionMadeDuringAMoveOrWithABlastOnItsWayWaitsForTheNextMoveEnd) {
    startLevel({"1 2 3"});
    const GameObjectPtr made = registry().createObject(Id::OBJECT_TASKITEM_BEAR_MINION, 1, 0, true);
    // With no frames to settle it, the new minion is marked stable by hand; otherwise its staying
    // put could have another cause than being new.
    made->setIsStable(true);
    endMove(made);
    EXPECT_EQ(at(1, 0), made) << "its first move";
    // Announces a blast before the next turn is prepared. The prepareTurn that follows does not
    // lift the wait, so the minion stays through that move, and only the one after it sets the
    // minion free.
    made->onBeforeExplode();
    made->prepareTurn();
    endMove(made);
    EXPECT_EQ(at(1, 0), made) << "a blast is coming";
    made->prepareTurn();
    endMove(made);
    EXPECT_NE(at(1, 0), made) << "free again";
    EXPECT_EQ(typeAt(1, 0), Id::OBJECT_TASKITEM_CONE);
}

// Three members of the red group touch the minion; the blue pair of the next
// move touches nothing.
TEST_F(ShipMinionAndConeTest, AMatchHitCostsOneLifeAMoveAndKeepsTheMinionStillUntilTheNextMoveEnd) {
    // The tapped group has five cubes, and those above, left and right of the minion touch it, so
    // three hits arrive in one move and the default three lives become two. Columns 3 and 4 lose
    // nothing, which leaves the blue pair in the top row for the next move.
    playLevel({"2 3 2 4 4", "1 1 1 3 5", "1 424 1 2 5"}, {{Id::OBJECT_TASKITEM_BEAR_MINION, 1}});
    settle();
    const GameObjectPtr minion = at(1, 2);
    tap(0, 1);
    EXPECT_EQ(minion->getRestLives(), 2) << "three touching members, one life";
    EXPECT_EQ(minion->animation()->currentSequence(), TaskItemBearMinion::HIT_SEQUENCE);
    EXPECT_TRUE(played(TaskItemBearMinion::HIT_SOUND));
    finishMove();
    EXPECT_EQ(at(1, 2), minion) << "hit this move: it stays";
    EXPECT_TRUE(GameFieldView::getAllObjectsByType(Id::OBJECT_TASKITEM_CONE).empty());
    move(3, 0);
    EXPECT_NE(at(1, 2), minion) << "it walks at the next move's end";
    EXPECT_EQ(typeAt(1, 2), Id::OBJECT_TASKITEM_CONE);
    EXPECT_EQ(minion->getRestLives(), 2);
}

TEST_F(ShipMinionAndConeTest, AMinionAtItsLastLifeLeavesForItsGoalWithItsDeath) {
    // The record gives the minion a single life, so one touching cube, the one in column 1, is
    // enough to finish it.
    playWith({"1 1 2", "3 4 3"}, taskItem(Id::OBJECT_TASKITEM_BEAR_MINION, 2, 0, 1),
             {{Id::OBJECT_TASKITEM_BEAR_MINION, 1}});
    const GameObjectPtr minion = at(2, 0);
    tap(0, 0);
    EXPECT_EQ(minion->animation()->currentSequence(), TaskItemBearMinion::DIE_SEQUENCE);
    EXPECT_TRUE(played(TaskItemBearMinion::DEATH_SOUND));
    finishMove();
    EXPECT_TRUE(minion->isDisposed());
    EXPECT_EQ(goalsLeft(), std::vector<int32_t>{0});
    EXPECT_EQ(heardOf(ScoreEvent::BEAR_MINION).size(), 1u);
}

// --- The ship ----------------------------------------------------------------------------

TEST_F(ShipMinionAndConeTest, BothShipsAreTheSameBoatOverTwoCellsAndReportTheShipsType) {
    for (const int32_t code : {Id::OBJECT_TASKITEM_SHIP, Id::OBJECT_TASKITEM_SHIP_MIRRORED}) {
        // The boat lies over columns 0 and 1 in place of the cubes 1 and 2; only the cube 3 in
        // column 2 remains of the row.
        startLevel({"1 2 3"}, {{"taskitems", {taskItem(code, 0, 0, 6, 4)}}});
        auto ship = itemAt<TaskItemShip>(0, 0);
        ASSERT_TRUE(ship) << code;
        EXPECT_EQ(ship->objectType(), Id::OBJECT_TASKITEM_SHIP) << code;
        EXPECT_EQ(ship->isMirrored(), code == Id::OBJECT_TASKITEM_SHIP_MIRRORED);
        EXPECT_EQ(ship->getRestLives(), 6) << code;
        EXPECT_EQ(ship->vulnerabilityColor(), 4) << code;
        EXPECT_TRUE(ship->isFixed() && ship->isTopZ()) << code;
        EXPECT_FALSE(ship->wantThrow()) << code;
        EXPECT_EQ(ship->scoreEventName(), ScoreEvent::SHIP) << code;
        // The second cell holds an object of its own, which the ship lists as a body part; code
        // that looks at that cell finds the part and not the ship.
        ASSERT_EQ(ship->bodyParts().size(), 1u) << code;
        EXPECT_EQ(at(1, 0), ship->bodyParts()[0]) << code;
        EXPECT_EQ(typeAt(2, 0), GameConsts::OBJECT_COLOR_GREEN) << code;
        // Both boats are written as 408, because the mirrored one reports the plain ship's type
        // too. Only isMirrored tells them apart.
        EXPECT_EQ(BoardText::grid(), "408:0#6 403:0 3:3\n") << code;
    }
}

// Counts hits by touching cube and not by group. The blue cubes at column 0 of the top row and at
// columns 1 and 2 of the second row touch the boat, so 9 becomes 6; the other two blue cubes add
// nothing. The red cube beside the boat has the wrong colour and leaves 9.
TEST_F(ShipMinionAndConeTest, AShipTakesAHitForEveryTouchingMemberOfItsColourAndNoneOfAnother) {
    struct Case {
        const char* group;
        int32_t tapColumn;
        int32_t tapRow;
        int32_t livesLeft;
    };
    // Blue: five cubes, three of them beside or under the ship; red: two, one
    // beside its second cell.
    const std::vector<Case> cases = {{"red", 3, 0, 9}, {"blue", 0, 1, 6}};
    for (const Case& c : cases) {
        playWith({"4 0 0 1 1", "4 4 4 2 3", "3 2 4 1 3"}, taskItem(Id::OBJECT_TASKITEM_SHIP, 1, 0, 9, 4));
        const GameObjectPtr ship = at(1, 0);
        // Clears what the level start or the previous round played, since the red case expects the
        // sound to be absent.
        Context::soundsManager().stopAllSounds();
        tap(c.tapColumn, c.tapRow);
        EXPECT_EQ(ship->getRestLives(), c.livesLeft) << c.group;
        EXPECT_EQ(played(TaskItemShip::SUCK_IN_SOUND), c.livesLeft < 9) << c.group;
        finishMove();
    }
}

TEST_F(ShipMinionAndConeTest, AShipWithoutAColourTakesAnyGroupsMembers) {
    // The red pair stands in columns 3 and 4 and only the cube in column 3 touches the boat, so
    // the pair costs one life: 9 becomes 8.
    playWith({"2 0 0 1 1", "4 4 4 2 3"}, taskItem(Id::OBJECT_TASKITEM_SHIP, 1, 0, 9, 0));
    tap(3, 0);
    EXPECT_EQ(at(1, 0)->getRestLives(), 8) << "the red cube next to its second cell";
}

// A blast that covers both cells must not count once for each cell: 5 becomes 4 and not 3. The
// ship asks for colour 4 here, which plays no part when the hit is a blast.
TEST_F(ShipMinionAndConeTest, ARowOrAreaBlastOverBothCellsOfAShipFillsItByOne) {
    struct Case {
        const char* blast;
        std::vector<std::string> rows;
        int32_t bombColumn;
        int32_t bombRow;
    };
    const std::vector<Case> cases = {
        {"a row bomb", {"1 2 3 4", "100 0 0 2", "2 3 4 1"}, 0, 1},
        {"an area bomb", {"1 2 3 4", "2 0 0 2", "3 4 103 1"}, 2, 2},
    };
    for (const Case& c : cases) {
        playWith(c.rows, taskItem(Id::OBJECT_TASKITEM_SHIP, 1, 1, 5, 4));
        const GameObjectPtr ship = at(1, 1);
        tap(c.bombColumn, c.bombRow);
        finishMove();
        EXPECT_EQ(ship->getRestLives(), 4) << c.blast;
    }
}

TEST_F(ShipMinionAndConeTest, AShipsCountDropsWhenTheCubesArriveAndAtOnceAfterABlast) {
    // Of the three blue cubes in the second row, those in columns 1 and 2 lie under the boat, so
    // the lives fall by two and the text goes from 9 to 7. The cube in column 0 touches neither
    // cell.
    playWith({"2 0 0 1", "4 4 4 2", "3 1 2 3"}, taskItem(Id::OBJECT_TASKITEM_SHIP, 1, 0, 9, 4));
    auto ship = itemAt<TaskItemShip>(1, 0);
    tap(0, 1);
    EXPECT_EQ(ship->livesText(), "9") << "the cubes are on their way";
    // The extra 0.02 carries the clock past the delay, so the check does not hang on a frame that
    // falls exactly on its edge.
    seconds(TaskItemShip::MATCH_DISPLAY_DELAY + 0.02);
    EXPECT_EQ(ship->livesText(), "7");
    finishMove();
    // No frames run between this hit and the check, so the text must drop from 7 to 6 within the
    // call.
    ship->onExplode();
    EXPECT_EQ(ship->livesText(), "6");
}

TEST_F(ShipMinionAndConeTest, AFullShipSailsToItsGoalASecondAfterTheMatchOrAtOnceAfterABlast) {
    for (const bool byMatch : {true, false}) {
        heard.clear();
        // Two blue cubes under the ship fill it.
        playWith({"2 0 0 1", "4 4 4 2"}, taskItem(Id::OBJECT_TASKITEM_SHIP, 1, 0, 2, 4),
                 {{Id::OBJECT_TASKITEM_SHIP, 1}});
        // The pointer is taken before the ship is filled, since the checks go on after it has left
        // its cells.
        const GameObjectPtr ship = at(1, 0);
        if (byMatch) {
            tap(0, 1);
            ASSERT_EQ(ship->getRestLives(), 0);
            // Stops 0.05 seconds short of the delay, then runs 0.1 more: the ship must still be in
            // place just before the moment and on its way just after it, although its lives were
            // at 0 from the tap on.
            seconds(TaskItemShip::MATCH_LAST_LIFE_DELAY - 0.05);
            EXPECT_FALSE(ship->isDirty()) << "still in its cells while the cubes fly in";
            seconds(0.1);
        } else {
            // Two blasts take the two lives one by one, and the ship must be dirty with no frame
            // run in between.
            ship->onExplode();
            ship->onExplode();
        }
        EXPECT_TRUE(ship->isDirty()) << byMatch << ": on its way";
        frames(180);
        EXPECT_TRUE(ship->isDisposed()) << byMatch;
        EXPECT_EQ(goalsLeft(), std::vector<int32_t>{0}) << byMatch;
        EXPECT_EQ(heardOf(ScoreEvent::SHIP).size(), 1u) << byMatch;
    }
}

TEST_F(ShipMinionAndConeTest, AShipTakenAwayBeforeItsCountDropsOrItSailsLeavesNothingPending) {
    heard.clear();
    playWith({"2 0 0 1", "4 4 4 2", "3 1 2 3"}, taskItem(Id::OBJECT_TASKITEM_SHIP, 1, 0, 2, 4),
             {{Id::OBJECT_TASKITEM_SHIP, 1}});
    auto ship = itemAt<TaskItemShip>(1, 0);
    tap(0, 1);
    ASSERT_EQ(ship->getRestLives(), 0);
    // The filled ship holds the board through this counter until it sails, so whatever removes the
    // ship early has to give the hold back.
    ASSERT_GT(DirtyManager::counter(), 0) << "the board waits for it to sail";
    // Short enough that neither the drop of the count nor the sailing has happened when the ship
    // is taken away.
    seconds(0.2);
    registry().disposeObject(ship);
    // Runs the whole sailing delay on top of the time already gone, so a call still waiting for
    // the ship would have come due by now.
    seconds(TaskItemShip::MATCH_LAST_LIFE_DELAY);
    EXPECT_EQ(ship->livesText(), "2") << "its count stays as it was";
    EXPECT_FALSE(ship->isDirty()) << "nothing sails";
    finishMove();
    // If the removed ship kept its hold, the counter would stay above 0 and the board would go on
    // waiting for it.
    EXPECT_EQ(DirtyManager::counter(), 0);
    EXPECT_TRUE(heardOf(ScoreEvent::SHIP).empty());
    EXPECT_EQ(goalsLeft(), std::vector<int32_t>{1});
}

}  // namespace
}  // namespace dromly::testing
