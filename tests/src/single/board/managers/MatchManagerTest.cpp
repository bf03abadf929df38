/*
 * Runs the match stage by itself on boards built from text rows and reads what it leaves behind:
 * the score words, the sounds, the finished-move flag and the members waiting in the dirty
 * manager's pending list. Each call makes its own match manager, hands it the object of the tapped
 * cell and counts the completion signals, which must come once whether or not anything matched.
 * The removal itself follows later, so the tests read the time, delay, tween and target point that
 * each member carries into it. Snowballs, ships, bosses and jelly change those values or add steps
 * of their own. Where an effect is delayed, the test lets engine time pass before looking again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/MatchManager.h"
#include "single/board/objects/AbstractBlock.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

// The match stage run on its own, on a built and settled board, as the move
// reaches it after the booster and bomb stages.
class MatchManagerTest : public EngineFixture {
protected:
    // Cube words are listened for as well, so that a test can show that none was sent.
    void SetUp() override {
        EngineFixture::SetUp();
        hear(ScoreEvent::SCORE_COMMON_MATCH);
        hear(ScoreEvent::CUBE);
    }

    // The stage for the tapped cell; the number of completion signals.
    int match(int32_t column, int32_t row) {
        // The finished-move flag is lowered first, because a finished move ends the stage before
        // it looks for a group. The signal's callback refers to the local counter, and the manager
        // is disposed before that counter goes away.
        auto manager = std::make_unique<MatchManager>(&registry(), GameController::getDirtyManager());
        int signals = 0;
        manager->signalComplete().add([&] { ++signals; });
        Context::gameModel().setIsMoveDone(false);
        manager->processMatchObjects(GameFieldView::getObjectFromCell(column, row));
        manager->dispose();
        return signals;
    }

    // Returns the live list and not a copy, so a later match or removal changes what the caller
    // holds.
    static const std::vector<GameObjectPtr>& pending() {
        return GameController::getDirtyManager()->pendingObjects();
    }
};

TEST_F(MatchManagerTest, AGroupOfFiveScoresAsOneWordAndWaitsForTheRemovalInFloodOrder) {
    scoring({{"common_match", 1}, {"match5", 30}});
    playLevel({"1 1 1", "1 2 1"}, {}, 20);
    settle();
    const GameObjectPtr tapped = GameFieldView::getObjectFromCell(0, 0);

    EXPECT_EQ(match(0, 0), 1);

    ASSERT_EQ(heardOf(ScoreEvent::SCORE_COMMON_MATCH).size(), 1u);
    const Heard word = heardOf(ScoreEvent::SCORE_COMMON_MATCH).front();
    // Five members at 30 each, the rate under match5.
    EXPECT_EQ(word.score, 150);
    // Half of an 80-pixel cell above the tapped cube at (0, 0).
    EXPECT_EQ(word.pos.dump(), R"({"x":0.0,"y":-40.0})");
    EXPECT_EQ(word.color, 1);
    EXPECT_TRUE(heardOf(ScoreEvent::CUBE).empty());
    EXPECT_TRUE(played(MatchManager::MATCH_SOUND));
    EXPECT_TRUE(Context::gameModel().isMoveDone());
    // Flood order from the tapped cube: left, right, up, down.
    EXPECT_EQ(cellsOf(pending()), (Cells{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}));
    // The search goes deep before it goes wide: from (0, 0) right to (1, 0) and (2, 0), down to
    // (2, 1), and back to (0, 1) last. The tapped cube therefore heads the list.
    EXPECT_EQ(pending().front(), tapped);
    for (const GameObjectPtr& member : pending()) {
        EXPECT_TRUE(member->isMatched());
        EXPECT_EQ(member->scoreEventName(), "") << "the removal sends no cube word for it";
    }
    EXPECT_FALSE(GameFieldView::getObjectFromCell(1, 1)->isMatched());
}

TEST_F(MatchManagerTest, AGroupLargerThanElevenScoresAsEleven) {
    scoring({{"match11", 40}});
    playLevel({"1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1"});
    settle();
    match(2, 1);
    ASSERT_EQ(heardOf(ScoreEvent::SCORE_COMMON_MATCH).size(), 1u);
    // Fifteen cubes score 11 x 40 = 440, not 600; the cap limits the score, while all fifteen are
    // still removed.
    EXPECT_EQ(heardOf(ScoreEvent::SCORE_COMMON_MATCH).front().score, 11 * 40);
    EXPECT_EQ(pending().size(), 15u);
}

TEST_F(MatchManagerTest, ALoneCubeShakesAndSaysSoUnlessABoosterActedOrItIsFalling) {
    struct Case {
        const char* what;
        bool boosterUsed;
        bool falling;
        bool complains;
    };
    // The complaint is the sound and the shake together. Both are held back when an in-game
    // booster has acted or the cube is not yet at rest, but the stage ends in the same way: one
    // signal, no finished move and nothing pending.
    const std::vector<Case> cases = {
        {"a lone cube", false, false, true},
        {"after an in-game booster", true, false, false},
        {"while it is falling", false, true, false},
    };
    for (const Case& c : cases) {
        playLevel({"1 2", "3 4"});
        settle();
        // Clears the sound left by the first case, which would otherwise count as a complaint in
        // the next two.
        Context::soundsManager().stopSound(MatchManager::NO_MATCH_SOUND);
        Context::gameModel().setIsBoosterHummerInGameUsed(c.boosterUsed);
        GameObjectPtr cube = GameFieldView::getObjectFromCell(0, 0);
        // The cube keeps its cell and only loses its stable mark, which is what the stage takes
        // for falling.
        cube->setIsStable(!c.falling);
        EXPECT_EQ(match(0, 0), 1) << c.what;
        EXPECT_EQ(played(MatchManager::NO_MATCH_SOUND), c.complains) << c.what;
        EXPECT_EQ(cube->isShaking(), c.complains) << c.what;
        EXPECT_FALSE(Context::gameModel().isMoveDone()) << c.what;
        EXPECT_TRUE(pending().empty()) << c.what;
        EXPECT_TRUE(heardOf(ScoreEvent::SCORE_COMMON_MATCH).empty()) << c.what;
        Context::gameModel().setIsBoosterHummerInGameUsed(false);
    }
}

TEST_F(MatchManagerTest, NothingTappableOrAMoveAlreadyDoneEndsTheStageWithItsSignal) {
    // The anchored cube at (0, 1) touches the plain red at (1, 1), so its tap fails because of the
    // anchor and not for want of a neighbour.
    playLevel({"9 1 1", "431 1 2"});
    settle();
    struct Case {
        const char* what;
        int32_t column;
        int32_t row;
        bool moveDone;
    };
    const std::vector<Case> cases = {
        {"a hole", 0, 0, false},
        {"an anchored cube", 0, 1, false},
        {"a pair, but the move is done", 1, 0, true},
    };
    for (const Case& c : cases) {
        // The match() helper cannot serve here: it lowers the finished-move flag, which the third
        // case needs raised.
        auto manager = std::make_unique<MatchManager>(&registry(), GameController::getDirtyManager());
        int signals = 0;
        manager->signalComplete().add([&] { ++signals; });
        Context::gameModel().setIsMoveDone(c.moveDone);
        manager->processMatchObjects(GameFieldView::getObjectFromCell(c.column, c.row));
        EXPECT_EQ(signals, 1) << c.what;
        EXPECT_TRUE(pending().empty()) << c.what;
        EXPECT_FALSE(played(MatchManager::NO_MATCH_SOUND)) << c.what;
    }
    auto manager = std::make_unique<MatchManager>(&registry(), GameController::getDirtyManager());
    int signals = 0;
    manager->signalComplete().add([&] { ++signals; });
    manager->processMatchObjects(nullptr);
    EXPECT_EQ(signals, 1) << "no object at all";
}

// --- Departure timing ------------------------------------------------------------------------

// The red group (x 0, 0, 80, 160 on a board 240 wide) leaves towards the
// goals bar's icon of its goal, in board pixels: the members on the icon's
// side first.
TEST_F(MatchManagerTest, TheGroupFliesByItsLowestRowAndTheMembersNearestTheGoalLeaveFirst) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> goals;
        std::vector<platform::Point> icons;
        Cells order;
    };
    // The two orders mirror each other. Column 0 holds two members, and they leave top to bottom
    // when the left side leads but bottom to top when the right side does.
    const Cells leftFirst = {{0, 1}, {0, 2}, {1, 2}, {2, 2}};
    const Cells rightFirst = {{2, 2}, {1, 2}, {0, 2}, {0, 1}};
    // An icon at x 100 lies left of the board's middle at 120 and still sends the right side
    // first, while one at 40 sends the left first, so the board's middle does not decide. In the
    // last case the red goal is the second one: its icon at -100 counts, not the first goal's at
    // 1000.
    const std::vector<Case> cases = {
        {"the icon right of the group: right column first, bottom to top",
         {{1, 10}},
         {{1000, -200}},
         rightFirst},
        {"the icon left of the board: left column first, top to bottom",
         {{1, 10}},
         {{-100, -200}},
         leftFirst},
        {"the icon between the second and third column", {{1, 10}}, {{100, -200}}, rightFirst},
        {"the icon left of the board's middle, over the second column", {{1, 10}}, {{40, -200}}, leftFirst},
        {"the second of two goals: the icon of the goal the group counts for",
         {{2, 5}, {1, 10}},
         {{1000, -200}, {-100, -200}},
         leftFirst},
    };
    for (const Case& c : cases) {
        playLevel({"2 3 4", "1 3 4", "1 1 1"}, c.goals);
        goalsBarWith(c.icons);
        settle();
        match(0, 1);
        std::vector<GameObjectPtr> members = pending();
        // The pending list is in flood order; sorting by delay turns it into the order of
        // departure.
        std::sort(members.begin(), members.end(), [](const GameObjectPtr& a, const GameObjectPtr& b) {
            return a->delayForDirty() < b->delayForDirty();
        });
        EXPECT_EQ(cellsOf(members), c.order) << c.what;
        for (std::size_t i = 0; i < members.size(); ++i) {
            // The whole group shares the time of its lowest row. The member in row 1 would get
            // 0.765 by its own row but flies for 0.83 like the others.
            EXPECT_NEAR(members[i]->timeForDirty(), 0.83, 1e-9) << c.what << ": 0.7 + 0.065 x row 2";
            // Four members leave at 0, 0.09, 0.18 and 0.27 seconds.
            EXPECT_NEAR(members[i]->delayForDirty(), 0.09 * static_cast<double>(i), 1e-9) << c.what;
            EXPECT_EQ(members[i]->dirtyTween(), DirtyManager::DIRTY_TWEEN_COLLECT_MATCHES) << c.what;
            EXPECT_TRUE(members[i]->forceZeroDelayForDirtyIfNoGoal()) << c.what;
            // The goals bar blinks for the first and the last to leave, not for those in between.
            EXPECT_EQ(members[i]->blinkOnGoalsBar(), i == 0 || i + 1 == members.size()) << c.what << " " << i;
        }
    }
}

TEST_F(MatchManagerTest, AGroupWithoutAnOpenGoalStaysUntimed) {
    // The one goal is for type 2, so the red pair counts for nothing on the goals bar.
    playLevel({"1 1", "2 3"}, {{2, 5}});
    settle();
    match(0, 0);
    ASSERT_EQ(pending().size(), 2u);
    for (const GameObjectPtr& member : pending()) {
        // A time of -1 means that none was set, which is different from a time of 0.
        EXPECT_EQ(member->timeForDirty(), -1) << "the removal times it by its row";
        EXPECT_EQ(member->delayForDirty(), 0);
    }
}

TEST_F(MatchManagerTest, AnObstacleThatTheHitsFinishIsTimedToItsGoal) {
    // The igloo of the tests takes near hits; with two lives and two members
    // next to it, this move finishes it.
    playLevel({"1 401", "1 1"}, {{GameObjectId::OBJECT_TASKITEM_IGLOO, 1}});
    // It touches the members at (0, 0) and (1, 1); the one at (0, 1) meets it only at a corner and
    // gives no hit.
    GameObjectPtr igloo = GameFieldView::getObjectFromCell(1, 0);
    igloo->setMaxLives(2);
    settle();
    match(0, 0);
    ASSERT_TRUE(igloo->dirtyPassParams().has_value());
    EXPECT_NEAR(igloo->dirtyPassParams()->timeForDirty, 0.7, 1e-9) << "row 0";
    EXPECT_EQ(igloo->dirtyPassParams()->dirtyTween, DirtyManager::DIRTY_TWEEN_COLLECT_OBSTACLES);
    EXPECT_TRUE(igloo->dirtyPassParams()->blinkOnGoalsBar);
    // Its lives are already used up when the stage ends, so the flight to the goal was set in the
    // same call that dealt the hits.
    EXPECT_EQ(igloo->getRestLives(), 0) << "two near hits taken";
}

TEST_F(MatchManagerTest, AnObstacleThatSurvivesItsHitsIsNotTimed) {
    playLevel({"1 401", "1 1"}, {{GameObjectId::OBJECT_TASKITEM_IGLOO, 1}});
    GameObjectPtr igloo = GameFieldView::getObjectFromCell(1, 0);
    // One life more than the two hits take, so it stays on the board and must not be sent to its
    // goal.
    igloo->setMaxLives(3);
    settle();
    match(0, 0);
    EXPECT_FALSE(igloo->dirtyPassParams().has_value());
    EXPECT_EQ(igloo->getRestLives(), 1);
}

// --- Debris and souls ----------------------------------------------------------------------

TEST_F(MatchManagerTest, DebrisAndSoulsGrowWithTheGroup) {
    struct Case {
        std::vector<std::string> rows;
        // Counts for each cube. A value of -1 means that the split between small and big is left
        // open and only their sum is checked.
        int32_t small;
        int32_t big;
        int souls;
    };
    // Debris shrinks for each cube as the group grows, so large groups do not flood the board with
    // pieces. Souls rise more slowly than the members: 2 of 2, 4 of 5, 6 of 10 and 7 of 12.
    const std::vector<Case> cases = {
        {{"1 1 2 2 2 2"}, 2, 2, 2},
        {{"1 1 1 2 2 2"}, 2, 1, 3},
        {{"1 1 1 1 1 2"}, 1, 1, 4},
        {{"1 1 1 1 1", "1 1 1 1 1"}, 1, 1, 6},
        {{"1 1 1 1 1 1", "1 1 1 1 1 1"}, -1, -1, 7},
    };
    for (const Case& c : cases) {
        playLevel(c.rows);
        settle();
        match(0, 0);
        int souls = 0;
        for (const GameObjectPtr& member : pending()) {
            AbstractBlock* cube = member->asBlock();
            ASSERT_TRUE(cube);
            souls += cube->sendSoul() ? 1 : 0;
            if (c.small >= 0) {
                EXPECT_EQ(cube->smallDebrisCount(), c.small) << pending().size();
                EXPECT_EQ(cube->bigDebrisCount(), c.big) << pending().size();
            } else {
                EXPECT_EQ(cube->smallDebrisCount() + cube->bigDebrisCount(), 1) << "one piece, small or big";
            }
        }
        EXPECT_EQ(souls, c.souls) << pending().size();
    }
}

// --- Snowballs, ships, bosses, jelly ----------------------------------------------------------

// A snowball (or half snowman) of the tests: it groups with its own kind.
template <int32_t Type>
class TestSnowball : public AbstractTaskItem {
public:
    // The type doubles as the colour, so 406 groups with 406 and not with 407 or with a coloured
    // cube. Both capabilities are declared here because the stage judges objects by them.
    TestSnowball() {
        _objectType = Type;
        _objectColor = Type;
        declare({Capability::IMatchingObject, Capability::ITaskItem});
    }
};
using TestSnowball406 = TestSnowball<GameObjectId::OBJECT_TASKITEM_SNOWBALL>;
using TestSnowball407 = TestSnowball<GameObjectId::OBJECT_TASKITEM_SNOWBALLS>;

TEST_F(MatchManagerTest, SnowballsMergeIntoHalfSnowmenThatAreReadyOneAndAHalfSecondsLater) {
    // The classes are put in place before the level is played, since building the level already
    // creates the five snowballs, and the merge creates the halves later.
    use<TestSnowball406>(GameObjectId::OBJECT_TASKITEM_SNOWBALL);
    use<TestSnowball407>(GameObjectId::OBJECT_TASKITEM_SNOWBALLS);
    hear(ScoreEvent::HALF_SNOWMAN);
    playLevel({"406 406 406 406 406"});
    settle();
    match(0, 0);
    ASSERT_EQ(pending().size(), 5u);
    // Makers at positions 0 and 3 of the group (cells 0 and 3).
    EXPECT_EQ(typeAt(0, 0), GameObjectId::OBJECT_TASKITEM_SNOWBALLS);
    // The maker's cell holds its half snowman as soon as the stage ends, although the gathered
    // snowballs are still to be removed.
    EXPECT_EQ(typeAt(3, 0), GameObjectId::OBJECT_TASKITEM_SNOWBALLS);
    EXPECT_EQ(typeAt(1, 0), GameObjectId::OBJECT_TASKITEM_SNOWBALL) << "gathered, it waits for the removal";
    std::vector<int32_t> pointsX;
    for (const GameObjectPtr& member : pending()) {
        EXPECT_EQ(member->dirtyTween(), DirtyManager::DIRTY_TWEEN_SUCK_IN_BOUNCE);
        pointsX.push_back(member->dirtyPointX());
    }
    // Each maker draws in itself and the members after it up to the next maker: the first three go
    // to x 0, the last two to cell 3 at 3 x 80 = 240.
    EXPECT_EQ(pointsX, (std::vector<int32_t>{0, 0, 0, 240, 240}));
    // One count is held for each half snowman in the making, and both are given back when the
    // halves are ready.
    EXPECT_EQ(DirtyManager::counter(), 2);
    EXPECT_TRUE(GameFieldView::getObjectFromCell(0, 0)->isBlockedForInteraction());
    // Together with the full second below this makes 1.55 seconds, just past the moment when the
    // halves are ready.
    seconds(0.55);
    EXPECT_TRUE(played(MatchManager::SNOWBALLS_SOUND));
    seconds(1);
    EXPECT_EQ(DirtyManager::counter(), 0);
    EXPECT_FALSE(GameFieldView::getObjectFromCell(0, 0)->isBlockedForInteraction());
    EXPECT_EQ(heardOf(ScoreEvent::HALF_SNOWMAN).size(), 2u);
}

TEST_F(MatchManagerTest, MembersTouchingAShipAreSuckedIntoItsMiddle) {
    // The ship covers (0, 0) and (1, 0). The members at (0, 1) and (1, 1) lie under it and the one
    // at (2, 0) lies beside it, and all three go to one point whichever of its cells they touch.
    playLevel({"408 0 1", "1 1 1"});
    settle();
    match(0, 1);
    // Gathers just the members with the suck-in tween, so its size tells how many were drawn in.
    std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> pointOfCell;
    for (const GameObjectPtr& member : pending()) {
        if (member->dirtyTween() == DirtyManager::DIRTY_TWEEN_SUCK_IN_BOUNCE)
            pointOfCell[{member->getCellX(), member->getCellY()}] = {member->dirtyPointX(),
                                                                     member->dirtyPointY()};
    }
    // Next to the ship's cell or its second cell; (2, 1) touches neither.
    EXPECT_EQ(pointOfCell.size(), 3u);
    for (const auto& [cell, point] : pointOfCell)
        EXPECT_EQ(point, std::make_pair(80, 0)) << cell.first << "," << cell.second;
    EXPECT_FALSE(pointOfCell.contains({2, 1}));
    EXPECT_TRUE(played(MatchManager::SHIP_SUCK_IN_SOUND));
}

TEST_F(MatchManagerTest, MembersTouchingABossLeaveTheBoardIntoItAndBounceOffWhenItIsImmune) {
    for (const bool immune : {false, true}) {
        // The boss fills the square from (0, 0) to (1, 1). The red group runs down column 2 and
        // along row 2 around it, and its corner at (2, 2) meets the square only diagonally.
        playLevel({"405 2 1", "3 4 1", "1 1 1"});
        GameObjectPtr boss = GameFieldView::getObjectFromCell(0, 0);
        // Immunity goes by colour: red shields the boss from this red group, and 0 stands for no
        // immunity.
        boss->setImmunityColor(immune ? GameConsts::OBJECT_COLOR_RED : 0);
        settle();
        // The sound may still be noted from the round before, so it is cleared before each match.
        Context::soundsManager().stopSound(MatchManager::BOSS_IMMUNE_SOUND);
        match(2, 2);
        ASSERT_EQ(pending().size(), 5u);
        Cells sucked;
        for (const GameObjectPtr& member : pending()) {
            if (member->isOnBoard())
                continue;
            sucked.emplace_back(member->getCellX(), member->getCellY());
            EXPECT_EQ(member->dirtyPointX(), 40);
            EXPECT_EQ(member->dirtyPointY(), 40);
            EXPECT_EQ(member->dirtyTween(), immune ? DirtyManager::DIRTY_TWEEN_SUCK_IN_OUT
                                                   : DirtyManager::DIRTY_TWEEN_SUCK_IN_BOUNCE);
        }
        std::sort(sucked.begin(), sucked.end());
        EXPECT_EQ(sucked, (Cells{{0, 2}, {1, 2}, {2, 0}, {2, 1}})) << "the corner cube touches no boss cell";
        // The immune sound waits for the members to arrive. It must be absent right after the
        // match and present a quarter of a second later.
        EXPECT_FALSE(played(MatchManager::BOSS_IMMUNE_SOUND));
        seconds(0.25);
        EXPECT_EQ(played(MatchManager::BOSS_IMMUNE_SOUND), immune);
    }
}

TEST_F(MatchManagerTest, TheJellyUnderTheGroupGoesBeforeTheGroupTimedAsOneSet) {
    playLevel({"j1 j1 2", "3 4 j5"}, {{GameObjectId::OBJECT_BLOCK_JELLY, 3}});
    settle();
    // Both tiles are held from before the match, so their state can still be read after their
    // removal run.
    const GameObjectPtr under = GameFieldView::getJellyFromCell(0, 0);
    const GameObjectPtr beside = GameFieldView::getJellyFromCell(1, 0);
    match(0, 0);
    // Each tile went through a removal run of its own before the group
    // reached the pending list.
    EXPECT_EQ(pending().size(), 2u);
    for (const GameObjectPtr& tile : {under, beside}) {
        EXPECT_TRUE(tile->isChecked());
        EXPECT_TRUE(tile->isDirty());
        EXPECT_NEAR(tile->timeForDirty(), 0.7, 1e-9);
    }
    // The third tile lies under a cube outside the group and stays, although the goal counts jelly
    // too.
    EXPECT_NE(GameFieldView::getJellyFromCell(2, 1), nullptr);
}

}  // namespace
}  // namespace dromly::testing
