// The anchored cubes: cubes held down by an anchor that join the groups of
// their colour but never start one, and that a hit frees into the cube they
// hold while their token leaves for the goals bar.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "single/board/effects/RecordingBoardEffects.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/objects/AbstractTaskItemBlockAnchor.h"
#include "single/board/objects/BombColorBomb.h"
#include "single/board/runtime/EffectLayers.h"
#include "tests/src/single/board/objects/ObstacleFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Plays whole moves on small boards and judges them by the cells, the goals, the moves left and
// the recorded effects, sounds and score events, without looking at drawn clips.
class AnchorsTest : public ObstacleFixture {
protected:
    void SetUp() override {
        ObstacleFixture::SetUp();
        registerSound(AbstractTaskItemBlockAnchor::BREAK_SOUND);
        registerSound("jelly");
        // Score events are gathered only for names asked for, and heardOf reads from what was
        // gathered.
        hear(ScoreEvent::ANCHOR);
    }
    // Frames until the move and all it set going are over.
    void finishMove() {
        // Stops as soon as the board settles, with 600 frames as the limit for a move that never
        // does.
        for (int frame = 0; frame < 600 && !settled(); ++frame)
            frames(1);
        ASSERT_TRUE(settled());
    }
    // Counts down as the goal is served, so 0 means reached. Asking for a goal the level lacks
    // throws instead of reading past the end.
    static int32_t goalLeft(std::size_t goal) { return Context::gameModel().tasks().at(goal)->amount(); }
    static int32_t movesLeft() { return Context::gameModel().movesLeft(); }
};

TEST_F(AnchorsTest, EveryMemberIsACubeOfItsColourThatOnlyItsHitFrees) {
    struct Case {
        int32_t code;
        int32_t color;
        int32_t mark;
    };
    loadLevel({"1"});
    // The last digit of the code is the colour. Codes from 431 carry no mark, those from 551 carry
    // mark 300, so 554 is colour 4 with a mark.
    for (const Case& c : std::vector<Case>{{431, 1, 0},
                                           {432, 2, 0},
                                           {433, 3, 0},
                                           {434, 4, 0},
                                           {435, 5, 0},
                                           {551, 1, 300},
                                           {552, 2, 300},
                                           {553, 3, 300},
                                           {554, 4, 300},
                                           {555, 5, 300}}) {
        GameObjectPtr anchor = GameObjectFactory::createObject({c.code, nullptr});
        ASSERT_TRUE(anchor && anchor->asTaskItem()) << c.code;
        EXPECT_EQ(anchor->objectType(), c.code);
        EXPECT_EQ(anchor->objectColor(), c.color) << c.code;
        EXPECT_EQ(anchor->markObjectType(), c.mark) << c.code;
        EXPECT_EQ(anchor->getRestLives(), 1) << c.code;
        // With processing held back, a counted hit does not lead to the usual hand-off, so the
        // anchor can place its freed cube in the cell before it goes.
        EXPECT_FALSE(anchor->asTaskItem()->canProcess()) << "it hands itself off: " << c.code;
        EXPECT_TRUE(anchor->isBottomZ()) << c.code;
        EXPECT_FALSE(anchor->isFixed()) << "it falls like a cube: " << c.code;
        EXPECT_TRUE(anchor->scoreEventName().empty()) << "its token scores: " << c.code;
        // Matching lets it join a group of its colour, while being untouchable keeps a tap from
        // starting one.
        EXPECT_TRUE(anchor->is(Capability::IUntouchableObject) && anchor->is(Capability::IMatchingObject) &&
                    anchor->is(Capability::IReshuffleCheckObstacle))
            << c.code;
        // An anchor is a task item by class, as asTaskItem shows above, but does not declare the
        // capability. Code that looks for declared task items, such as hits from a neighbouring
        // match, therefore passes it by.
        EXPECT_FALSE(anchor->is(Capability::ITaskItem) || anchor->is(Capability::ILivesObject) ||
                     anchor->is(Capability::IReshuffleObject))
            << "no near hits, no lives from the level, never shuffled: " << c.code;
        EXPECT_FALSE(anchor->wantReincarnate()) << "nothing to free before its hit: " << c.code;
    }
}

TEST_F(AnchorsTest, ARandomAnchorTakesOneOfTheLevelsColours) {
    // The level names colours 4 and 1 only, so 436 may become 434 or 431, and 556 may become 554
    // or 551. Any other member would bring in a colour the level does not have.
    loadLevel({"1"}, {{"objectTypes", {4, 1}}});
    for (const auto& [random, members] :
         std::vector<std::pair<int32_t, std::set<int32_t>>>{{436, {431, 434}}, {556, {551, 554}}}) {
        std::set<int32_t> drawn;
        // Both members must turn up. If they are equally likely, 40 draws miss one of them about
        // twice in a million million runs, so the test does not fail by chance.
        for (int i = 0; i < 40; ++i) {
            GameObjectPtr anchor = GameObjectFactory::createObject({random, nullptr});
            ASSERT_TRUE(anchor);
            drawn.insert(anchor->objectType());
            // A set is sorted, so its first member is the one of colour 1, and the colour follows
            // from the distance to it: 434 - 431 + 1 = 4.
            const int32_t first = *members.begin();
            EXPECT_EQ(anchor->objectColor(), anchor->objectType() - first + 1) << random;
        }
        EXPECT_EQ(drawn, members) << random;
    }
}

// The group takes its cubes; the anchor's cell holds the cube it held, free.
TEST_F(AnchorsTest, AGroupWithAnAnchorTakesItsCubesAndFreesTheAnchorsCube) {
    struct Case {
        std::vector<std::string> rows;
        int32_t tapColumn;
        int32_t tapRow;
        int32_t anchorColumn;
        int32_t anchorRow;
        int32_t freed;
        bool marked;
    };
    // The cases cover a tap from the left, one from below where a single cube and the anchor are
    // enough for a group, and one from the right on a marked anchor, whose freed cube must keep
    // the mark.
    for (const Case& c : std::vector<Case>{{{"2 3 2", "1 431 1", "3 2 3"}, 0, 1, 1, 1, 1, false},
                                           {{"1 433", "2 3"}, 1, 1, 1, 0, 3, false},
                                           {{"2 3 2", "4 554 4", "3 2 3"}, 2, 1, 1, 1, 4, true}}) {
        // Events pile up over the cases, and the check below expects exactly one for each.
        heard.clear();
        playLevel(c.rows, {{Id::OBJECT_TOY_ANCHOR_CUBE_COMMON, 1}}, 10);
        settle();
        // Kept from before the tap, because the cell will then hold another object. The old
        // pointer is needed to show that the anchor was replaced and disposed, not just changed.
        const GameObjectPtr anchor = at(c.anchorColumn, c.anchorRow);
        tap(c.tapColumn, c.tapRow);
        const GameObjectPtr freed = at(c.anchorColumn, c.anchorRow);
        ASSERT_TRUE(freed && freed != anchor) << c.rows[0];
        EXPECT_EQ(freed->objectType(), c.freed) << c.rows[0];
        EXPECT_EQ(freed->markObjectType() == Id::OBJECT_MARK_CRAB, c.marked) << c.rows[0];
        // A dirty mark would mean that the freed cube leaves with the group that freed it. It must
        // stay in the cell as an ordinary cube.
        EXPECT_FALSE(freed->isDirty()) << "the freed cube is no member of the group: " << c.rows[0];
        EXPECT_TRUE(anchor->isDisposed()) << c.rows[0];
        // Whether the tapped cube has already left its cell or is only marked to leave does not
        // matter here, so both pass.
        EXPECT_TRUE(at(c.tapColumn, c.tapRow) == nullptr || at(c.tapColumn, c.tapRow)->isDirty())
            << "the tapped cube leaves: " << c.rows[0];
        EXPECT_EQ(movesLeft(), 9) << c.rows[0];
        finishMove();
        EXPECT_EQ(goalLeft(0), 0) << "the token flew to its goal: " << c.rows[0];
        EXPECT_EQ(heardOf(ScoreEvent::ANCHOR).size(), 1u) << c.rows[0];
        EXPECT_TRUE(effects->callsOf("playAnchorBreakingAnimation").empty()) << "the token is the feedback";
        EXPECT_FALSE(played(AbstractTaskItemBlockAnchor::BREAK_SOUND));
    }
}

TEST_F(AnchorsTest, WithNoAnchorGoalOpenTheAnchorIsSeenBreakingAndStillScores) {
    // Thirty red cubes are far more than this move takes, so the level stays open, and no goal
    // asks for anchors.
    playLevel({"2 3 2", "1 431 1", "3 2 3"}, {{GameConsts::OBJECT_COLOR_RED, 30}}, 10);
    settle();
    const GameObjectPtr anchor = at(1, 1);
    tap(0, 1);
    const std::vector<RecordingBoardEffects::Call> breaking = effects->callsOf("playAnchorBreakingAnimation");
    ASSERT_EQ(breaking.size(), 1u);
    // The place is read from the anchor that was kept, since its cell already holds the freed
    // cube.
    const double x = anchor->x();
    const double y = anchor->y();
    // The effect is given the anchor's place twice, the second time with y less 1, and the last
    // argument, 0, is part of the expected call too.
    EXPECT_EQ(breaking[0].arguments, platform::Value::array({x, y, x, y - 1, "gameOverlayLayer",
                                                             AbstractTaskItemBlockAnchor::BREAKING_TIME, 0}));
    EXPECT_TRUE(played(AbstractTaskItemBlockAnchor::BREAK_SOUND));
    finishMove();
    EXPECT_EQ(heardOf(ScoreEvent::ANCHOR).size(), 1u);
}

TEST_F(AnchorsTest, ATapOnAnAnchorDoesNothingAndCostsNoMove) {
    playLevel({"2 3 2", "1 431 1", "3 2 3"}, {{Id::OBJECT_TOY_ANCHOR_CUBE_COMMON, 1}}, 10);
    settle();
    const GameObjectPtr anchor = at(1, 1);
    tap(1, 1);
    finishMove();
    // Comparing the pointers shows that it is still the same anchor and was not freed and replaced
    // by a like one.
    EXPECT_EQ(at(1, 1), anchor);
    EXPECT_FALSE(anchor->isDirty() || anchor->isDisposed());
    EXPECT_EQ(movesLeft(), 10);
    EXPECT_EQ(goalLeft(0), 1);
    EXPECT_TRUE(heardOf(ScoreEvent::ANCHOR).empty());
    // The refused tap must not leave the group locked: the cube beside the anchor still starts a
    // match, and only that takes the moves from 10 to 9.
    tap(0, 1);
    EXPECT_EQ(movesLeft(), 9) << "a cube of its group still matches it";
}

TEST_F(AnchorsTest, WithAColourBombArmedATapOnAnAnchorSetsItOffOnTheAnchorsColour) {
    registerSound(BombColorBomb::ACTIVATE_SOUND);
    // The anchor is the only red piece on the board, so no match could free it. If its goal is
    // reached, the colour bomb did it.
    playLevel({"104 2 3", "431 3 2", "2 3 2"}, {{Id::OBJECT_TOY_ANCHOR_CUBE_COMMON, 1}}, 10);
    settle();
    // The first tap only arms the bomb. The two taps together cost one move, as the 9 moves left
    // at the end show.
    tap(0, 0);
    finishMove();
    ASSERT_TRUE(GameController::getBombManager()->colorBombRef()) << "a lone colour bomb is armed";
    // The same tap does nothing without an armed bomb; here it picks the colour, and the anchor
    // passes on the colour of the cube it holds.
    tap(0, 1);
    EXPECT_TRUE(Context::gameModel().isMoveDone());
    finishMove();
    EXPECT_EQ(movesLeft(), 9);
    EXPECT_EQ(goalLeft(0), 0) << "the red blast freed the anchor";
    EXPECT_EQ(heardOf(ScoreEvent::ANCHOR).size(), 1u);
}

// A stone next to the group: a cube touching it hits it, an anchor does not.
TEST_F(AnchorsTest, AnObstacleTouchedOnlyByAnAnchorTakesNoHit) {
    struct Case {
        std::string row;
        int32_t tapColumn;
        int32_t livesLeft;
    };
    // Both rows match the same two pieces and differ only in which of them touches the stone. Next
    // to the anchor the stone keeps its 5 lives; next to the cube it falls to 4.
    for (const Case& c : std::vector<Case>{{"1 431 410", 0, 5}, {"431 1 410", 1, 4}}) {
        playLevel({c.row, "2 3 2"}, {{GameConsts::OBJECT_COLOR_RED, 30}}, 10);
        settle();
        tap(c.tapColumn, 0);
        finishMove();
        ASSERT_TRUE(at(2, 0)) << c.row;
        EXPECT_EQ(at(2, 0)->getRestLives(), c.livesLeft) << c.row;
    }
}

TEST_F(AnchorsTest, JellyUnderAnAnchorStaysWhenAMatchOrABlastFreesIt) {
    struct Case {
        std::vector<std::string> rows;
        int32_t tapColumn;
    };
    // The first row frees the anchor by a match with its neighbours, the second by the blast of
    // the piece at column 0, where no red cube is near. The prefix j puts jelly under the anchor.
    for (const Case& c : std::vector<Case>{{{"1 j431 1", "2 3 2"}, 0}, {{"100 j431 2", "2 3 2"}, 0}}) {
        playLevel(c.rows, {{GameConsts::OBJECT_COLOR_RED, 30}}, 10);
        settle();
        // Without this check the test could pass on a level that never had jelly in the cell.
        ASSERT_TRUE(GameFieldView::getJellyFromCell(1, 0));
        tap(c.tapColumn, 0);
        finishMove();
        // The single score event proves that the anchor was really freed, so the jelly did not
        // stay merely because nothing happened.
        EXPECT_EQ(heardOf(ScoreEvent::ANCHOR).size(), 1u) << c.rows[0];
        EXPECT_TRUE(GameFieldView::getJellyFromCell(1, 0)) << c.rows[0];
        heard.clear();
    }
}

// A blast frees the jewel cube in the anchor's cell; a second blast already
// on its way to that cell lands on the jewel cube.
TEST_F(AnchorsTest, AMarkedAnchorFreedByABlastBecomesAJewelCubeThatAFurtherBlastHits) {
    for (int blasts : {1, 2}) {
        playLevel({"2 551 2", "3 2 3"}, {{Id::OBJECT_TOY_ANCHOR_CUBE_COMMON, 1}}, 10);
        settle();
        const GameObjectPtr anchor = at(1, 0);
        // Both blasts are due at the same tick and are aimed at the anchor. When the second lands,
        // the anchor has already given its cell to the jewel cube.
        const int64_t now = GameController::tick();
        for (int i = 0; i < blasts; ++i)
            GameController::getBombManager()->addObjectToExplodeVisual(anchor, now + 100);
        // Long enough to pass the tick at which the blasts are due, yet short of the whole move,
        // so the cell is seen soon after they land.
        seconds(0.2);
        frames(2);
        const GameObjectPtr jewel = at(1, 0);
        // After one blast the new jewel cube must stand untouched: red, marked, and neither
        // exploded nor leaving.
        if (blasts == 1) {
            ASSERT_TRUE(jewel && jewel != anchor);
            EXPECT_EQ(jewel->objectType(), GameConsts::OBJECT_COLOR_RED);
            EXPECT_EQ(jewel->markObjectType(), Id::OBJECT_MARK_CRAB);
            EXPECT_FALSE(jewel->isExploded() || jewel->isDirty());
        } else {
            // The second blast may leave the cell empty or already filled by another piece, so the
            // check rules out only a red jewel cube still standing there.
            EXPECT_TRUE(!jewel || jewel->objectType() != GameConsts::OBJECT_COLOR_RED ||
                        jewel->markObjectType() != Id::OBJECT_MARK_CRAB)
                << "the second blast took the jewel cube";
        }
        finishMove();
        // The goal asks for one anchor, and it is reached in both cases: the second blast takes
        // the cube and not the token.
        EXPECT_EQ(goalLeft(0), 0) << blasts;
    }
}

}  // namespace
}  // namespace dromly::testing
