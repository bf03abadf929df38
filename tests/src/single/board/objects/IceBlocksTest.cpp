// The ice blocks: frozen cubes that a group of their own colour next to them
// or any blast breaks at the first hit, freeing the cube inside into their
// cell and sending an ice token to the ice goal.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "single/board/effects/RecordingBoardEffects.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/objects/AbstractTaskItemBlockIce.h"
#include "single/board/runtime/EffectLayers.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Runs the ice blocks through the engine in two ways. Some tests build a block by its code with
// GameObjectFactory and read its answers directly. The others play a small level: playLevel builds
// it, settle lets it come to rest, tap and finishMove make a move, and the test then reads the
// cells, the open goals and the ICE events heard. The recording effects stand in for the board's
// own, so a test can ask which animations were called and with what arguments.
class IceBlocksTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerSound(AbstractTaskItemBlockIce::BREAK_SOUND);
        hear(ScoreEvent::ICE);
        effects = std::make_shared<RecordingBoardEffects>();
        Context::bindSlot(&GameBoardManager::setEffects, effects);
    }
    std::size_t tokensScored() const { return heardOf(ScoreEvent::ICE).size(); }
    // One empty cell is enough here, because the tests that use it build their blocks with the
    // factory and need the level only for its list of colours.
    void startBoard(const platform::Value& colours) { startLevel({"0"}, {{"objectTypes", colours}}); }

    std::shared_ptr<RecordingBoardEffects> effects;
};

TEST_F(IceBlocksTest, EveryMemberIsAFixedBlockOfOneLifeThatOnlyItsOwnColourHurts) {
    startBoard({1, 2, 3, 4, 5});
    for (int32_t type : {531, 532, 533, 534, 535, 541, 542, 543, 544, 545}) {
        GameObjectPtr ice = GameObjectFactory::createObject({type, nullptr});
        ASSERT_TRUE(ice && ice->asTaskItem()) << type;
        // The last digit of the code is the colour in both rows of the family: 534 gives 4 % 10 =
        // 4 and 544 gives 14 % 10 = 4.
        const int32_t colour = (type - 530) % 10;
        EXPECT_EQ(ice->objectType(), type);
        EXPECT_EQ(ice->objectColor(), colour) << type;
        EXPECT_EQ(ice->vulnerabilityColor(), colour) << type;
        EXPECT_EQ(ice->getRestLives(), 1) << type;
        EXPECT_TRUE(ice->isFixed()) << type;
        EXPECT_FALSE(ice->asTaskItem()->canProcess()) << type << ": it hands itself off";
        EXPECT_TRUE(ice->scoreEventName().empty()) << type << ": its token scores";
        EXPECT_EQ(ice->asTaskItem()->getPreWinObjectType(), Id::OBJECT_TOY_ICE_CUBE_COMMON) << type;
        // The second row of codes, 541 to 545, carries the crab mark, and the first row answers 0.
        // Colour and lives are the same for both.
        EXPECT_EQ(ice->markObjectType(), type > 540 ? Id::OBJECT_MARK_CRAB : 0) << type;
        // Refusing these keeps a block out of groups, shuffles and the search for moves, even when
        // its colour equals that of the cube beside it.
        for (Capability refused : {Capability::IMatchingObject, Capability::ILivesObject,
                                   Capability::IReshuffleCheckObject, Capability::IReshuffleObject})
            EXPECT_FALSE(ice->is(refused)) << type;
        EXPECT_TRUE(ice->is(Capability::IVulnerability) && ice->is(Capability::IMatchNearObject)) << type;
    }
}

TEST_F(IceBlocksTest, ARandomBlockTakesOneOfTheLevelsColours) {
    startBoard({4, 1});
    std::set<int32_t> drawn;
    // The draw is random, so it is repeated until a missing colour would be very unlikely. Code
    // 536 has to stay in the unmarked row (531 or 534) and 546 in the marked row (541 or 544).
    for (int i = 0; i < 60; ++i) {
        for (int32_t random : {536, 546}) {
            GameObjectPtr ice = GameObjectFactory::createObject({random, nullptr});
            ASSERT_TRUE(ice);
            EXPECT_EQ(ice->objectColor(), (ice->objectType() - 530) % 10);
            drawn.insert(ice->objectType());
        }
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{531, 534, 541, 544}));
}

TEST_F(IceBlocksTest, OnlyAGroupOfTheBlocksColourBreaksItIntoAFreeCube) {
    struct Case {
        int32_t tapColumn;
        int32_t leftInCell;
        std::size_t tokens;
    };
    // The red pair at the left, the yellow pair at the right of the yellow ice.
    for (const Case& c : {Case{0, 532, 0}, Case{2, 2, 1}}) {
        // The level is built anew for each case, so the red tap cannot influence the yellow one.
        // The cube under the ice keeps a freed cube in cell (1, 0), where the check looks for it.
        playLevel({"1 532 2", "1 3 2", "3 4 5"}, {{Id::OBJECT_TOY_ICE_CUBE_COMMON, 3}}, 10);
        settle();
        tap(c.tapColumn, 0);
        finishMove();
        EXPECT_EQ(typeAt(1, 0), c.leftInCell) << "tapped column " << c.tapColumn;
        EXPECT_EQ(tokensScored(), c.tokens) << "tapped column " << c.tapColumn;
        // The goal starts at 3, so the red tap leaves 3 - 0 = 3 and the yellow tap 3 - 1 = 2.
        EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{3 - static_cast<int32_t>(c.tokens)}));
        // tokensScored counts whatever heard holds, so it is emptied before the next case.
        heard.clear();
    }
}

TEST_F(IceBlocksTest, ThreeMembersTouchingABlockBreakItOnceWithOneToken) {
    playLevel({"2 2 2", "2 532 2", "1 3 4"}, {{Id::OBJECT_TOY_ICE_CUBE_COMMON, 3}}, 10);
    settle();
    tap(0, 0);
    finishMove();
    // The group has five yellow cubes, and three of them, above, left and right, border the ice at
    // (1, 1). The hits must collapse into one break, or the goal would fall from 3 by more than
    // one.
    EXPECT_EQ(tokensScored(), 1u);
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{2}));
    EXPECT_EQ(typeAt(1, 1), Id::OBJECT_BLOCK_YELLOW);
}

TEST_F(IceBlocksTest, ABlastOfAnyColourBreaksBlocksOfEveryColour) {
    playLevel({"1 2 3 4 5 1", "531 532 533 100 544 535", "2 3 4 5 1 2"},
              {{Id::OBJECT_TOY_ICE_CUBE_COMMON, 9}}, 10);
    settle();
    // The bomb in column 3 clears its own row, which holds five blocks of five different colours.
    // Each of them sends a token, so the goal goes from 9 to 4.
    tap(3, 1);
    finishMove();
    EXPECT_EQ(tokensScored(), 5u);
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{4}));
    // Indexed by column. The 0 in column 3 only fills the bomb's place, and the loop below skips
    // that column.
    const std::vector<int32_t> freed = {1, 2, 3, 0, 4, 5};
    for (int32_t column : {0, 1, 2, 4, 5})
        EXPECT_EQ(typeAt(column, 1), freed[static_cast<std::size_t>(column)]) << "column " << column;
    EXPECT_EQ(GameFieldView::getObjectFromCell(4, 1)->markObjectType(), Id::OBJECT_MARK_CRAB)
        << "the marked block frees a jewel cube";
}

TEST_F(IceBlocksTest, ABlockOverAnEmptyCellStaysAndItsFreedCubeThenFalls) {
    // Column 1 holds the ice, then an empty cell, then a cube. The fixed ice neither falls into
    // the gap nor lets a refill through, so the gap is still there after settling.
    playLevel({"2 532 3", "2 0 3", "4 5 4"}, {{Id::OBJECT_TOY_ICE_CUBE_COMMON, 3}}, 10);
    settle();
    EXPECT_EQ(typeAt(1, 0), 532);
    EXPECT_EQ(typeAt(1, 1), 0) << "nothing passes the ice";
    tap(0, 0);
    finishMove();
    EXPECT_EQ(typeAt(1, 1), Id::OBJECT_BLOCK_YELLOW) << "the freed cube fell";
    EXPECT_NE(typeAt(1, 0), 0) << "and the refill came after it";
}

TEST_F(IceBlocksTest, ATapOnABlockDoesNothingAndCostsNoMove) {
    playLevel({"1 532 2", "1 3 2", "3 4 5"}, {{Id::OBJECT_TOY_ICE_CUBE_COMMON, 3}}, 10);
    settle();
    tap(1, 0);
    // Half a minute of play is not needed: a few frames give a shake, a sound or a spent move the
    // time to show before the checks.
    frames(30);
    EXPECT_EQ(typeAt(1, 0), 532);
    EXPECT_EQ(Context::gameModel().movesLeft(), 10);
    EXPECT_FALSE(played(MatchManager::NO_MATCH_SOUND));
    EXPECT_FALSE(GameFieldView::getObjectFromCell(1, 0)->isShaking());
}

TEST_F(IceBlocksTest, ATapOnABlockSetsAnArmedColourBombOffOnTheBlocksColour) {
    playLevel({"104 1 3", "532 2 3", "1 3 1"}, {{Id::OBJECT_TOY_ICE_CUBE_COMMON, 3}}, 10);
    settle();
    // The first tap only arms the bomb. The second tap, on the ice, chooses yellow, and the cube
    // that the ice frees must not be swept away by that same firing.
    tap(0, 0);
    finishMove();
    tap(0, 1);
    finishMove();
    EXPECT_EQ(tokensScored(), 1u);
    EXPECT_EQ(typeAt(0, 1), Id::OBJECT_BLOCK_YELLOW) << "the freed cube stays in the cell";
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{2}));
}

TEST_F(IceBlocksTest, BlocksAreNoMoveNoHintAndKeepTheirCellsThroughAReshuffle) {
    // No two plain cubes of one colour touch, but each ice colour has a like neighbour: red ice
    // beside red ice and over a red cube, yellow ice under a yellow cube. A move found here could
    // only come from counting the ice.
    const std::vector<std::string> rows = {"531 531 2", "1 2 3", "2 532 1"};
    startLevel(rows);
    EXPECT_FALSE(GameControllerTestAccess::reshuffle(*controller).hasMatches())
        << "two red blocks side by side are no move";
    EXPECT_TRUE(GameControllerTestAccess::hints(*controller).processMatchFinder().empty());
    // A board without a move is reshuffled as it is built, and again here.
    playLevel(rows, {{Id::OBJECT_TOY_ICE_CUBE_COMMON, 3}}, 10);
    // One shuffle could put everything back by chance, so the cells are checked after each of ten.
    for (int run = 0; run < 10; ++run) {
        GameControllerTestAccess::reshuffle(*controller).reshuffleObjects(true);
        seconds(0.2);
        EXPECT_EQ(typeAt(0, 0), 531);
        EXPECT_EQ(typeAt(1, 0), 531);
        EXPECT_EQ(typeAt(1, 2), 532);
    }
}

TEST_F(IceBlocksTest, JellyUnderABlockStaysWhenAMatchBreaksIt) {
    playLevel({"2 j532 3", "2 4 3", "4 5 4"},
              {{Id::OBJECT_BLOCK_JELLY, 1}, {Id::OBJECT_TOY_ICE_CUBE_COMMON, 3}}, 10);
    settle();
    tap(0, 0);
    finishMove();
    EXPECT_EQ(typeAt(1, 0), Id::OBJECT_BLOCK_YELLOW);
    EXPECT_TRUE(GameFieldView::getJellyFromCell(1, 0)) << "the jelly waits for a match on the free cube";
    // The goals are listed in the level's order: the jelly goal stays at 1, and the ice goal goes
    // from 3 to 2.
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{1, 2}));
}

TEST_F(IceBlocksTest, WithNoIceGoalOpenTheTokenHidesWhileTheIceShattersAndStillScores) {
    struct Case {
        const char* goals;
        Goals open;
        std::size_t shatters;
    };
    // The shattering is drawn on this layer, which the plain engine fixture is not relied on to
    // give, so the test sets one up itself.
    EffectLayers::gameOverlayLayer = std::make_shared<platform::Sprite>();
    for (const Case& c : {Case{"an ice goal open", {{Id::OBJECT_TOY_ICE_CUBE_COMMON, 3}}, 0},
                          Case{"no ice goal", {{Id::OBJECT_BLOCK_BLUE, 20}}, 1}}) {
        playLevel({"2 532 3", "2 4 3", "4 5 4"}, c.open, 10);
        settle();
        // Drops the calls made while the level was built, so that the count below covers the tap
        // alone.
        effects->clear();
        tap(0, 0);
        // Read before any frame runs, because the shattering has to start within the tap itself.
        const auto shattered = effects->callsOf("playIceBreakingAnimation");
        ASSERT_EQ(shattered.size(), c.shatters) << c.goals;
        EXPECT_EQ(played(AbstractTaskItemBlockIce::BREAK_SOUND), c.shatters == 1) << c.goals;
        if (c.shatters == 1) {
            // The block in column 1, row 0 is expected at x 80, y 0, and the animation's target is
            // the same x at y -1.
            EXPECT_EQ(shattered[0].arguments,
                      platform::Value::parse(R"([80.0, 0.0, 80.0, -1.0, "gameOverlayLayer", 0.3, 0.0])"))
                << c.goals << ": from the block to a pixel above it, over the board";
        }
        finishMove();
        EXPECT_EQ(tokensScored(), 1u) << c.goals;
        heard.clear();
    }
    // The layer is static and would otherwise outlive the test.
    EffectLayers::gameOverlayLayer.reset();
}

}  // namespace
}  // namespace dromly::testing
