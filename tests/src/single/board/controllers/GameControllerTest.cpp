/*
 * Plays small boards of cubes through the game controller and checks the outcome in the models,
 * the managers' counters, the recorded events and the log. A test builds a level from rows of
 * text, lets it settle, then taps or sets a flag and runs frames, because the engine moves only
 * with them. Much of the state is static, such as the lock count, the pause, the physics hold and
 * the final iteration, so it can reach from one level into the next, and several tests pin down
 * its reset. Cells are given as column, then row, and engine times are in milliseconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "single/board/managers/BoosterManager.h"
#include "single/board/managers/HintManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/events/GameEvent.h"
#include "single/events/TutorialEvent.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

class GameControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        hear(TutorialEvent::TRIGGER_TUTORIAL);
        hear(ScoreEvent::SCORE_COMMON_MATCH);
    }

    // The time on the engine clock at which the next hint falls due. An unchanged value across an
    // action means that the action did not restart the wait.
    int64_t hintDue() { return GameControllerTestAccess::hints(*controller).dueTime(); }

    // Removal runs of the level.
    int removals = 0;
    // Counts from this call on, so the tests call it after the board has settled and see only what
    // their own tap removes. The listener holds this fixture by pointer.
    void countRemovals() {
        GameController::getDirtyManager()->signalComplete().add([this] { ++removals; });
    }

    // The level is being played in the model, so that it can end.
    void startInModel() {
        // The final iteration tests read started() to see whether the level has ended, so it must
        // be true beforehand. A failed ASSERT here leaves only this helper, not the test that
        // called it.
        Context::gameModel().startGame(LEVEL);
        Context::gameModel().setPlaying(true);
        ASSERT_TRUE(Context::gameModel().started());
    }
};

// --- A move ------------------------------------------------------------------------------------

TEST_F(GameControllerTest, ATapOnAHoleRunsTheStagesToNoEffectAndSpendsNothing) {
    // The 9 makes a hole at column 0, row 0.
    playLevel({"9 1", "1 2"}, {}, 20);
    settle();
    countRemovals();
    // Lets the clock run on from the moment the wait was set, so that a restart would give a
    // visibly later due time.
    seconds(3);
    const int64_t due = hintDue();
    // The gate lets a hole through, so the tap below does reach the processing stages instead of
    // being refused before them.
    ASSERT_TRUE(controller->canProcessObjects(cell(0, 0)));

    tap(0, 0);

    EXPECT_FALSE(Context::gameModel().isMoveDone());
    EXPECT_EQ(Context::gameModel().movesLeft(), 20);
    EXPECT_EQ(removals, 0);
    EXPECT_FALSE(controller->isProcessObjects());
    // Holds on the physics are counted, so zero shows that whatever the tap took it also gave
    // back.
    EXPECT_EQ(PhysicsManager::forcePauseCount(), 0);
    EXPECT_EQ(hintDue(), due) << "the hint timer was not reset";
    EXPECT_TRUE(logged("Processing objects is done."));
}

TEST_F(GameControllerTest, ATapOnAGroupSpendsAMoveAndRunsEveryStage) {
    // The group has five cubes, so the score expected below is 5 * 30 = 150; the plain rate of 1
    // would give 5.
    scoring({{"common_match", 1}, {"match5", 30}});
    playLevel({"1 1 1", "1 2 1"}, {}, 20);
    settle();
    countRemovals();
    seconds(3);
    const Cells group = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}};
    // Taken before the tap, since afterwards the cells no longer lead to the removed cubes.
    GameFieldView::Objects members;
    for (auto [column, row] : group)
        members.push_back(GameFieldView::getObjectFromCell(column, row));

    tap(0, 0);

    EXPECT_TRUE(Context::gameModel().isMoveDone());
    EXPECT_EQ(Context::gameModel().movesLeft(), 19);
    ASSERT_EQ(heardOf(ScoreEvent::SCORE_COMMON_MATCH).size(), 1u);
    EXPECT_EQ(heardOf(ScoreEvent::SCORE_COMMON_MATCH).front().score, 150);
    // One run for five cubes: the group is removed together, not cube by cube.
    EXPECT_EQ(removals, 1);
    // The removal took the whole group at once.
    EXPECT_TRUE(GameController::getDirtyManager()->pendingObjects().empty());
    for (const GameObjectPtr& member : members) {
        EXPECT_TRUE(member->isDirty());
        EXPECT_FALSE(member->isOnBoard());
    }
    EXPECT_FALSE(controller->isProcessObjects());
    EXPECT_EQ(PhysicsManager::forcePauseCount(), 0);
    // The new due time is exactly eight seconds from the current tick, so the wait was restarted
    // in this same tick.
    EXPECT_EQ(hintDue(), GameController::tick() + 8000) << "a move restarts the hint wait";
}

// The tap passes the gate but finds no group, so it costs no move, plays the no-match sound and
// leaves the hint's due time as it was.
TEST_F(GameControllerTest, ATapOnALoneCubeEndsAfterMatchingWithoutRestartingTheHintWait) {
    playLevel({"1 2", "3 4"}, {}, 20);
    settle();
    countRemovals();
    seconds(2);
    const int64_t due = hintDue();
    tap(1, 1);
    EXPECT_FALSE(Context::gameModel().isMoveDone());
    EXPECT_EQ(Context::gameModel().movesLeft(), 20);
    EXPECT_TRUE(played(MatchManager::NO_MATCH_SOUND));
    EXPECT_EQ(removals, 0);
    EXPECT_EQ(hintDue(), due);
}

TEST_F(GameControllerTest, TheTapGateRefusesWhatTheBoardMustNotTake) {
    struct Case {
        const char* what;
        // Runs after the level is built, because building it resets board state that the case
        // wants to set.
        std::function<void()> set;
        int32_t column;
        int32_t row;
        bool accepted;
    };
    GameModel& model = Context::gameModel();
    const std::vector<Case> cases = {
        {"a cell of the board", [] {}, 1, 1, true},
        {"a hole is a cell of the board", [] {}, 0, 0, true},
        {"off the board", [] {}, 2, 0, false},
        {"above the board", [] {}, 0, -1, false},
        {"the board is locked", [] { GameController::setLockBoard(true); }, 1, 1, false},
        {"the engine is paused", [] { GameController::setIsPaused(true); }, 1, 1, false},
        {"the goals are complete", [&] { model.setGoalsComplete(true); }, 1, 1, false},
        {"the level is won ahead of its last objects", [&] { model.setIsPreWin(true); }, 1, 1, false},
        {"out of moves", [&] { model.setIsOutOfMoves(true); }, 1, 1, false},
    };
    for (const Case& c : cases) {
        // A fresh level for each case, so that a refusal comes from the state set here and not
        // from the lock or pause of the case before.
        playLevel({"9 1", "1 2"});
        c.set();
        EXPECT_EQ(controller->canProcessObjects(cell(c.column, c.row)), c.accepted) << c.what;
        // Cleared by hand after every case, even where it was not set, so that the flag reaches
        // neither the next level nor the next test.
        model.setIsPreWin(false);
    }
}

TEST_F(GameControllerTest, NoTapIsTakenFromTheLevelBuildUntilTheEngineStarts) {
    loadLevel({"1 1", "1 2"});
    // Built by hand, step by step, to look at the controller between generateLevel and startGame.
    controller = std::make_unique<GameController>();
    EXPECT_FALSE(controller->isProcessObjects());
    controller->generateLevel(*Context::levelsModel().getLevel(LEVEL), std::make_shared<platform::Sprite>(),
                              std::make_shared<platform::Sprite>());
    // generateLevel leaves the controller marked as busy, and that alone refuses a tap on a good
    // cell until startGame.
    EXPECT_TRUE(controller->isProcessObjects());
    EXPECT_FALSE(controller->canProcessObjects(cell(0, 0)));
    controller->startGame();
    EXPECT_TRUE(controller->canProcessObjects(cell(0, 0)));
}

TEST_F(GameControllerTest, ThePreLevelBoostersHoldTheTapsUntilTheyHaveLanded) {
    hear(GameEvent::DISABLE_IN_GAME_HELPERS_PANEL);
    hear(GameEvent::ENABLE_IN_GAME_HELPERS_PANEL);
    playLevel({"1 1", "1 2"});
    // With no booster chosen the hold is taken and given back inside this one call, so no frames
    // are run and each panel event is heard exactly once.
    controller->startPreLevelBoosters();
    EXPECT_FALSE(controller->isProcessObjects()) << "nothing chosen: landed at once";
    EXPECT_EQ(heardOf(GameEvent::DISABLE_IN_GAME_HELPERS_PANEL).size(), 1u);
    EXPECT_EQ(heardOf(GameEvent::ENABLE_IN_GAME_HELPERS_PANEL).size(), 1u);
    EXPECT_EQ(PhysicsManager::forcePauseCount(), 0);
}

// --- The engine on the frames -------------------------------------------------------------------

TEST_F(GameControllerTest, TheEngineClockIsTheTimeAtTheEndOfThePreviousFrame) {
    // Moves the time on before the level exists, so that a clock starting at zero would fail.
    seconds(2);
    playLevel({"1 2"});
    EXPECT_EQ(GameController::tick(), 2000) << "sampled at the start";
    frames(3);
    // Three frames of a sixtieth of a second make 50 ms, so 2000 becomes 2050.
    EXPECT_EQ(GameController::tick(), 2050);
    controller->dispose();
    frames(3);
    EXPECT_EQ(GameController::tick(), 2050) << "detached";
}

TEST_F(GameControllerTest, ASettledStretchTellsTheTutorialsOnce) {
    playLevel({"1 2", "3 4"});
    Context::userModel().setCurrentLevel(LEVEL);
    // Far more frames than the board needs to settle, so a trigger sent on each settled frame
    // would be heard many times.
    frames(100);
    auto heardTrigger = heardOf(TutorialEvent::TRIGGER_TUTORIAL);
    ASSERT_EQ(heardTrigger.size(), 1u);
    EXPECT_EQ(heardTrigger.front().trigger, "stableBoard");
    EXPECT_EQ(heardTrigger.front().triggerValue, LEVEL);

    // The ping breaks the settled stretch for one frame. The trigger belongs to the step from
    // unsettled to settled, so it comes again one frame later.
    GameController::pingEngine();
    frames(1);
    EXPECT_EQ(heardOf(TutorialEvent::TRIGGER_TUTORIAL).size(), 1u) << "an unsettled frame";
    frames(1);
    EXPECT_EQ(heardOf(TutorialEvent::TRIGGER_TUTORIAL).size(), 2u) << "the next settled stretch";
}

TEST_F(GameControllerTest, TheDifficultyViewHearsOfEverySettledStretchWhenTheSystemIsOn) {
    hear(GameEvent::RIG_STATS_UPDATE);
    for (const bool on : {false, true}) {
        RigSystemManager::RIG_SYSTEM_ENABLED = on;
        // Drops the events of the pass before, so that the count belongs to this level alone.
        heard.clear();
        playLevel({"1 2", "3 4"});
        frames(20);
        EXPECT_EQ(heardOf(GameEvent::RIG_STATS_UPDATE).size(), on ? 1u : 0u);
    }
}

TEST_F(GameControllerTest, AnArmedBoosterKeepsTheHintAway) {
    playLevel({"1 1", "3 4"});
    settle();
    Context::gameModel().setActiveHelper("booster1");
    // Longer than the eight seconds of the wait: without the restarts the due time would already
    // have passed.
    seconds(10);
    // Restarted in the last frame, from the engine clock of the frame before.
    EXPECT_GT(hintDue(), GameController::tick() + 8000 - 20);
    EXPECT_LE(hintDue(), GameController::tick() + 8000);
    Context::gameModel().setActiveHelper(std::nullopt);
    const int64_t due = hintDue();
    // With the booster put away the due time stands still while the clock goes on, so the hint can
    // come.
    seconds(2);
    EXPECT_EQ(hintDue(), due);
}

TEST_F(GameControllerTest, APingedEngineIsUnsettledForAFrameAndStepsPhysicsOnTheNext) {
    playLevel({"1 2", "3 4"});
    settle();
    frames(5);
    // Something the next physics step will see.
    GameFieldView::getObjectFromCell(0, 0)->setInAction(true);
    // The object in action makes the board unstable, but isBoardStable still gives the answer of
    // the last physics step, and a sleeping engine takes none.
    frames(3);
    EXPECT_TRUE(PhysicsManager::isBoardStable()) << "asleep: no physics step on a settled board";

    GameController::pingEngine();
    frames(1);
    EXPECT_FALSE(settled());
    EXPECT_TRUE(PhysicsManager::isBoardStable()) << "the frame after the ping takes no step yet";
    frames(1);
    EXPECT_FALSE(PhysicsManager::isBoardStable()) << "the engine woke and stepped";
}

// --- Goals and the level end ----------------------------------------------------------------------

TEST_F(GameControllerTest, TheFinalIterationEndsAWonLevelOnceHalfASecondAfterTheFirstSettledFrame) {
    playLevel({"1 2", "3 4"});
    startInModel();
    FinalManager::setIsFinalIteration(true);
    // Stops at the first settled frame, ten frames at most, and checks before each frame that the
    // final iteration has not been reported too early.
    for (int i = 0; i < 10 && !settled(); ++i) {
        ASSERT_FALSE(logged("Final iteration is done."));
        frames(1);
    }
    ASSERT_TRUE(settled());
    EXPECT_TRUE(logged("Final iteration is done.")) << "the first settled frame";
    // The two waits lie on either side of the half second: 0.49 is too soon, 0.49 + 0.02 = 0.51 is
    // past it.
    seconds(0.49);
    EXPECT_TRUE(Context::gameModel().started());
    seconds(0.02);
    EXPECT_FALSE(Context::gameModel().started()) << "ended";
    EXPECT_EQ(Context::userModel().justWonLevel(), LEVEL) << "won";
    seconds(3);
    EXPECT_EQ(countLogged("Final iteration is done."), 1);
}

TEST_F(GameControllerTest, ALevelDisposedBeforeItsEndCameEndsNothing) {
    playLevel({"1 2", "3 4"});
    startInModel();
    FinalManager::setIsFinalIteration(true);
    settle();
    seconds(0.3);
    // Disposed 0.3 s into the half second, so the pending end must go with the controller and not
    // fire during the next second.
    controller->dispose();
    seconds(1);
    EXPECT_TRUE(Context::gameModel().started());
}

TEST_F(GameControllerTest, GoalsAchievedAfterTheMovesStartTheLevelEndAndReleaseNoPause) {
    playLevel({"1 1", "3 4"}, {{1, 1}});
    settle();
    GoalManager& goals = *GameController::getGoalManager();
    // One cube is enough for this goal. Processed with false it makes the goals complete, and
    // processed with true, further down, it makes them achieved.
    GoalManager::processGameObject(*GameFieldView::getObjectFromCell(0, 0), false);
    goals.checkGoalsComplete();
    ASSERT_TRUE(Context::gameModel().goalsComplete());
    GoalManager::processGameObject(*GameFieldView::getObjectFromCell(0, 0), true);
    goals.checkGoalsAchieved();
    EXPECT_TRUE(Context::gameModel().goalsAchieved());
    EXPECT_FALSE(controller->isProcessObjects());
    EXPECT_EQ(PhysicsManager::forcePauseCount(), 0);
    // Had the level end released a pause it never took, the count could be off by one and this
    // hold would not hold.
    PhysicsManager::setForcePause(true);
    EXPECT_TRUE(PhysicsManager::forcePause()) << "a later hold still holds";
    PhysicsManager::setForcePause(false);
}

TEST_F(GameControllerTest, TheLevelAfterOneThatEndedLockedAndBusyTakesTaps) {
    playLevel({"1 1", "3 4"});
    settle();
    GameController::setLockBoard(true);
    // Locked twice, so that a single release would leave the board locked; only a real reset
    // brings the count to zero.
    GameController::setLockBoard(true);
    GameController::setIsPaused(true);
    PhysicsManager::setForcePause(true);
    DirtyManager::setCounter(3);
    FinalManager::setIsFinalIteration(true);
    controller->dispose();

    playLevel({"1 1", "3 4"});
    EXPECT_FALSE(GameController::isLockedBoard());
    EXPECT_FALSE(GameController::isPaused());
    EXPECT_EQ(PhysicsManager::forcePauseCount(), 0);
    EXPECT_EQ(DirtyManager::counter(), 0);
    EXPECT_FALSE(FinalManager::isFinalIteration());
    EXPECT_TRUE(controller->canProcessObjects(cell(0, 0)));
    settle();
}

TEST_F(GameControllerTest, AnUnlockWithoutItsLockLeavesTheCounterAtRest) {
    playLevel({"1 1", "3 4"});
    // Must stop at zero. At -1 the next lock would only bring the count back to zero and the board
    // would stay open.
    GameController::setLockBoard(false);
    EXPECT_EQ(GameController::lockBoardCount(), 0);
    GameController::setLockBoard(true);
    EXPECT_TRUE(GameController::isLockedBoard());
    GameController::resetLockBoard();
    EXPECT_FALSE(GameController::isLockedBoard());
}

}  // namespace
}  // namespace dromly::testing
