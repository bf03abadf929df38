// The mystery crates: hurt only by groups of their colour beside them and by
// blasts, they leave for the crate goal and the goal of their colour, and the
// obstacle or bomb they hid grows in their cell.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "core/utils/RandomSource.h"
#include "single/board/effects/RecordingBoardEffects.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/objects/AbstractTaskItemMystery.h"
#include "single/board/runtime/EffectLayers.h"
#include "tests/src/single/board/objects/ObstacleFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;
// Used on both sides of the hand-off: a crate names this type as what it turns into on disposal,
// and the levels name it as the goal to fill.
constexpr int32_t CRATE_TOKEN = Id::OBJECT_TOY_MYSTERY_CRATE_COMMON;

// Checks the crates from their fixed answers, through the rule that picks their contents, to whole
// moves on small levels. Played tests keep a pointer to the crate before the tap, because its cell
// soon holds the contents instead, and then follow both objects. Timing depends on the goals: with
// a crate goal open the crate leaves at once and the contents stay blocked for a while, and
// without one the crate opens in its cell first. The random source is shared state, so scripted
// draws last only until TearDown.
class MysteryCratesTest : public ObstacleFixture {
protected:
    void SetUp() override {
        ObstacleFixture::SetUp();
        registerSound(AbstractTaskItemMystery::HIT_SOUND);
        hear(ScoreEvent::MYSTERY_CRATE);
    }
    // Takes the scripted draws away before the base fixture comes down. Left in place, the emptied
    // list would go on answering 0 to every later draw.
    void TearDown() override {
        RandomSource::setDraw({});
        ObstacleFixture::TearDown();
    }
    // The rule draws, in order, from the list.
    static void drawsOf(std::vector<double> draws) {
        // The lambda may be copied when it is stored. Holding the list through a shared pointer
        // makes the copies take from one list instead of each starting over.
        auto queue = std::make_shared<std::deque<double>>(draws.begin(), draws.end());
        RandomSource::setDraw([queue] {
            // Calling front on an empty deque is undefined, so a rule that draws more often than
            // the list is long gets 0.
            const double next = queue->empty() ? 0 : queue->front();
            if (!queue->empty())
                queue->pop_front();
            return next;
        });
    }
};

TEST_F(MysteryCratesTest, EveryMemberIsAFallingCrateOfOneLifeThatOnlyItsColourHurts) {
    for (int32_t color = 1; color <= 5; ++color) {
        // The five codes follow each other from red on: colour 1 is 441 and colour 4 is 441 + 4 -
        // 1 = 444.
        const int32_t type = Id::OBJECT_TASKITEM_MYSTERY_RED + color - 1;
        GameObjectPtr crate = GameObjectFactory::createObject({type, nullptr});
        ASSERT_TRUE(crate && crate->asTaskItem()) << type;
        EXPECT_EQ(crate->objectType(), type);
        EXPECT_EQ(crate->objectColor(), color);
        EXPECT_EQ(crate->vulnerabilityColor(), color);
        EXPECT_EQ(crate->getRestLives(), 1);
        EXPECT_FALSE(crate->isFixed()) << "a crate falls";
        EXPECT_FALSE(crate->asTaskItem()->canProcess()) << "it hands itself off";
        // Unlike the ice blocks, whose token scores for them, a crate names its own score event.
        EXPECT_EQ(crate->scoreEventName(), ScoreEvent::MYSTERY_CRATE);
        EXPECT_EQ(crate->newObjectTypeOnDispose(), CRATE_TOKEN);
        EXPECT_FALSE(crate->disposeCreatedObject());
        EXPECT_TRUE(crate->is(Capability::IColorGoalObject) &&
                    crate->is(Capability::IObjectTypeImitatorOnDispose));
        EXPECT_FALSE(crate->is(Capability::IMatchingObject) || crate->is(Capability::IReshuffleCheckObject));
        EXPECT_EQ(crate->animationName(),
                  "dy_" + GameConsts::COLORS[static_cast<std::size_t>(color)] + "_crate");
        EXPECT_TRUE(crate->assetName().empty());
    }
}

TEST_F(MysteryCratesTest, ARandomCrateTakesOneOfTheLevelsColours) {
    startLevel({"0"}, {{"objectTypes", {4, 2}}});
    std::set<int32_t> drawn;
    for (int i = 0; i < 60; ++i) {
        GameObjectPtr crate = GameObjectFactory::createObject({Id::OBJECT_TASKITEM_MYSTERY_RANDOM, nullptr});
        ASSERT_TRUE(crate);
        // The colour is the code's distance from 440, so the level's colours 4 and 2 allow only
        // 444 and 442.
        EXPECT_EQ(crate->objectColor(), crate->objectType() - 440);
        drawn.insert(crate->objectType());
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{442, 444}));
}

TEST_F(MysteryCratesTest, TheContentsFollowTheLevelsObstacleShareAndTheCratesRow) {
    struct Case {
        double percent;
        double y;
        std::vector<double> draws;
        int32_t contents;
    };
    // Stands for a level that gives no obstacle share. The cases expect a bomb then, even for a
    // first draw of 0.
    const double missing = NAN;
    // The first draw chooses between obstacle and bomb: at 50 percent, 0.49 gives a basket and 0.5
    // already a bomb, so the edge belongs to the bombs. The second draw picks the kind. The
    // crate's y sets the size of stones and baskets: 0, 80 and 160 give sizes 1, 2 and 3. A y of
    // 81 lies on no such row, and the answer is a chameleon even at a draw of 0, which gives a
    // stone at y 0.
    for (const Case& c : std::vector<Case>{
             {missing, 0, {0.0, 0.0}, Id::OBJECT_BOMB_COLUMN_BOMB},
             {missing, 0, {0.0, 0.99}, Id::OBJECT_BOMB_COLOR_BOMB},
             {missing, 40, {0.0, 0.7}, Id::OBJECT_BOMB_ROW_BOMB},
             {0, 0, {0.0, 0.5}, Id::OBJECT_BOMB_AREA_BOMB},
             {100, 0, {0.99, 0.0}, Id::OBJECT_TASKITEM_STONE_1X},
             {100, 160, {0.5, 0.3}, Id::OBJECT_TASKITEM_STONE_3X},
             {100, 80, {0.5, 0.6}, Id::OBJECT_TASKITEM_BASKET_2X},
             {100, 0, {0.5, 0.75}, Id::OBJECT_TASKITEM_OIL},
             {100, 0, {0.5, 0.99}, Id::OBJECT_BLOCK_CHAMELEON_RANDOM},
             {100, 81, {0.5, 0.0}, Id::OBJECT_BLOCK_CHAMELEON_RANDOM},
             {50, 0, {0.49, 0.5}, Id::OBJECT_TASKITEM_BASKET_1X},
             {50, 0, {0.5, 0.4}, Id::OBJECT_BOMB_AREA_BOMB},
         }) {
        drawsOf(c.draws);
        EXPECT_EQ(AbstractTaskItemMystery::drawContents(c.percent, c.y), c.contents)
            << c.percent << "% at y " << c.y << " drawing " << c.draws[0] << ", " << c.draws[1];
    }
}

TEST_F(MysteryCratesTest, AGroupOfAnotherColourLeavesACrateAndOneOfItsColourOpensIt) {
    struct Case {
        const char* top;
        int32_t tokens;
    };
    // Both cases tap the pair above the crate, so the touch is the same and only the group's
    // colour differs. The red crate, 441, ignores colour 4 and opens for colour 1.
    for (const Case& c : {Case{"4 4 3", 0}, Case{"1 1 3", 1}}) {
        playLevel({c.top, "441 3 2", "3 2 3"}, {{CRATE_TOKEN, 1}}, 10);
        settle();
        tap(0, 0);
        finishMove();
        EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{1 - c.tokens})) << c.top;
        EXPECT_EQ(heardOf(ScoreEvent::MYSTERY_CRATE).size(), static_cast<std::size_t>(c.tokens)) << c.top;
        heard.clear();
    }
}

TEST_F(MysteryCratesTest, ABlastOfAnyColourOpensCratesOfEveryColour) {
    playLevel({"2 3 2 3", "100 444 441 3", "3 2 3 2"}, {{CRATE_TOKEN, 3}}, 10);
    settle();
    tap(0, 1);
    finishMove();
    // The bomb's row holds one crate of colour 4 and one of colour 1. Both open, so 3 - 2 = 1 is
    // left.
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{1}));
}

TEST_F(MysteryCratesTest, WithACrateGoalOpenTheCrateFliesAtOnceAndItsContentsShowUpLater) {
    playLevel({"1 1 3", "441 3 2", "3 2 3"}, {{CRATE_TOKEN, 2}}, 10);
    settle();
    // Taken before the tap, because one frame later the same cell already answers with the
    // contents.
    const GameObjectPtr crate = at(0, 1);
    tap(0, 0);
    frames(1);
    EXPECT_FALSE(played(AbstractTaskItemMystery::HIT_SOUND)) << "no hit is shown";
    EXPECT_TRUE(crate->isDirty() || crate->isDisposed()) << "the crate is on its way";
    ASSERT_EQ(effects->callsOf("playMysteryCrateCollectSparkle").size(), 1u);
    const GameObjectPtr contents = at(0, 1);
    // The contents are in the cell while the crate is still flying, so the cell is not left open
    // for a cube to fall into.
    ASSERT_TRUE(contents && contents != crate);
    EXPECT_TRUE(Id::isInFamily(contents->objectType(), Id::Family::Bomb))
        << "a level without a share hides bombs";
    // Together with the next wait this brackets the moment of release: still blocked after one
    // frame and 0.5 seconds, free after another 0.15.
    seconds(0.5);
    EXPECT_TRUE(contents->isBlockedForInteraction()) << "still hidden";
    seconds(0.15);
    EXPECT_FALSE(contents->isBlockedForInteraction()) << "shown and free";
    finishMove();
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{1}));
}

TEST_F(MysteryCratesTest, WithoutACrateGoalTheCrateShakesOpenFirstAndCountsForItsColour) {
    playLevel({"1 1 3", "441 3 2", "3 2 3"}, {{GameConsts::OBJECT_COLOR_RED, 30}}, 10);
    settle();
    const GameObjectPtr crate = at(0, 1);
    tap(0, 0);
    EXPECT_TRUE(played(AbstractTaskItemMystery::HIT_SOUND));
    // No frame has run since the tap. The crate must still be on the board, and it is blocked so
    // that nothing else can act on it while it opens.
    EXPECT_TRUE(crate->isOnBoard() && !crate->isDirty()) << "the crate is seen opening first";
    EXPECT_TRUE(crate->isBlockedForInteraction());
    finishMove();
    EXPECT_TRUE(crate->isDisposed());
    // With a colour goal the crate counts like a cube of its colour: 30 - 2 - 1 = 27.
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{27})) << "two red cubes and the red crate";
    EXPECT_EQ(heardOf(ScoreEvent::MYSTERY_CRATE).size(), 1u);
    EXPECT_FALSE(at(0, 1)->isBlockedForInteraction()) << "its contents are free at once";
}

TEST_F(MysteryCratesTest, ACrateOfTwoLivesTouchedByTwoMembersOfOneGroupOpensInThatMatch) {
    playLevel({"1 1 2", "441 1 2", "3 2 3"}, {{CRATE_TOKEN, 1}}, 10);
    settle();
    // The red group has three cubes, and two of them border the crate: one above it and one to its
    // right. Each takes a life, so both lives go in a single match.
    at(0, 1)->setMaxLives(2);
    tap(0, 0);
    finishMove();
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{0}));
}

TEST_F(MysteryCratesTest, ACrateLeftWithALifeIsFreeToBeHitAgain) {
    playLevel({"1 1 2", "441 3 2", "1 2 3"}, {{CRATE_TOKEN, 1}}, 10);
    settle();
    const GameObjectPtr crate = at(0, 1);
    // Only the cube above the crate belongs to the tapped group; the red cube below is not joined
    // to it. That makes one hit, leaving 2 - 1 = 1 life.
    crate->setMaxLives(2);
    tap(0, 0);
    finishMove();
    EXPECT_EQ(crate->getRestLives(), 1);
    // A hit that does not finish the crate has to release it again, or the remaining life could
    // not be taken.
    EXPECT_FALSE(crate->isBlockedForInteraction() || crate->inAction());
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{1}));
}

// A level's task-item list may give a crate other lives and another colour that
// hurts it; a colour of 0 lets a group of any colour in.
TEST_F(MysteryCratesTest, ATaskItemRecordGivesTheCrateItsLivesAndTheColourThatHurtsIt) {
    struct Case {
        int32_t featured;
        int32_t livesAfter;
        int32_t goalLeft;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{2, 0, 0}, Case{4, 2, 1}}) {
        // The record puts the crate at (0, 1), where the row text has a plain red cube. The
        // crate's type stays red whatever colour is set to hurt it.
        const platform::Value crate = {{"objectType", Id::OBJECT_TASKITEM_MYSTERY_RED},
                                       {"cellX", 0},
                                       {"cellY", 1},
                                       {"lives", 2},
                                       {"featuredObjectColor", c.featured}};
        playLevel({"2 2 3", "1 2 3", "3 1 3"}, {{CRATE_TOKEN, 1}}, 10, {{"taskitems", {crate}}});
        settle();
        const GameObjectPtr placed = at(0, 1);
        ASSERT_EQ(placed->objectType(), Id::OBJECT_TASKITEM_MYSTERY_RED);
        EXPECT_EQ(placed->getRestLives(), 2);
        EXPECT_EQ(placed->vulnerabilityColor(), c.featured);
        tap(0, 0);  // the yellow group touches the crate twice
        finishMove();
        // With colour 0 or 2 the two yellow touches take both lives. With colour 4 neither touch
        // counts, so the crate keeps 2 lives and the goal stays at 1.
        EXPECT_EQ(placed->getRestLives(), c.livesAfter) << "colour " << c.featured;
        EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{c.goalLeft})) << "colour " << c.featured;
    }
}

}  // namespace
}  // namespace dromly::testing
