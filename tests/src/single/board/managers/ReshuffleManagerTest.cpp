/*
 * Checks how a stuck board is rearranged: what counts as a move, when a run starts, how cubes
 * trade cells, how long a run takes and when the level ends instead. Boards are written as rows of
 * type numbers, built through the engine fixture and then advanced by frames or seconds of game
 * time. Results are read back from the static board model, the manager's progress flag and
 * completion signal, the played sounds and the recorded game-end data. Whether the level is
 * started in the model before or after the build matters, since only a started level can end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/utils/RandomSource.h"
#include "platform/anim/GAFClip.h"
#include "single/board/managers/ReshuffleManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/controller/AutoPopController.h"
#include "single/model/GameModel.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

// Level rows are text, so the numeric id is turned into a string that can be joined with other
// cells.
const std::string ANCHOR = std::to_string(GameObjectId::OBJECT_BLOCK_ANCHOR_RED);

// Works on static engine state such as the board, the random source, the physics pause and the
// view flag, so tests that change such a value put it back themselves.
class ReshuffleManagerTest : public EngineFixture {
protected:
    // The base set-up runs first. The end data is replaced by an empty object so that no ending
    // recorded earlier can be read by the next test.
    void SetUp() override {
        EngineFixture::SetUp();
        registerSound(ReshuffleManager::RESHUFFLE_SOUND);
        AutoPopController::registerGameEndData(platform::Value::object());
    }

    // Goes through the controller on each call, so a level must have been started before it is
    // used.
    ReshuffleManager& reshuffle() { return GameControllerTestAccess::reshuffle(*controller); }

    // The level is being played in the model, so that it can end.
    static void startInModel() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        Context::gameModel().startGame(LEVEL);
        Context::gameModel().setPlaying(true);
        ASSERT_TRUE(Context::gameModel().started());
    }
    // A level built and started in the model before its build, as the game
    // screen does it.
    GameFieldView& playStartedLevel(const std::vector<std::string>& rows,
                                    platform::Value settings = platform::Value::object()) {
        // The settings are needed twice, so the first call gets them as they are and only the last
        // one moves from them.
        loadLevel(rows, settings);
        startInModel();
        return playLevel(rows, {}, 20, std::move(settings));
    }
    // An empty string stands for a level that has not ended, because that is the default when no
    // ending was recorded.
    static std::string ending() { return AutoPopController::gameEndData().value("ending", ""); }

    // A board stuck in a checkerboard of two colours whose every cube can
    // still move: a layout without a move would be rearranged at its build.
    GameFieldView& playStuckLevel() {
        // The build sees 1 1 1 over 2 1 2, which has moves. Putting a 2 in column 1 of row 0 gives
        // 1 2 1 over 2 1 2, where no two equal cubes touch.
        GameFieldView& board = playLevel({"1 1 1", "2 1 2"});
        place(2, 1, 0);
        return board;
    }
    // Another cube in the cell, resting.
    void place(int32_t type, int32_t column, int32_t row) {
        // The new cube is marked stable because a moving piece is not counted as part of a move,
        // and the matrixes are refreshed so that lookups by cell find it.
        GameObjectPtr cube = registry().createObject(type, column, row, true);
        ASSERT_TRUE(cube);
        cube->setIsStable(true);
        GameFieldView::updateMatrixes();
    }

    // The type of every cell, row by row.
    static std::vector<std::vector<int32_t>> board() {
        // The result is indexed by row and then column, the reverse of typeAt: board()[1][0] is
        // typeAt(0, 1).
        std::vector<std::vector<int32_t>> types(static_cast<std::size_t>(GameFieldView::gameFieldRows()));
        for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
            for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column)
                types[static_cast<std::size_t>(row)].push_back(typeAt(column, row));
        }
        return types;
    }
    // Two boards with equal counts hold the same pieces whatever their cells, which is how the
    // tests show that a run neither adds, drops nor recolours a cube.
    static std::map<int32_t, int> countTypes(const std::vector<std::vector<int32_t>>& types) {
        std::map<int32_t, int> count;
        for (const auto& row : types) {
            for (int32_t type : row)
                ++count[type];
        }
        return count;
    }
    // Cubes are blocked for interaction while they fly, so this tells whether some cube is still
    // under way. The object list may hold null entries, hence the check before the call.
    static bool anyBlocked() {
        return std::any_of(
            GameFieldView::objects().begin(), GameFieldView::objects().end(),
            [](const GameObjectPtr& object) { return object && object->isBlockedForInteraction(); });
    }
    // Frames until the run requested on this frame or later is under way.
    void framesUntilRequested() {
        // Gives up after 30 frames, half a second at 60 frames a second. If a run is already in
        // progress, no frame passes.
        for (int i = 0; i < 30 && !ReshuffleManager::isInProgress(); ++i)
            frames(1);
        ASSERT_TRUE(ReshuffleManager::isInProgress());
    }
    // The limit of 600 frames is ten seconds, well above the 6.4 seconds of a normal run, so a run
    // that hangs fails here instead of looping forever.
    void framesUntilDone() {
        for (int i = 0; i < 60 * 10 && ReshuffleManager::isInProgress(); ++i)
            frames(1);
        ASSERT_FALSE(ReshuffleManager::isInProgress());
    }
    bool hasMatchesNow() { return reshuffle().hasMatches(); }
};

// --- What counts as a move --------------------------------------------------------------------

TEST_F(ReshuffleManagerTest, TwoTouchingPiecesOfOneColourMakeAMove) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool hasMatches;
    };
    // In these rows 11 is a jewel cube of colour 1, 6 a random cube, 9 a hole and 100 a bomb. An
    // anchored cube cannot start a move with another anchored one, but can with a free neighbour.
    const std::vector<Case> cases = {
        {"two touching cubes of one colour", {"1 1"}, true},
        {"one cube above another of its colour", {"2 3", "4 3"}, true},
        {"a checkerboard of two colours", {"1 2 1", "2 1 2", "1 2 1"}, false},
        {"a jewel cube beside a plain cube of its colour", {"11 1", "2 3"}, true},
        {"a jewel cube one cell from its colour", {"11 2 1"}, false},
        {"a random cube is a cube of the colour it drew", {"6 6"}, true},
        {"a hole between two cubes of one colour", {"1 9 1"}, false},
        {"two touching bombs", {"100 100", "1 2"}, false},
        {"two anchored cubes of one colour", {ANCHOR + " " + ANCHOR, "2 3"}, false},
        {"an anchored cube beside a cube of its colour", {ANCHOR + " 1", "2 3"}, true},
    };
    // Every case builds its own level, and EXPECT lets the remaining cases run after one fails.
    for (const Case& c : cases) {
        // One level colour, so that random cubes draw alike.
        startLevel(c.rows, {{"objectTypes", {1}}});
        EXPECT_EQ(reshuffle().hasMatches(), c.hasMatches) << c.what;
    }
}

TEST_F(ReshuffleManagerTest, APieceOnItsWayOrAwaitingItsBlastMakesNoMove) {
    startLevel({"1 1", "2 3"});
    ReshuffleManager& probe = reshuffle();
    ASSERT_TRUE(probe.hasMatches());
    GameFieldView::getObjectFromCell(1, 0)->setIsStable(false);
    EXPECT_FALSE(probe.hasMatches()) << "a cube still moving";
    // The cube is made stable again first, so that the pending blast alone explains the next
    // result.
    GameFieldView::getObjectFromCell(1, 0)->setIsStable(true);
    GameFieldView::getObjectFromCell(0, 0)->setExplodeTick(500);
    EXPECT_FALSE(probe.hasMatches()) << "a cube awaiting its blast";
}

TEST_F(ReshuffleManagerTest, OnlyABombNotYetSetOffCounts) {
    startLevel({"1 2", "100 3"});
    ReshuffleManager& probe = reshuffle();
    EXPECT_TRUE(probe.hasBombs());
    // The cell is column 0, row 1. The bomb is still on the board after this and only its
    // activated state removes it from the count.
    GameFieldView::getObjectFromCell(0, 1)->asBomb()->setIsActivated(true);
    EXPECT_FALSE(probe.hasBombs());
}

// --- The per-frame check -----------------------------------------------------------------------

TEST_F(ReshuffleManagerTest, ABoardWithoutAPairButWithABombIsNotReshuffled) {
    playStartedLevel({"1 2 3", "100 4 5"});
    // Lets the fast run made at the build finish, so the layout stored next is the settled one.
    seconds(0.5);
    const auto before = board();
    int runs = 0;
    // The progress flag is already cleared when a frame returns, so the completion signal is the
    // only trace of these runs: one for each frame, 120 in the end.
    reshuffle().signalComplete().add([&] { ++runs; });
    for (int frame = 1; frame <= 120; ++frame) {
        frames(1);
        ASSERT_FALSE(ReshuffleManager::isInProgress()) << "cleared in the frame that set it";
        ASSERT_EQ(runs, frame) << "every frame a run is set up and completed at once";
    }
    EXPECT_EQ(board(), before);
    EXPECT_FALSE(played(ReshuffleManager::RESHUFFLE_SOUND));
    EXPECT_EQ(ending(), "");
}

TEST_F(ReshuffleManagerTest, NothingIsCheckedWhileTheLevelIsNotPlayedOrInItsLevelEndBonus) {
    playStuckLevel();
    frames(30);
    EXPECT_FALSE(played(ReshuffleManager::RESHUFFLE_SOUND)) << "the level is not started";
    startInModel();
    // Frames of the bonus would end the level: the check is called as the
    // engine calls it.
    FinalManager::setIsFinalIteration(true);
    // Shows that the check itself turns away during the bonus, even though the board is stuck and
    // the level is started.
    reshuffle().processReshuffleObjects();
    EXPECT_FALSE(ReshuffleManager::isInProgress());
    EXPECT_FALSE(played(ReshuffleManager::RESHUFFLE_SOUND)) << "the level-end bonus";
    FinalManager::setIsFinalIteration(false);
    // With the flag cleared, the same stuck board requests its run within two frames, so the
    // silence before came from the two conditions and not from the layout.
    frames(2);
    EXPECT_TRUE(played(ReshuffleManager::RESHUFFLE_SOUND));
}

// --- No pair can be set up ----------------------------------------------------------------------

TEST_F(ReshuffleManagerTest, ALayoutWithOneCubeOfEachColourEndsTheLevelAtItsBuild) {
    // Five colours with one cube each, a hole and no bomb: nothing can form a pair. The level is
    // already started, so the fast run inside the build ends it before a frame passes.
    playStartedLevel({"1 2 3", "4 5 9"});
    EXPECT_EQ(ending(), GameModel::END_BLOW);
    EXPECT_FALSE(Context::gameModel().started());
    EXPECT_EQ(board(), (std::vector<std::vector<int32_t>>{{1, 2, 3}, {4, 5, 9}})) << "no cube moved";
    EXPECT_FALSE(ReshuffleManager::isInProgress());
    EXPECT_FALSE(played(ReshuffleManager::RESHUFFLE_SOUND));
}

TEST_F(ReshuffleManagerTest, ABoardThatSettlesWithOneCubeOfEachColourEndsTheLevelASecondAfterTheRequest) {
    // Built before the level started: the fast run at the build cannot end it.
    playLevel({"1 2 3", "4 5 9"});
    ASSERT_EQ(ending(), "");
    startInModel();
    framesUntilRequested();
    EXPECT_TRUE(played(ReshuffleManager::RESHUFFLE_SOUND));
    // The two waits stand either side of the one-second delay: nothing at 0.9 s, ended by 1.1 s.
    seconds(0.9);
    EXPECT_EQ(ending(), "");
    seconds(0.2);
    EXPECT_EQ(ending(), GameModel::END_BLOW);
    EXPECT_FALSE(ReshuffleManager::isInProgress());
    EXPECT_EQ(board(), (std::vector<std::vector<int32_t>>{{1, 2, 3}, {4, 5, 9}}));
}

TEST_F(ReshuffleManagerTest, WithPhysicsHeldTheCubesAreMixedWithoutAPairInsteadOfEndingTheLevel) {
    playLevel({"1 2 3"});
    startInModel();
    // This layout has neither a pair nor a bomb and would end the level without the pause. The
    // flag is static and is released before the results are checked.
    PhysicsManager::setForcePause(true);
    reshuffle().reshuffleObjects(true);
    seconds(0.5);
    PhysicsManager::setForcePause(false);
    EXPECT_EQ(ending(), "");
    EXPECT_TRUE(Context::gameModel().started());
}

// --- The rearrangement --------------------------------------------------------------------------

TEST_F(ReshuffleManagerTest, TheCubesStayTheSameAndTwoOfOneColourTouchAfterwards) {
    // Each of the five colours occurs four times and no equal cubes touch in a row or a column, so
    // every build has to rearrange the board.
    const std::vector<std::string> rows = {"1 2 3 4 5", "3 4 5 1 2", "5 1 2 3 4", "2 3 4 5 1"};
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Seeded before the build, since the rearrangement draws its random numbers there.
        RandomSource::seed(seed);
        playLevel(rows);
        const auto built = board();
        EXPECT_EQ(countTypes(built),
                  countTypes({{1, 2, 3, 4, 5}, {3, 4, 5, 1, 2}, {5, 1, 2, 3, 4}, {2, 3, 4, 5, 1}}))
            << "seed " << seed;
        EXPECT_TRUE(hasMatchesNow()) << "seed " << seed;
    }
}

TEST_F(ReshuffleManagerTest, MarkedCubesKeepTheirCellsThroughAnyNumberOfRuns) {
    playLevel({"11 2 3 4", "4 12 1 2", "2 3 13 1"});
    // The marked cubes 11, 12 and 13 sit on the diagonal and read as colours 1, 2 and 3 with a
    // mark. The runs are fast ones, so 0.2 s is enough for each to complete.
    for (int run = 0; run < 25; ++run) {
        reshuffle().reshuffleObjects(true);
        seconds(0.2);
        EXPECT_EQ(typeAt(0, 0), 1);
        EXPECT_EQ(typeAt(1, 1), 2);
        EXPECT_EQ(typeAt(2, 2), 3);
        for (auto [column, row] : Cells{{0, 0}, {1, 1}, {2, 2}})
            EXPECT_NE(GameFieldView::getObjectFromCell(column, row)->markObjectType(), 0);
    }
    // The marked cubes count with their colour: colour 2 has three plain cubes and the 12, which
    // makes 4.
    EXPECT_EQ(countTypes(board()), (std::map<int32_t, int>{{1, 3}, {2, 4}, {3, 3}, {4, 2}}));
}

TEST_F(ReshuffleManagerTest, OfAnOddPoolWithoutAPairOneCubeKeepsItsCell) {
    // Three colours of one cube each and a bomb: no pair, and the bomb keeps
    // the level going. The first of the pool trades with the second.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        RandomSource::seed(seed);
        playStartedLevel({"1 2 3 100"});
        seconds(0.5);
        const auto after = board().front();
        // Column c was built with type c + 1, so a match means the cube did not move. A trade
        // between columns 0 and 2 gives 3 2 1, where only column 1 is kept.
        int kept = 0;
        for (int32_t column = 0; column < 3; ++column)
            kept += after[static_cast<std::size_t>(column)] == column + 1;
        EXPECT_EQ(kept, 1) << "seed " << seed;
        EXPECT_EQ(after[3], 100);
    }
}

TEST_F(ReshuffleManagerTest, TheCubesOfTheGuaranteedPairAreNotMixedAgain) {
    // A pool of three, all of them in the pair: only the pair is set up.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        RandomSource::seed(seed);
        playLevel({"1 2 1"});
        const auto after = board().front();
        // One trade makes the pair: the 2 changes places with the right 1 for 1 1 2, or with the
        // left 1 for 2 1 1. Another mix afterwards could break it up again.
        EXPECT_TRUE(after == (std::vector<int32_t>{1, 1, 2}) || after == (std::vector<int32_t>{2, 1, 1}))
            << "seed " << seed;
    }
}

// --- The timeline -------------------------------------------------------------------------------

TEST_F(ReshuffleManagerTest, ANormalRunSoundsRearrangesASecondLaterAndCompletesAtSixPointFourSeconds) {
    playStuckLevel();
    ASSERT_FALSE(hasMatchesNow());
    startInModel();
    const auto before = board();
    framesUntilRequested();
    const double t0 = BoardRuntime::clock().milliseconds();
    EXPECT_TRUE(played(ReshuffleManager::RESHUFFLE_SOUND));
    // A negative value means not completed yet. The handler is added once, so a later run cannot
    // overwrite the time.
    double completedAt = -1;
    reshuffle().signalComplete().addOnce([&] { completedAt = BoardRuntime::clock().milliseconds(); });

    // The rearrangement is due at 1 s, so it is looked for just before, at 0.98 s, and just after,
    // at 1.02 s.
    seconds(0.98);
    EXPECT_EQ(board(), before) << "the rearrangement waits a second";
    seconds(0.04);
    EXPECT_NE(board(), before);
    EXPECT_TRUE(hasMatchesNow()) << "the board model is rearranged at once";
    EXPECT_TRUE(anyBlocked());

    // Each cube is back in its cell 3.8 to 4.4 s after the rearrangement.
    seconds(3.7);
    EXPECT_TRUE(anyBlocked());
    seconds(0.72);
    EXPECT_FALSE(anyBlocked());
    EXPECT_TRUE(ReshuffleManager::isInProgress());
    EXPECT_LT(completedAt, 0);

    framesUntilDone();
    EXPECT_GE(completedAt - t0, 6400);
    // The run can complete only on a frame, so two frames and a millisecond of lateness are
    // allowed: up to about 6434 ms.
    EXPECT_LE(completedAt - t0, 6400 + 2 * 1000.0 / 60 + 1);
    EXPECT_EQ(ending(), "");
}

TEST_F(ReshuffleManagerTest, TheFastRunAtTheBuildCompletesWithinATenthOfASecondQuietly) {
    playStartedLevel({"1 2 1", "3 1 3"});
    EXPECT_TRUE(ReshuffleManager::isInProgress()) << "under way from the build";
    EXPECT_TRUE(hasMatchesNow()) << "rearranged before the first frame";
    // One frame is added to the wait because the end of the run is noticed only when a frame is
    // processed.
    seconds(0.12 + 1.0 / 60);
    EXPECT_FALSE(ReshuffleManager::isInProgress());
    EXPECT_FALSE(anyBlocked());
    EXPECT_FALSE(played(ReshuffleManager::RESHUFFLE_SOUND));
    EXPECT_EQ(ending(), "");
}

TEST_F(ReshuffleManagerTest, TheFlightWaitsAreRuleDrawsSoASeededRunLandsAlikeWithOrWithoutAView) {
    auto landing = [this](bool view) {
        if (view)
            withView();
        // Seeded after the view is set up, so both landings start from the same point of the
        // random sequence.
        RandomSource::seed(7);
        playStuckLevel();
        startInModel();
        framesUntilRequested();
        seconds(1.02);
        const auto rearranged = board();
        int frame = 0;
        while (anyBlocked() && frame < 60 * 6) {
            frames(1);
            ++frame;
        }
        // The flag is static and would otherwise stay on for whatever runs next.
        BoardRuntime::HAS_VIEW = false;
        return std::make_pair(rearranged, frame);
    };
    // Compares both the new layout and the number of frames until the last cube is released. A
    // wait drawn only with a view would shift the sequence and change one of them.
    const auto headless = landing(false);
    const auto drawn = landing(true);
    EXPECT_EQ(headless, drawn);
}

TEST_F(ReshuffleManagerTest, WithAViewTheCubesFlyIntoTheBagOnTheOverlayLayerAndBackIntoTheirCells) {
    withView();
    bool loaded = false;
    // Loading finishes through the callback, so frames are run until it has been called, for at
    // most 240 of them.
    Context::assetsManager().loadAssets({"/anim/game_common1.zip"}, [&] { loaded = true; });
    for (int i = 0; i < 240 && !loaded; ++i)
        frames(1);
    ASSERT_TRUE(loaded);
    // The field's origin and the overlay get the same point, 144 by 272. Both are set back at the
    // end of the test.
    GameConsts::GAME_FIELD_INIT_POINT = platform::Point(144, 272);
    platform::Sprite& overlay = *Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER);
    overlay.setX(144);
    overlay.setY(272);
    playStuckLevel();
    startInModel();
    framesUntilRequested();
    seconds(1.02);

    // Rearranged in the model; every picture still shows where it was.
    std::vector<GameObjectPtr> cubes;
    // The flying cubes are collected now, while the block still tells them apart, so that the same
    // objects can be checked in the bag and after landing.
    for (const GameObjectPtr& object : GameFieldView::objects()) {
        if (object && object->isBlockedForInteraction())
            cubes.push_back(object);
    }
    ASSERT_EQ(cubes.size(), 6u) << "every plain cube of the board flies";
    // The bag shares the overlay with the cubes, so it is recognised by its clip type rather than
    // by its place among the children.
    int bags = 0;
    for (int i = 0; i < overlay.numChildren(); ++i)
        bags += dynamic_cast<platform::GAFClip*>(overlay.getChildAt(i)) != nullptr;
    EXPECT_EQ(bags, 1);
    for (const GameObjectPtr& cube : cubes)
        EXPECT_EQ(cube->displayObject()->parent(), &overlay);

    // Halfway, in the bag: half size, at the bag's point of the stage.
    seconds(2.1);
    for (const GameObjectPtr& cube : cubes) {
        // Converted to stage coordinates, because the container's own position is relative to its
        // parents and could not be compared with the bag's point.
        const platform::Point inBag = cube->container()->localToGlobal(platform::Point(0, 0));
        EXPECT_NEAR(inBag.x, ReshuffleManager::CUBES_POINT.x, 1.5);
        EXPECT_NEAR(inBag.y, ReshuffleManager::CUBES_POINT.y, 1.5);
        EXPECT_NEAR(cube->container()->scaleX(), 0.5, 0.01);
    }

    // This brings the time since the request to about 6.62 s, past the 6.4 s at which the run
    // completes.
    seconds(3.5);
    EXPECT_FALSE(ReshuffleManager::isInProgress());
    EXPECT_EQ(overlay.numChildren(), 0) << "the bag is gone and every cube is home";
    for (const GameObjectPtr& cube : cubes) {
        EXPECT_EQ(cube->displayObject()->parent(), objectsLayer.get());
        // The flight moves, scales and turns the container, so each value has to be back at rest
        // or the cube would be drawn off its cell.
        EXPECT_FLOAT_EQ(cube->container()->x(), 0);
        EXPECT_FLOAT_EQ(cube->container()->y(), 0);
        EXPECT_FLOAT_EQ(cube->container()->scaleX(), 1);
        EXPECT_FLOAT_EQ(cube->container()->rotation(), 0);
        EXPECT_FALSE(cube->isContainerLocked());
    }
    overlay.setX(0);
    overlay.setY(0);
    GameConsts::GAME_FIELD_INIT_POINT = platform::Point();
}

// --- A level that reshuffles at every settling -------------------------------------------------

TEST_F(ReshuffleManagerTest, ARunThatCannotSetUpAPairWhileAGroupExistsDoesNotEndTheLevel) {
    // Two equal cubes already touch and there is no third to trade with, so a run can set up no
    // new pair. The existing group is what keeps the level from ending.
    playStartedLevel({"1 1"}, {{"autoreshuffle", true}});
    ASSERT_TRUE(hasMatchesNow());
    int runs = 0;
    reshuffle().signalComplete().add([&] { ++runs; });
    for (int run = 0; run < 3; ++run) {
        // Each run follows the last at once: the board never settles.
        framesUntilRequested();
        // Slightly longer than one run of 6.4 s and far shorter than two, so exactly one more
        // completion is expected each time.
        seconds(6.5);
        EXPECT_EQ(runs, run + 1);
        EXPECT_EQ(ending(), "") << "run " << run;
        EXPECT_TRUE(Context::gameModel().started());
        EXPECT_EQ(board(), (std::vector<std::vector<int32_t>>{{1, 1}}));
    }
}

TEST_F(ReshuffleManagerTest, ALevelThatReshufflesAtEverySettlingDoesSoMovesOrNoMovesButNotWithABomb) {
    playStartedLevel({"1 1 2", "3 4 5"}, {{"autoreshuffle", true}});
    framesUntilRequested();
    EXPECT_TRUE(played(ReshuffleManager::RESHUFFLE_SOUND));
    const auto before = board();
    // Just past the one-second delay after which a normal run rearranges the board.
    seconds(1.1);
    EXPECT_NE(board(), before) << "rearranged though it had a move";

    playStartedLevel({"1 1 2", "3 4 100"}, {{"autoreshuffle", true}});
    const auto built = board();
    // These 120 frames are two seconds, longer than the delay before a rearrangement, so a run
    // that had been requested would also show on the board.
    for (int frame = 0; frame < 120; ++frame) {
        frames(1);
        ASSERT_FALSE(ReshuffleManager::isInProgress()) << "a bomb is a move";
    }
    EXPECT_EQ(board(), built);
}

// --- Lifetime -----------------------------------------------------------------------------------

TEST_F(ReshuffleManagerTest, DisposingTheLevelDuringARunLeavesTheNextLevelIdle) {
    playStuckLevel();
    startInModel();
    framesUntilRequested();
    // Two seconds in, the board is rearranged and the cubes are still in flight, so landings and
    // completion are all pending when the level is disposed.
    seconds(2);
    ASSERT_TRUE(ReshuffleManager::isInProgress());
    controller->dispose();
    EXPECT_FALSE(ReshuffleManager::isInProgress());

    // This layout has a pair, so it needs no run of its own and whatever moves would come from the
    // old one.
    playLevel({"1 1 2", "3 4 5"});
    EXPECT_FALSE(ReshuffleManager::isInProgress());
    const auto before = board();
    // Seven seconds outlast the whole timeline of the abandoned run, so a leftover step would have
    // shown by then.
    seconds(7);
    EXPECT_EQ(board(), before) << "nothing of the old run reaches the new board";
    EXPECT_FALSE(anyBlocked());
}

}  // namespace
}  // namespace dromly::testing
