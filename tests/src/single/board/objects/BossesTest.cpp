// The boss and its body parts on a running board: its four states and the
// sequences of its hits, the members of a group and the cells of a blast
// that hit it, the colour it shrugs off, its throws every few moves, its
// health bar and what its death leaves, and the parts that pass every hit on
// to it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/objects/AbstractTaskItemBoss.h"
#include "single/board/objects/TaskItemBodyPart.h"
#include "single/board/objects/TaskItemBoss.h"
#include "single/board/registry/BoardText.h"
#include "single/board/runtime/HeadlessClip.h"
#include "tests/src/single/board/objects/ObstacleFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;
using platform::Value;

// One entry of the taskitems setting. The cell is the upper left one of the four that the boss
// covers, and immunity 0 stands for a boss without a colour to shrug off.
Value bossRecord(int32_t column, int32_t row, int32_t lives, int32_t immunity = 0) {
    return {{"objectType", Id::OBJECT_TASKITEM_BOSS},
            {"cellX", column},
            {"cellY", row},
            {"lives", lives},
            {"featuredObjectColor", immunity}};
}

// Both values are taken by copy and moved on, so a caller may reuse its list for the next level.
// Without a bossThrow the key is left out.
Value bossLevel(Value boss, Value bossThrow = Value()) {
    Value settings = {{"mode", "boss"}, {"taskitems", Value::array({std::move(boss)})}};
    if (!bossThrow.is_null())
        settings["bossThrow"] = std::move(bossThrow);
    return settings;
}

// A red group of four whose three members touch the boss at (1, 0): one its
// own cell, two the part below it; a yellow pair touching the part right of
// it; a row bomb in the row of the lower parts.
const std::vector<std::string> BOARD = {"1 4 5 2 2", "1 5 4 3 4", "1 1 3 4 3", "3 4 5 3 100"};

// Sets up levels with the boss at (1, 0), so that it covers columns 1 and 2 of rows 0 and 1. The
// tests then either tap cubes and let the board run the hits, or call the boss directly to look at
// one step alone. Time is moved by hand with frames() and seconds(), which is why checks just
// before and just after a delay are possible.
class BossesTest : public ObstacleFixture {
protected:
    void SetUp() override {
        ObstacleFixture::SetUp();
        for (const std::string& sound :
             {TaskItemBoss::HIT_SOUND, TaskItemBoss::DEATH_SOUND, TaskItemBoss::TOSS_SOUND})
            registerSound(sound);
        hear(ScoreEvent::BOSS);
    }
    // The boss is the first goal, so goalsLeft()[0] is about it. The 99 green cubes are a second
    // goal that stays open, so beating the boss does not meet both. settle() runs before the cell
    // is read.
    std::shared_ptr<TaskItemBoss> playBoss(int32_t lives, int32_t immunity = 0, Value bossThrow = Value(),
                                           const std::vector<std::string>& rows = BOARD) {
        playLevel(rows, {{Id::OBJECT_TASKITEM_BOSS, 1}, {GameConsts::OBJECT_COLOR_GREEN, 99}}, 20,
                  bossLevel(bossRecord(1, 0, lives, immunity), std::move(bossThrow)));
        settle();
        return std::dynamic_pointer_cast<TaskItemBoss>(at(1, 0));
    }
    static std::string sequenceOf(const TaskItemBoss& boss) { return boss.animation()->currentSequence(); }
};

TEST_F(BossesTest, TheBossAndItsPartsAreMadeAsTheirKindsAnswer) {
    loadLevel({"1"});
    GameObjectPtr boss = GameObjectFactory::createObject({Id::OBJECT_TASKITEM_BOSS, nullptr});
    ASSERT_TRUE(std::dynamic_pointer_cast<TaskItemBoss>(boss));
    EXPECT_TRUE(boss->isFixed());
    // Made straight from the factory, the boss has had no record with lives, so it keeps its
    // initial number.
    EXPECT_EQ(boss->getRestLives(), AbstractTaskItemBoss::INITIAL_LIVES);
    EXPECT_EQ(boss->scoreEventName(), ScoreEvent::BOSS);
    for (Capability capability :
         {Capability::ITaskItem, Capability::ITaskItemBossThrowObjects, Capability::IImmunity,
          Capability::ILivesObject, Capability::IComplexBodyObject2x2, Capability::IComplexBodyObject,
          Capability::ITaskItemObjectCreator, Capability::ITaskItemDisposableObject,
          Capability::IOnExplodeObject})
        EXPECT_TRUE(boss->is(capability)) << static_cast<int>(capability);
    EXPECT_EQ(boss->createObjectType(), 0) << "it creates nothing";

    GameObjectPtr part = GameObjectFactory::createObject({Id::OBJECT_TASKITEM_BODY_PART, nullptr});
    ASSERT_TRUE(std::dynamic_pointer_cast<TaskItemBodyPart>(part));
    EXPECT_TRUE(part->isFixed());
    // A part carries no lives of its own and answers 0 for them; a hit on it counts on its master
    // instead.
    EXPECT_FALSE(part->rigEnabled());
    EXPECT_TRUE(part->is(Capability::IBodyPartObject) && part->is(Capability::ITaskItem));
    EXPECT_FALSE(part->is(Capability::ILivesObject));
    EXPECT_EQ(part->getRestLives(), 0);
}

// The expected states fit one step per full quarter of damage, starting at 1 and capped at 4. With
// 8 lives, one hit is half a quarter and stays in state 1, while two hits fill it and give state
// 2. With 3 lives, two hits are 2.67 quarters, which gives state 3.
TEST_F(BossesTest, ItsStateRisesWithTheDamageAndEachHitPlaysTheSequenceOfTheStateBeforeIt) {
    struct Case {
        int32_t lives;
        std::vector<int32_t> states;  // before the first hit and after each
        std::vector<std::string> sequences;
    };
    // The sequence takes its number from the state before the hit, and the ending "damage" when
    // the hit completes a quarter. With 8 lives the first hit plays "hit1" and the second
    // "hit1damage". The fourth hit on 4 lives still gets the ending, though the state stays at 4.
    const std::vector<Case> cases = {
        {4, {1, 2, 3, 4, 4}, {"hit1damage", "hit2damage", "hit3damage", "hit4damage"}},
        {8, {1, 1, 2, 2, 3}, {"hit1", "hit1damage", "hit2", "hit2damage"}},
        {3, {1, 2, 3, 4}, {"hit1damage", "hit2damage", "hit3damage"}},
    };
    for (const Case& c : cases) {
        auto boss = playBoss(c.lives);
        ASSERT_TRUE(boss) << c.lives;
        EXPECT_EQ(boss->bossState(), c.states[0]) << c.lives;
        // The list of states is one longer than the list of sequences: entry 0 is the state before
        // any hit, so the state after hit number hit is at hit + 1.
        for (std::size_t hit = 0; hit < c.sequences.size(); ++hit) {
            boss->onExplode();
            EXPECT_EQ(sequenceOf(*boss), c.sequences[hit]) << c.lives << " lives, hit " << hit + 1;
            EXPECT_EQ(boss->bossState(), c.states[hit + 1]) << c.lives << " lives, hit " << hit + 1;
            EXPECT_TRUE(boss->inAction());
            frames(2);
        }
    }
}

TEST_F(BossesTest, AGroupHitsItOnceForEveryMemberBesideItAndTheHitShowsOnceTheCubesArrive) {
    auto boss = playBoss(5);
    // The members are picked up before the tap, while they still lie in their cells. (0, 0)
    // touches the boss's own cell; (0, 1) and (1, 2) both touch its part at (1, 1).
    const std::vector<GameObjectPtr> touching = {at(0, 0), at(0, 1), at(1, 2)};
    const GameObjectPtr apart = at(0, 2);
    tap(0, 0);
    // The lives drop at once, 5 - 3 = 2, while the hit sequence waits for the cubes. The two must
    // not be tied together: the rest of the move already sees the new number.
    EXPECT_EQ(boss->getRestLives(), 2) << "three of the four members touch it";
    // rfind with position 0 tests for a prefix, so npos here means that the current sequence does
    // not begin with the hit name.
    EXPECT_EQ(sequenceOf(*boss).rfind(TaskItemBoss::HIT_SEQUENCE, 0), std::string::npos)
        << "the sucked-in cubes are on their way";
    EXPECT_TRUE(boss->inAction());
    for (const GameObjectPtr& member : touching)
        EXPECT_EQ(member->dirtyTween(), DirtyManager::DIRTY_TWEEN_SUCK_IN_BOUNCE);
    EXPECT_NE(apart->dirtyTween(), DirtyManager::DIRTY_TWEEN_SUCK_IN_BOUNCE) << "it does not touch the boss";
    // The extra 0.02 s carries the clock past the delay instead of stopping right on it.
    seconds(TaskItemBoss::MATCH_HIT_DELAY + 0.02);
    EXPECT_EQ(sequenceOf(*boss), "hit2damage") << "the third hit, from state 2 into state 3";
    EXPECT_TRUE(played(TaskItemBoss::HIT_SOUND));
    finishMove();
    // The shown hit is for display and takes no second life, so the number is the same as right
    // after the tap. Three of five lives gone leaves 40%, and 3/5 of twenty steps is frame 12.
    EXPECT_EQ(boss->getRestLives(), 2);
    EXPECT_EQ(boss->percentText(), "40%");
    EXPECT_EQ(boss->healthBarFrame(), 12);
}

TEST_F(BossesTest, AGroupOfItsImmunityColourIsSuckedInAndOutAndTakesNoLife) {
    auto boss = playBoss(5, GameConsts::OBJECT_COLOR_YELLOW);
    // The yellow pair lies at (3, 0) and (4, 0), and the first of them touches the boss's part at
    // (2, 0). Without the immunity this tap would cost a life.
    tap(3, 0);
    EXPECT_EQ(boss->getRestLives(), 5);
    // Read before time moves on, as new cubes may fill the cell later in the move.
    EXPECT_EQ(GameFieldView::getObjectFromCell(3, 0), nullptr) << "the pair left the board";
    seconds(0.3);
    EXPECT_TRUE(played(MatchManager::BOSS_IMMUNE_SOUND));
    EXPECT_FALSE(played(TaskItemBoss::HIT_SOUND));
    finishMove();
    EXPECT_EQ(boss->getRestLives(), 5);
}

TEST_F(BossesTest, ARowBombThroughOneOfItsRowsHitsItOnceForEachOfItsCellsThere) {
    // The bomb's row holds the two lower cells of a boss standing a row lower.
    playLevel({"1 4 5 2 2", "1 5 4 3 4", "3 1 3 4 3", "3 4 5 3 100"},
              {{Id::OBJECT_TASKITEM_BOSS, 1}, {GameConsts::OBJECT_COLOR_GREEN, 99}}, 20,
              bossLevel(bossRecord(1, 2, 5, GameConsts::OBJECT_COLOR_YELLOW)));
    settle();
    auto boss = std::dynamic_pointer_cast<TaskItemBoss>(at(1, 2));
    ASSERT_TRUE(boss);
    tap(4, 3);
    finishMove();
    // The blast runs along row 3 and crosses the boss at (1, 3) and (2, 3), so 5 - 2 = 3. One hit
    // per cell is the rule, not one per blast.
    EXPECT_EQ(boss->getRestLives(), 3) << "immunity does not hold against a blast";
    for (const GameObjectPtr& part : boss->bodyParts())
        EXPECT_TRUE(part->isOnBoard()) << "the blast leaves the parts in place";
}

TEST_F(BossesTest, MoreHitsThanLivesInOneMoveHandItOverOnceAndItFliesToItsGoal) {
    auto boss = playBoss(2);
    // The red group touches the boss three times but it has two lives, so the third hit lands on a
    // boss already at 0. The lives must stop there instead of going below.
    tap(0, 0);
    EXPECT_EQ(boss->getRestLives(), 0);
    EXPECT_TRUE(boss->livesText().empty());
    EXPECT_TRUE(played(TaskItemBoss::DEATH_SOUND));
    EXPECT_EQ(effects->callsOf("playBossIceBreakingAnimation").size(), 2u)
        << "the death steps come with the last life and again with the hit beyond it";
    EXPECT_FALSE(boss->iceVisible());
    // Stops 0.05 s short of the hand-off. Until then the beaten boss stays in its cells and the
    // board may not count as settled.
    seconds(TaskItemBoss::LAST_LIFE_DELAY - 0.05);
    EXPECT_TRUE(boss->isOnBoard()) << "handed over 0.6 s after its last hit";
    EXPECT_FALSE(settled());
    finishMove();
    // The death steps ran twice above, yet the goal and the score word must come once.
    EXPECT_EQ(heardOf(ScoreEvent::BOSS).size(), 1u);
    EXPECT_EQ(goalsLeft()[0], 0);
    EXPECT_FALSE(boss->isOnBoard());
    for (const GameObjectPtr& part : boss->bodyParts())
        EXPECT_FALSE(part->isOnBoard());
}

// The direct blow skips the wait for sucked-in cubes, so the sequence, the sound and the ice can
// be checked in the same frame. The toy then comes after DEATH_TIME, and the boss stays in action
// while it is shown.
TEST_F(BossesTest, ABlastThatBeatsItShowsTheToyAfterTheDeathTimeAndHidesTheYeti) {
    auto boss = playBoss(1);
    boss->onExplode();
    EXPECT_EQ(sequenceOf(*boss), "hit1damage");
    EXPECT_FALSE(played(TaskItemBoss::HIT_SOUND)) << "no hit sound for the blow that beats it";
    EXPECT_TRUE(played(TaskItemBoss::DEATH_SOUND));
    EXPECT_FALSE(boss->toyVisible());
    seconds(TaskItemBoss::DEATH_TIME + 0.02);
    EXPECT_TRUE(boss->toyVisible());
    EXPECT_FALSE(boss->animation()->visible()) << "the hit sequence is over: only the toy is left";
    EXPECT_TRUE(boss->inAction());
    // Here the boss has been beaten for a while, unlike the surplus hit inside one move, which
    // does repeat the death steps.
    boss->onExplode();
    EXPECT_EQ(effects->callsOf("playBossIceBreakingAnimation").size(), 1u)
        << "a blow on a beaten boss adds nothing";
}

// The end of a move is played by hand here, without taps, so nothing but the boss should change
// the counts. With interval 2 the throws fall on moves 2, 4 and 6 and take entries 0, 1 and 0
// again: the list starts over after its last entry.
TEST_F(BossesTest, ItThrowsItsListInTurnEveryIntervalAndNeverWithoutOne) {
    struct Case {
        const char* name;
        int32_t interval;
        std::vector<int> throwsAtMove;  // index in the list thrown at moves 1..6, -1 none
    };
    const Value list = {{{"objectType", Id::OBJECT_TASKITEM_SNOWBALL}, {"rate", 1}},
                        {{"objectType", Id::OBJECT_TASKITEM_CAGE}, {"rate", 1}}};
    for (const Case& c :
         {Case{"every second move", 2, {-1, 0, -1, 1, -1, 0}}, Case{"never", 0, {-1, -1, -1, -1, -1, -1}}}) {
        auto boss = playBoss(9, 0, {{"throwObjects", list}, {"throwInterval", c.interval}},
                             {"1 1 1 2 3", "1 1 2 3 2", "2 3 2 3 2", "3 2 3 2 3"});
        ASSERT_TRUE(boss) << c.name;
        // The order is read from the boss, so the test does not depend on its matching the order
        // of the settings.
        const std::vector<int32_t> order = boss->throwObjects();
        ASSERT_EQ(order.size(), 2u);
        FinalManager manager(&registry());
        for (std::size_t move = 0; move < c.throwsAtMove.size(); ++move) {
            // The turns are reset and the move is marked as done before each pass, so that the
            // same boss can take its end-of-move step six times on one board.
            registry().resetAllObjectTurns();
            std::vector<int32_t> countsBefore = {registry().getObjectCountByType(order[0]),
                                                 registry().getObjectCountByType(order[1])};
            Context::gameModel().setIsMoveDone(true);
            manager.processFinalObjects();
            std::vector<int32_t> counts = {registry().getObjectCountByType(order[0]),
                                           registry().getObjectCountByType(order[1])};
            const int expected = c.throwsAtMove[move];
            // The counts are compared as differences, since earlier throws may still lie on the
            // board. The expected kind must grow by exactly one and the other by none; with -1
            // neither may grow.
            for (int kind : {0, 1})
                EXPECT_EQ(counts[kind] - countsBefore[kind], kind == expected ? 1 : 0)
                    << c.name << ", move " << move + 1 << ", kind " << kind;
            // Gives the throw time to play out before the next move is counted.
            seconds(2);
        }
        manager.dispose();
        // An interval of 0 must leave the place in the list alone too. Once throwing is switched
        // on, the next object is still the first entry.
        if (c.interval == 0) {
            boss->setThrowInterval(1);
            EXPECT_EQ(boss->thrownObjectType(), order[0]) << "the list never moved";
        }
    }
}

TEST_F(BossesTest, AThrowPlaysTheDropOfItsStateAndTheTossSoundButABeatenBossDropsNothing) {
    auto boss = playBoss(4);
    // One hit of four moves the boss into state 2, and the drop sequence takes its number from
    // there.
    boss->onExplode();
    frames(2);
    boss->playDropAnimation();
    EXPECT_EQ(sequenceOf(*boss), "drop2");
    EXPECT_TRUE(boss->inAction());
    EXPECT_FALSE(played(TaskItemBoss::TOSS_SOUND));
    seconds(TaskItemBoss::TOSS_SOUND_DELAY + 0.02);
    EXPECT_TRUE(played(TaskItemBoss::TOSS_SOUND));
    frames(2);
    EXPECT_FALSE(boss->inAction());

    // Takes the three lives that are left. A throw asked for after that must leave the last
    // sequence playing.
    boss->doExtraHits(3);
    frames(2);
    const std::string last = sequenceOf(*boss);
    boss->playDropAnimation();
    EXPECT_EQ(sequenceOf(*boss), last);
}

TEST_F(BossesTest, TheHealthBarAndItsTextFollowTheDamage) {
    struct Case {
        int32_t lives;
        int32_t hits;
        int frame;
        std::string text;
    };
    // The frames follow the damage on a scale of twenty: 2 of 4 gives 10, 3 of 4 gives 15 and 1 of
    // 3 gives 6.67, expected as 7. For 1 of 8 the damage is 2.5 steps and the expected frame is 2,
    // while the 87.5% left is written as 88%.
    for (const Case& c : std::vector<Case>{
             {4, 0, 0, "100%"}, {4, 2, 10, "50%"}, {3, 1, 7, "67%"}, {8, 1, 2, "88%"}, {4, 3, 15, "25%"}}) {
        auto boss = playBoss(c.lives);
        EXPECT_TRUE(boss->healthBarVisible()) << "shown once the level set its lives";
        EXPECT_TRUE(boss->iceVisible());
        for (int hit = 0; hit < c.hits; ++hit)
            boss->onExplode();
        EXPECT_EQ(boss->healthBarFrame(), c.frame) << c.lives << "/" << c.hits;
        EXPECT_EQ(boss->percentText(), c.text) << c.lives << "/" << c.hits;
        EXPECT_EQ(boss->livesText(), std::to_string(c.lives - c.hits));
    }
}

TEST_F(BossesTest, TheBagAndTheShieldShowItsImmunityAndABossWithNeitherCarriesNone) {
    struct Case {
        const char* name;
        int32_t immunity;
        bool throws;
        bool bag;
        int bagFrame;
        bool shield;
    };
    const Value list = {{"throwObjects", {{{"objectType", Id::OBJECT_TASKITEM_CAGE}, {"rate", 1}}}},
                        {"throwInterval", 3}};
    // These frames are counted from 1: colour 3 is frame 3 and no colour is frame 6, where the
    // drawn clips in BossOnStageTest stand at 2 and 5. The frame is set even when the bag or the
    // shield is hidden.
    for (const Case& c : {Case{"immune to green", 3, false, true, 3, true},
                          Case{"no colour, a throw list", 0, true, true, 6, false},
                          Case{"no colour, nothing to throw", 0, false, false, 6, false}}) {
        auto boss = playBoss(4, c.immunity, c.throws ? list : Value());
        EXPECT_EQ(boss->bagVisible(), c.bag) << c.name;
        EXPECT_EQ(boss->bagFrame(), c.bagFrame) << c.name;
        EXPECT_EQ(boss->shieldVisible(), c.shield) << c.name;
        EXPECT_EQ(boss->shieldFrame(), c.bagFrame) << c.name;
    }
}

TEST_F(BossesTest, APartPassesEveryHitToItsMasterAndWithoutOneChangesNothing) {
    auto boss = playBoss(9);
    // The lower right part, diagonal to the boss's own cell. Its three kinds of hit take 1, 3 and
    // 1 of the nine lives: 9, 8, 5, 4.
    const GameObjectPtr part = at(2, 1);
    ASSERT_TRUE(part && part->masterObject() == boss);
    part->onExplode();
    EXPECT_EQ(boss->getRestLives(), 8);
    frames(2);
    dynamic_cast<TaskItemBodyPart&>(*part).doExtraHits(3);
    EXPECT_EQ(boss->getRestLives(), 5) << "the hammer's hits";
    frames(2);
    part->onMatchNear();
    EXPECT_EQ(boss->getRestLives(), 4);

    // A part straight from the factory has no master. The calls must come to nothing: no lives, no
    // explosion, and no hit on the boss that stands on the board.
    auto orphan = std::dynamic_pointer_cast<TaskItemBodyPart>(
        GameObjectFactory::createObject({Id::OBJECT_TASKITEM_BODY_PART, nullptr}));
    orphan->onMatchNear();
    orphan->onExplode();
    orphan->onBeforeExplode();
    orphan->doExtraHits(2);
    EXPECT_EQ(orphan->getRestLives(), 0);
    EXPECT_FALSE(orphan->isExploded());
    EXPECT_EQ(boss->getRestLives(), 4);
}

TEST_F(BossesTest, ADisposedBossPlaysNothingLateAndLetsGoOfTheBoard) {
    // A match hit waits for its cubes; the boss goes meanwhile.
    auto waiting = playBoss(9, 0, Value(), {"3 4 5 2 3", "1 5 4 3 4", "1 2 3 4 3", "3 4 5 3 2"});
    // Just (0, 1) of the red pair touches the boss, which takes one life at once. The boss is then
    // disposed of inside the delay, so the pending hit must not sound.
    tap(0, 1);
    ASSERT_EQ(waiting->getRestLives(), 8);
    registry().disposeObject(waiting);
    seconds(TaskItemBoss::MATCH_HIT_DELAY + 0.02);
    EXPECT_FALSE(played(TaskItemBoss::HIT_SOUND));
    finishMove();

    // A beaten boss waits for its hand-off; it goes meanwhile.
    auto beaten = playBoss(1);
    beaten->onExplode();
    // The counter holds the board from the last hit to the hand-off. Disposing of the boss has to
    // give this hold back, or the board would never settle.
    ASSERT_EQ(DirtyManager::counter(), 1) << "the board is held for the hand-off";
    registry().disposeObject(beaten);
    seconds(TaskItemBoss::LAST_LIFE_DELAY + 0.1);
    EXPECT_EQ(DirtyManager::counter(), 0) << "and let go of";
    EXPECT_TRUE(heardOf(ScoreEvent::BOSS).empty()) << "nothing left to hand over";
    EXPECT_FALSE(beaten->toyVisible());
}

TEST_F(BossesTest, TheBoardTextPrintsItsLivesAndItsPartsWithout) {
    auto boss = playBoss(5);
    tap(0, 0);
    finishMove();
    const std::string grid = BoardText::grid();
    // A cell prints its type, its colour and, after "#", its lives. The boss 405 has 5 - 3 = 2
    // left; its part 403 follows in the next column and must print no "#" at all.
    EXPECT_NE(grid.find("405:0#2 403:0"), std::string::npos) << grid;
    EXPECT_EQ(grid.find("403:0#"), std::string::npos) << grid;
}

}  // namespace
}  // namespace dromly::testing
