// Oil, oil holding a jewel and the oil rig: what hits them, and the one
// spread a move that no hit on oil stops.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "single/board/effects/RecordingBoardEffects.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/SpreadManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/objects/AbstractTaskItemOil.h"
#include "single/board/objects/TaskItemOilFish.h"
#include "single/board/objects/TaskItemOilRig.h"
#include "single/board/registry/BoardText.h"
#include "single/board/runtime/EffectLayers.h"
#include "tests/src/single/board/objects/ObstacleFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Covers oil both as a target and as something that spreads. Some tests call finishTurn on a
// single spreader to see what it may cover, and others play whole moves and count the blobs
// afterwards. Two static flags of SpreadManager link the spreaders: one records that oil has
// spread, the other that oil was hit, and either ends the spreading for that move. The recorded
// drop animation shows whether a spread took place and where it started.
class OilTest : public ObstacleFixture {
protected:
    void SetUp() override {
        ObstacleFixture::SetUp();
        registerSound(AbstractTaskItemOil::POP_SOUND);
        registerSound("oilAppear");
        hear(ScoreEvent::OIL);
        hear(ScoreEvent::FISH_IN_OIL);
    }
    static int countOf(int32_t type) {
        int count = 0;
        for (const GameObjectPtr& object : GameFieldView::objects()) {
            // An object covered by oil leaves the board at once but is disposed only later, so
            // being on the board is checked as well as the type. Null entries are passed over.
            if (object && object->isOnBoard() && object->objectType() == type)
                ++count;
        }
        return count;
    }
};

TEST_F(OilTest, EachKindIsFixedAndAnswersAsItsKindDoes) {
    struct Case {
        int32_t code;
        int32_t type;
        int32_t lives;
        bool canProcess;
        std::string score;
        bool generator;
    };
    loadLevel({"1"});
    // Code 563 comes out as type 426: the coloured codes share one type, and the colour is kept in
    // the object instead. The rig, 422, is the odd one out, with no lives and canProcess true.
    for (const Case& c : std::vector<Case>{{423, 423, 1, false, ScoreEvent::OIL, false},
                                           {426, 426, 1, false, ScoreEvent::FISH_IN_OIL, false},
                                           {563, 426, 1, false, ScoreEvent::FISH_IN_OIL, false},
                                           {422, 422, 0, true, ScoreEvent::OIL_RIG, true}}) {
        GameObjectPtr oil = GameObjectFactory::createObject({c.code, nullptr});
        ASSERT_TRUE(oil && oil->asTaskItem()) << c.code;
        EXPECT_EQ(oil->objectType(), c.type) << c.code;
        // Oil answers its own type as its colour, so no group of cubes can equal it.
        EXPECT_EQ(oil->objectColor(), c.type) << "no cube colour: " << c.code;
        EXPECT_EQ(oil->getRestLives(), c.lives) << c.code;
        EXPECT_EQ(oil->asTaskItem()->canProcess(), c.canProcess) << c.code;
        EXPECT_EQ(oil->scoreEventName(), c.score) << c.code;
        EXPECT_TRUE(oil->isFixed()) << c.code;
        EXPECT_EQ(oil->isSpreadGenerator(), c.generator) << c.code;
        // The generator flag also serves as the expected value for standing on top and for not
        // exploding, and its opposite for having lives, because only the rig differs in these.
        EXPECT_EQ(oil->isTopZ(), c.generator) << "the rig stands over its row: " << c.code;
        EXPECT_EQ(oil->createdSpreadObjectType(), Id::OBJECT_TASKITEM_OIL) << c.code;
        EXPECT_TRUE(oil->isRandomSpread() && oil->canSpreadOnBombs() && oil->canSpreadOnEmptyBlocks())
            << c.code;
        EXPECT_EQ(oil->is(Capability::INotExplodingObject), c.generator) << c.code;
        EXPECT_EQ(oil->is(Capability::ILivesObject), !c.generator) << c.code;
    }
}

TEST_F(OilTest, OilHoldingAJewelHoldsTheColourOfItsCodeOrOneDrawn) {
    loadLevel({"1"});
    for (int32_t color = 1; color <= 5; ++color) {
        // The cast is needed for jewelColor, which is read from the class of oil holding a jewel.
        // The codes run from 561, so colour 3 is 561 + 3 - 1 = 563.
        auto fish = std::dynamic_pointer_cast<TaskItemOilFish>(
            GameObjectFactory::createObject({Id::OBJECT_TASKITEM_OIL_JEWEL_RED + color - 1, nullptr}));
        ASSERT_TRUE(fish);
        EXPECT_EQ(fish->jewelColor(), color);
        EXPECT_EQ(fish->markObjectType(), Id::OBJECT_MARK_CRAB);
        EXPECT_EQ(fish->createObjectType(), Id::OBJECT_MARK_CRAB);
    }
    std::set<int32_t> drawn;
    // With even draws, the chance that one of five colours is missing after 60 tries is about 8 in
    // a million.
    for (int i = 0; i < 60; ++i) {
        auto fish = std::dynamic_pointer_cast<TaskItemOilFish>(
            GameObjectFactory::createObject({Id::OBJECT_TASKITEM_OIL_FISH, nullptr}));
        ASSERT_TRUE(fish);
        drawn.insert(fish->jewelColor());
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{1, 2, 3, 4, 5}));
}

// The oil's end of the move with its only neighbour of each kind.
TEST_F(OilTest, OilSpreadsOnlyOntoEmptyCellsCubesAndUnarmedBombs) {
    struct Case {
        const char* neighbour;
        std::string code;
        std::function<void(AbstractGameObject&)> prepare;
        int32_t after;
    };
    // Calling an empty std::function throws, so cases with nothing to prepare get this one that
    // does nothing.
    const auto none = [](AbstractGameObject&) {};
    const std::vector<Case> cases = {
        {"an empty cell", "0", none, Id::OBJECT_TASKITEM_OIL},
        {"a plain cube", "3", none, Id::OBJECT_TASKITEM_OIL},
        {"a red jewel cube", "11", none, Id::OBJECT_TASKITEM_OIL_FISH},
        {"a chameleon cube", "521", none, Id::OBJECT_TASKITEM_OIL},
        {"an unarmed bomb", "100", none, Id::OBJECT_TASKITEM_OIL},
        {"an armed bomb", "100", [](AbstractGameObject& o) { o.asBomb()->setIsActivated(true); }, 100},
        {"a time-bomb cube", "501", none, 501},
        {"a stone", "410", none, 410},
        {"a toy", "211", none, 211},
    };
    // Plain oil, oil with a jewel and the rig must follow the same rule, so each is tried against
    // all nine neighbours.
    for (int32_t spreader :
         {Id::OBJECT_TASKITEM_OIL, Id::OBJECT_TASKITEM_OIL_JEWEL_BLUE, Id::OBJECT_TASKITEM_OIL_RIG}) {
        for (const Case& c : cases) {
            // The 9s are holes, which leaves the spreader at (0, 0) with one neighbour, at (1, 0).
            // The random choice of a target is thereby forced.
            startLevel({std::to_string(spreader) + " " + c.code, "9 9"});
            // The empty-cell case has no object here, so there is nothing to prepare.
            if (GameObjectPtr neighbour = at(1, 0))
                c.prepare(*neighbour);
            const GameObjectPtr before = at(1, 0);
            // The flags are static and a spread sets the first one. Without this reset, one case
            // that spreads would keep the spreader of the next from acting.
            SpreadManager::wasOilAlreadySpread = false;
            SpreadManager::wasOilDisposed = false;
            // Ends the turn of this one object, without a tap or a match, so that the result
            // depends on the spreader and its neighbour alone.
            at(0, 0)->finishTurn();
            ASSERT_TRUE(at(1, 0)) << spreader << " onto " << c.neighbour;
            EXPECT_EQ(at(1, 0)->objectType(), c.after) << spreader << " onto " << c.neighbour;
            // Both outcomes count as a spread: a red jewel cube turns into oil holding a jewel,
            // and the other coverable neighbours into plain oil.
            const bool spread = c.after == Id::OBJECT_TASKITEM_OIL || c.after == Id::OBJECT_TASKITEM_OIL_FISH;
            EXPECT_EQ(SpreadManager::wasOilAlreadySpread, spread) << spreader << " onto " << c.neighbour;
            if (spread && before) {
                EXPECT_FALSE(before->isOnBoard()) << "the covered object is off the board at once";
                // Waits a little past the delay. The cell belongs to the oil from the start, but
                // the covered object lives on for that time.
                seconds(SpreadManager::COVERED_OBJECT_DISPOSE_DELAY + 0.1);
                EXPECT_TRUE(before->isDisposed()) << "and gone a second later: " << c.neighbour;
            }
        }
    }
}

TEST_F(OilTest, OilOntoARedJewelCubeIsOilHoldingARedJewelPrintedAsItsKind) {
    startLevel({"423 11", "9 9"});
    at(0, 0)->finishTurn();
    auto fish = std::dynamic_pointer_cast<TaskItemOilFish>(at(1, 0));
    ASSERT_TRUE(fish);
    // The jewel of the covered cube is carried over into the oil. Type 426 does not tell its
    // colour, so the colour is asked for separately.
    EXPECT_EQ(fish->jewelColor(), GameConsts::OBJECT_COLOR_RED);
    EXPECT_EQ(fish->objectType(), Id::OBJECT_TASKITEM_OIL_FISH);
    EXPECT_NE(BoardText::grid().find("426"), std::string::npos) << BoardText::grid();
}

TEST_F(OilTest, AMoveThatHitsNoOilEndsWithOneNewBlobHoweverManySpreadersThereAre) {
    // The choice of spreader and cell is random, so the same board is played four times.
    for (int round = 0; round < 4; ++round) {
        // Two blobs and a rig could all spread. The red pair in the middle touches none of them,
        // so no hit on oil stops the spread, and the blobs go from 2 to 3, not to 5.
        playLevel({"423 2 3 2 3", "2 3 2 3 2", "3 2 1 1 3", "2 3 2 3 2", "423 2 3 2 422"}, {}, 10);
        settle();
        tap(2, 2);
        finishMove();
        EXPECT_EQ(countOf(Id::OBJECT_TASKITEM_OIL), 3) << "round " << round;
        EXPECT_EQ(countOf(Id::OBJECT_TASKITEM_OIL_RIG), 1);
        EXPECT_EQ(effects->callsOf("playOilDropAnimation").size(), 1u) << "round " << round;
        // Keeps the count of drop animations to one round.
        effects->clear();
    }
}

TEST_F(OilTest, TheRigSpreadsOnlyWhenNoBlobCould) {
    // The blob in the corner has holes on its right and below, so it has no cell to cover. The
    // turn to spread then falls to the rig in the opposite corner.
    playLevel({"423 9 2 3", "9 9 3 2", "2 3 1 1", "3 2 3 422"}, {}, 10);
    settle();
    tap(2, 2);
    finishMove();
    EXPECT_EQ(countOf(Id::OBJECT_TASKITEM_OIL), 2) << "the blob is walled in by holes";
    const std::vector<RecordingBoardEffects::Call> drops = effects->callsOf("playOilDropAnimation");
    ASSERT_EQ(drops.size(), 1u);
    const GameObjectPtr rig = at(3, 3);
    // The starting point identifies the spreader: the drop leaves from the rig's own position, 40
    // to the right of its x, and with the rig's own timing.
    EXPECT_EQ(drops[0].arguments[0], rig->x() + 40);
    EXPECT_EQ(drops[0].arguments[1], rig->y());
    EXPECT_EQ(drops[0].arguments[5], TaskItemOilRig::SPREAD_TIMING.dropTime);
    EXPECT_EQ(drops[0].arguments[6], TaskItemOilRig::SPREAD_TIMING.dropDelay);
}

TEST_F(OilTest, AMoveThatHitsAnyOilEndsWithNoSpread) {
    struct Case {
        const char* hit;
        int32_t tapColumn;
        int32_t tapRow;
    };
    for (const Case& c : std::vector<Case>{{"a match next to it", 1, 0}, {"a blast over it", 3, 2}}) {
        heard.clear();
        // Three blobs stand in column 0. The first case matches the red pair beside the one in row
        // 0, and the second fires the bomb along row 2. Either way 3 - 1 = 2 blobs remain,
        // although two blobs and the rig could still have spread.
        playLevel({"423 1 1 2", "2 3 2 3", "423 2 3 100", "2 3 2 3", "423 2 3 422"}, {}, 10);
        settle();
        // In both cases the blob that gets hit stands in column 0 of the tapped row.
        const GameObjectPtr hit = at(0, c.tapRow);
        tap(c.tapColumn, c.tapRow);
        finishMove();
        EXPECT_TRUE(hit->isDisposed()) << c.hit;
        EXPECT_EQ(countOf(Id::OBJECT_TASKITEM_OIL), 2) << c.hit;
        // The flag is still set once the move is over, which is what held back the remaining
        // spreaders.
        EXPECT_TRUE(SpreadManager::wasOilDisposed) << c.hit;
        EXPECT_TRUE(effects->callsOf("playOilDropAnimation").empty()) << c.hit;
        effects->clear();
    }
}

TEST_F(OilTest, AMatchNextToOilRemovesItToTheOilGoalWithItsPop) {
    playLevel({"423 1 1", "2 3 2"}, {{Id::OBJECT_TASKITEM_OIL, 1}}, 10);
    settle();
    const GameObjectPtr oil = at(0, 0);
    tap(1, 0);
    EXPECT_TRUE(played(AbstractTaskItemOil::POP_SOUND));
    // Asserted, not just expected, because the next line reads the first recorded call. Plain oil
    // shows its breaking here even with the oil goal open.
    ASSERT_EQ(effects->callsOf("playJewelOilBreakingAnimation").size(), 1u);
    EXPECT_EQ(effects->callsOf("playJewelOilBreakingAnimation")[0].arguments[2], "gameOverlayLayer");
    finishMove();
    EXPECT_TRUE(oil->isDisposed());
    EXPECT_EQ(goalsLeft(), std::vector<int32_t>{0});
    EXPECT_EQ(heardOf(ScoreEvent::OIL).size(), 1u);
}

TEST_F(OilTest, OilHoldingAJewelSendsItsJewelToTheJewelGoalAndCountsAsOil) {
    struct Case {
        EngineFixture::Goals goals;
        std::size_t breakings;
    };
    // One hit fills both goals in the first case. The breaking animation depends on the oil goal:
    // with 423 open it is not played, and with only the jewel goal open it is played once.
    for (const Case& c : std::vector<Case>{{{{300, 1}, {423, 1}}, 0}, {{{300, 1}}, 1}}) {
        heard.clear();
        effects->clear();
        playLevel({"561 1 1", "2 3 2"}, c.goals, 10);
        settle();
        tap(1, 0);
        EXPECT_EQ(effects->callsOf("playJewelOilBreakingAnimation").size(), c.breakings) << c.goals.size();
        finishMove();
        // However many goals the case has, each asks for one and must end at 0.
        EXPECT_EQ(goalsLeft(), std::vector<int32_t>(c.goals.size(), 0));
        EXPECT_EQ(heardOf(ScoreEvent::FISH_IN_OIL).size(), 1u);
    }
}

TEST_F(OilTest, OilHoldingAJewelWithTwoLivesKeepsItsJewelUntilItsLastHit) {
    // The red pair on the left and the yellow pair on the right each touch the oil with one cube.
    // Two taps therefore make two separate hits.
    playLevel({"1 561 2", "1 3 2", "3 4 3"}, {{300, 1}}, 10);
    settle();
    const GameObjectPtr fish = at(1, 0);
    fish->setMaxLives(2);
    tap(0, 0);
    finishMove();
    // Compares the pointers, so the same object must still be there and not a new one of the same
    // type.
    ASSERT_EQ(at(1, 0), fish) << "one hit of two leaves it in its cell";
    EXPECT_EQ(fish->objectType(), Id::OBJECT_TASKITEM_OIL_FISH);
    EXPECT_EQ(fish->markObjectType(), Id::OBJECT_MARK_CRAB);
    EXPECT_EQ(fish->getRestLives(), 1);
    EXPECT_EQ(goalsLeft(), std::vector<int32_t>{1});
    EXPECT_NE(BoardText::grid().find("426#1"), std::string::npos) << BoardText::grid();
    tap(2, 0);
    finishMove();
    EXPECT_TRUE(fish->isDisposed());
    EXPECT_EQ(goalsLeft(), std::vector<int32_t>{0}) << "its jewel came out at the last hit";
}

TEST_F(OilTest, TheRigTakesNoHitFromAMatchOrABlast) {
    // Column 1 is a match right beside the rig and column 3 a bomb whose blast runs along the
    // rig's row, so both kinds of hit reach it.
    for (int32_t tapColumn : {1, 3}) {
        playLevel({"422 1 1 100", "2 3 2 3"}, {}, 10);
        settle();
        const GameObjectPtr rig = at(0, 0);
        tap(tapColumn, 0);
        finishMove();
        EXPECT_EQ(at(0, 0), rig) << tapColumn;
        EXPECT_FALSE(rig->isDirty() || rig->isDisposed()) << tapColumn;
        // If a touch on the rig counted as an oil hit, any match beside it would stop the
        // spreading for that move.
        EXPECT_FALSE(SpreadManager::wasOilDisposed) << "the rig is no oil hit: " << tapColumn;
    }
}

}  // namespace
}  // namespace dromly::testing
