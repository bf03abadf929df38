// Fish baskets, snowballs and the ice-cream machine on a running board: a
// basket breaks to a match or a blast and lets its fish go only when the
// level asks for fish; a blast rolls a snowball into a half snowman and a
// half snowman into a snowman for the goals; the machine throws an ice cream
// for every hit and never leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "single/board/managers/DirtyManager.h"
#include "single/board/objects/TaskItemBasket1x.h"
#include "single/board/objects/TaskItemIceCreamMachine.h"
#include "single/board/objects/TaskItemSnowball.h"
#include "single/board/runtime/HeadlessClip.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// The tests play small levels written as rows of codes and compare the goals left, score words,
// sounds and DirtyManager's counter with worked-out numbers. The usual order is playLevel, settle,
// fetch the object from its cell, tap, then finishMove. The object is fetched before the tap
// because the tests go on asking about it after it has left its cell.
class BasketsSnowballsAndMachineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The snowballs' sound is the merges' one, which the fixture registers.
        for (const std::string& sound :
             {TaskItemBasket1x::BREAK_SOUND, TaskItemBasket1x::OPEN_SOUND, TaskItemIceCreamMachine::SOUND})
            registerSound(sound);
        for (const std::string& word :
             {ScoreEvent::BASKET, ScoreEvent::HALF_SNOWMAN, ScoreEvent::SNOWMAN, ScoreEvent::ICE_CREAM})
            hear(word);
    }
    template <class T = AbstractTaskItem>
    static std::shared_ptr<T> itemAt(int32_t column, int32_t row) {
        // Column comes first, then row. The cast yields null for an object of another kind, so a
        // test can probe a cell for the type it wants.
        return std::dynamic_pointer_cast<T>(GameFieldView::getObjectFromCell(column, row));
    }
    // For tests that need just the outcome. Those that look at the state between the hit and its
    // end call tap and finishMove themselves.
    void move(int32_t column, int32_t row) {
        tap(column, row);
        finishMove();
    }
    // A machine alone on a board, hit by a blast, with a second-long preparation.
    std::shared_ptr<TaskItemIceCreamMachine> machineHitOnce() {
        // No two equal colours touch in these rows, so the blast given by hand below is the
        // machine's one hit. The goal of 5 leaves room to count more than one ice cream.
        playLevel({"2 400 2", "3 2 3", "2 3 2"}, {{213, 5}});
        settle();
        auto machine = itemAt<TaskItemIceCreamMachine>(1, 0);
        auto* clip = machine ? dynamic_cast<HeadlessClip*>(machine->animation()) : nullptr;
        // A fatal gtest assertion can't be used in a function that returns a value, so a failure
        // travels out as null and the callers assert on it.
        if (!clip)
            return nullptr;
        // Set before the hit, because the hit starts the preparation whose length the timing tests
        // count on.
        clip->setSequenceLength(TaskItemIceCreamMachine::PREPARE_SEQUENCE, 1);
        machine->onExplode();
        return machine;
    }
    // An object marked dirty is on its way out and counts as gone even before it is disposed. The
    // pointer must not be null.
    static bool gone(const GameObjectPtr& object) { return object->isDisposed() || object->isDirty(); }
};

// The items come straight from the factory with no level around them, so these are their starting
// values. Of the five, just 420 has a second layer and is a lives object, and just the machine,
// 400, starts with 0 lives, stays fixed and can process.
TEST_F(BasketsSnowballsAndMachineTest, EachKindStartsWithItsLivesAnswersAndScoreWord) {
    struct Case {
        int32_t code;
        int32_t lives;
        bool falls;
        bool hitByNearMatches;
        std::string word;
    };
    for (const Case& c : std::vector<Case>{{421, 1, true, true, "toxic_barrel"},
                                           {420, 2, true, true, "toxic_barrel"},
                                           {406, 1, true, false, "cube"},
                                           {407, 1, true, false, "cube"},
                                           {400, 0, false, true, ""}}) {
        GameObjectPtr made = GameObjectFactory::createObject({c.code, nullptr});
        // Both the object and its task item side must exist, since the next line dereferences
        // them.
        ASSERT_TRUE(made && made->asTaskItem()) << c.code;
        AbstractTaskItem& item = *made->asTaskItem();
        EXPECT_EQ(item.objectType(), c.code);
        EXPECT_EQ(item.getRestLives(), c.lives) << c.code;
        EXPECT_EQ(item.isFixed(), !c.falls) << c.code;
        EXPECT_EQ(item.is(Capability::ITaskItem), c.hitByNearMatches) << c.code;
        EXPECT_EQ(item.is(Capability::ILivesObject), c.code == 420) << c.code;
        EXPECT_EQ(item.scoreEventName(), c.word) << c.code;
        EXPECT_EQ(item.canProcess(), c.code == 400) << c.code;
    }
    // The two snowball stages carry separate colours, so one can't stand for the other where
    // objects are compared by colour.
    EXPECT_EQ(GameObjectFactory::createObject({406, nullptr})->objectColor(),
              GameConsts::OBJECT_COLOR_SNOWBALL);
    EXPECT_EQ(GameObjectFactory::createObject({407, nullptr})->objectColor(),
              GameConsts::OBJECT_COLOR_SNOWBALLS);
}

// The red group has three members, so the goal of 50 drops to 47 in both cases. With a fish goal
// of 2 the basket's one fish leaves 1. Without that goal no other number moves, yet the basket's
// score word is still heard once.
TEST_F(BasketsSnowballsAndMachineTest, ABrokenBasketReleasesAFishOnlyForAnOpenFishGoalAndAlwaysScores) {
    struct Case {
        const char* name;
        Goals goals;
        std::vector<int32_t> left;
    };
    for (const Case& c :
         {Case{"fish goal", {{221, 2}, {1, 50}}, {1, 47}}, Case{"no fish goal", {{1, 50}}, {47}}}) {
        // Both rounds share one fixture, so without this the second round would count the first
        // one's score word as well.
        heard.clear();
        // Two members of the red group touch the basket: one hit.
        playLevel({"1 421 2", "1 1 2", "2 2 3"}, c.goals);
        settle();
        auto basket = itemAt<TaskItemBasket1x>(1, 0);
        tap(0, 0);
        // The hit has landed by the time tap returns, while the break clip is still the current
        // one. Only after finishMove is the basket gone, so the sequence has to be checked in
        // between.
        EXPECT_EQ(basket->getRestLives(), 0) << c.name;
        EXPECT_TRUE(played(TaskItemBasket1x::BREAK_SOUND)) << c.name;
        EXPECT_EQ(basket->animation()->currentSequence(), TaskItemBasket1x::BREAK_SEQUENCE) << c.name;
        finishMove();
        EXPECT_TRUE(gone(basket)) << c.name;
        EXPECT_EQ(goalsLeft(), c.left) << c.name;
        EXPECT_EQ(heardOf(ScoreEvent::BASKET).size(), 1u) << c.name;
    }
}

// Two red members touch the basket, at its left and below it. For 420 that is 2 - 1 - 1 = 0 lives,
// broken in one match. For 421 the first touch is enough and the second must add neither a fish
// nor a score word. The fish goal of 3 would show an extra fish as 1 instead of 2.
TEST_F(BasketsSnowballsAndMachineTest,
       EveryTouchingMemberTakesALayerOffATwoLayerBasketButAOneLayerOneBreaksOnce) {
    struct Case {
        const char* code;
        int32_t fish;
    };
    for (const Case& c : {Case{"420", 1}, Case{"421", 1}}) {
        heard.clear();
        playLevel({std::string("1 ") + c.code + " 2", "1 1 2", "2 2 3"}, {{221, 3}, {1, 50}});
        settle();
        auto basket = itemAt<TaskItemBasket1x>(1, 0);
        move(0, 0);
        EXPECT_TRUE(gone(basket)) << c.code << ": broken in that match";
        EXPECT_EQ(goalsLeft()[0], 3 - c.fish) << c.code;
        EXPECT_EQ(heardOf(ScoreEvent::BASKET).size(), 1u) << c.code;
    }
}

// The red group is the two cells in the left column, and just the upper one touches the basket, so
// 2 lives become 1. The same object changes its type in place and stays on the board, and the fish
// goal keeps its 1 because no fish comes out with the top layer.
TEST_F(BasketsSnowballsAndMachineTest, AOneMemberTouchOpensTheTopLayerAndTheBasketFallsAsAOneLayerOne) {
    playLevel({"1 420 2", "1 3 2", "2 2 3"}, {{221, 1}, {1, 50}});
    settle();
    auto basket = itemAt<TaskItemBasket1x>(1, 0);
    tap(0, 0);
    EXPECT_EQ(basket->getRestLives(), 1);
    EXPECT_EQ(basket->objectType(), Id::OBJECT_TASKITEM_BASKET_1X) << "it is a one-layer basket now";
    EXPECT_TRUE(played(TaskItemBasket1x::OPEN_SOUND));
    EXPECT_EQ(basket->animation()->currentSequence(), TaskItemBasket1x::FIRST_LAYER_SEQUENCE);
    // The basket is in action while its top layer opens and free again once the move has finished.
    EXPECT_TRUE(basket->inAction());
    finishMove();
    EXPECT_FALSE(basket->inAction());
    EXPECT_FALSE(gone(basket));
    EXPECT_EQ(goalsLeft()[0], 1);
}

// The order matters here: the basket leaves first and its fish is counted later, so the fish goal
// is read twice, once at the moment the basket goes and once after the move.
TEST_F(BasketsSnowballsAndMachineTest, ABlastOnTheLastLayerTakesTheBasketAndItsJellyAtOnceAndTheFishFollows) {
    playLevel({"100 2 j420 3", "2 3 2 2", "3 2 3 3"}, {{221, 1}, {8, 1}, {1, 50}});
    settle();
    auto basket = itemAt<TaskItemBasket1x>(2, 0);
    ASSERT_TRUE(GameFieldView::getJellyFromCell(2, 0));
    // Takes the top layer off by hand, 2 lives to 1, so that the blast meets the last layer.
    basket->onMatchNear();
    ASSERT_EQ(basket->getRestLives(), 1);
    tap(0, 0);
    // Steps one frame at a time to stop right when the basket goes, before the fish is counted.
    // The cap of 120 frames makes a basket that never leaves fail the next assertion rather than
    // hang the test.
    for (int frame = 0; frame < 120 && !gone(basket); ++frame)
        frames(1);
    ASSERT_TRUE(gone(basket)) << "the blast sent it off";
    EXPECT_EQ(goalsLeft()[0], 1) << "the fish is not out yet";
    finishMove();
    EXPECT_FALSE(GameFieldView::getJellyFromCell(2, 0)) << "the jelly under it went with it";
    EXPECT_EQ(goalsLeft()[0], 0) << "the fish came out where the basket was";
    EXPECT_EQ(heardOf(ScoreEvent::BASKET).size(), 1u);
}

// The bomb in the corner clears its row and reaches the snowball beside it. From 406 a half
// snowman remains and the goal of 1 is untouched; from 407 nothing is left to look for and the
// goal falls to 0. In both cases the object that was hit is gone, so the half snowman is a new
// object and not the old one changed.
TEST_F(BasketsSnowballsAndMachineTest,
       ABlastRollsASnowballIntoAHalfSnowmanAndAHalfSnowmanIntoASnowmanForTheGoal) {
    struct Case {
        const char* code;
        // Zero means that the search of the column is skipped.
        int32_t leftInCell;
        std::string word;
        std::vector<int32_t> goalsLeft;
    };
    for (const Case& c : {Case{"406", Id::OBJECT_TASKITEM_SNOWBALLS, ScoreEvent::HALF_SNOWMAN, {1}},
                          Case{"407", 0, ScoreEvent::SNOWMAN, {0}}}) {
        heard.clear();
        playLevel({std::string("100 ") + c.code + " 2 3", "2 3 2 3", "3 2 3 2"}, {{212, 1}});
        settle();
        auto snowball = itemAt<TaskItemSnowball>(1, 0);
        tap(0, 0);
        finishMove();
        EXPECT_TRUE(gone(snowball)) << c.code;
        if (c.leftInCell != 0) {
            // Nothing fell onto it: the board drops nothing new in these tests.
            bool found = false;
            // Any row of the column will do, as the check is about what remains and not where it
            // lies.
            for (int32_t row = 0; row < 3; ++row)
                found = found || typeAt(1, row) == c.leftInCell;
            EXPECT_TRUE(found) << c.code << ": the half snowman stays on the board";
        }
        EXPECT_EQ(heardOf(c.word).size(), 1u) << c.code;
        EXPECT_EQ(goalsLeft(), c.goalsLeft) << c.code;
        EXPECT_TRUE(played(TaskItemSnowball::SOUND)) << c.code;
    }
}

// The three red cells include one right beside each snowball, so both would lose their single life
// if a near match counted. Both keep it, and neither score word is heard.
TEST_F(BasketsSnowballsAndMachineTest, MatchesNextToSnowballsNeverHitThem) {
    playLevel({"406 1 1", "407 1 2", "2 2 3"}, {{1, 50}});
    settle();
    auto snowball = itemAt(0, 0);
    auto halfSnowman = itemAt(0, 1);
    move(1, 0);
    for (const auto& item : {snowball, halfSnowman}) {
        EXPECT_FALSE(gone(item)) << item->objectType();
        EXPECT_EQ(item->getRestLives(), 1) << item->objectType();
    }
    EXPECT_TRUE(heardOf(ScoreEvent::HALF_SNOWMAN).empty());
    EXPECT_TRUE(heardOf(ScoreEvent::SNOWMAN).empty());
}

// Three of the five red cells touch the machine, yet the match counts as one hit: 5 - 1 = 4. In
// the second case the tapped bomb's row holds another bomb, and the two blasts are two hits: 5 - 2
// = 3. With no ice-cream goal the throw still scores, but the goal stays at 5.
TEST_F(BasketsSnowballsAndMachineTest, TheMachineThrowsAnIceCreamPerMatchAndPerBlastAndStaysOnTheBoard) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Goals goals;
        int32_t tapColumn;
        std::vector<int32_t> left;
        std::size_t iceCreams;
    };
    for (const Case& c :
         {Case{"three members of one match", {"1 1 1", "1 400 1", "2 2 3"}, {{213, 5}}, 0, {4}, 1},
          Case{"two blasts", {"100 400 100", "2 3 2", "3 2 3"}, {{213, 5}}, 0, {3}, 2},
          Case{"no ice-cream goal", {"1 1 1", "1 400 1", "2 2 3"}, {{3, 5}}, 0, {5}, 1}}) {
        heard.clear();
        playLevel(c.rows, c.goals);
        settle();
        auto machine = itemAt<TaskItemIceCreamMachine>(1, 1);
        // The match levels place the machine in row 1 and the blast level in row 0, where the
        // first lookup finds a plain colour and gives null.
        if (!machine)
            machine = itemAt<TaskItemIceCreamMachine>(1, 0);
        ASSERT_TRUE(machine) << c.name;
        tap(c.tapColumn, 0);
        EXPECT_TRUE(played(TaskItemIceCreamMachine::SOUND)) << c.name;
        finishMove();
        EXPECT_EQ(goalsLeft(), c.left) << c.name;
        EXPECT_EQ(heardOf(ScoreEvent::ICE_CREAM).size(), c.iceCreams) << c.name;
        EXPECT_FALSE(gone(machine)) << c.name;
        EXPECT_TRUE(machine->isOnBoard()) << c.name;
        // A preparation raises this counter while it runs, so zero shows that each one has let go
        // of the board.
        EXPECT_EQ(DirtyManager::counter(), 0) << c.name;
    }
}

// The first hit comes at 0 s and the second at 0.5 s, halfway through the one-second preparation.
// The second hit throws the first ice cream and starts a new preparation, so two are thrown in all
// and the goal goes from 5 to 3.
TEST_F(BasketsSnowballsAndMachineTest, ASecondHitDuringAPreparationThrowsTheFirstIceCreamAtOnce) {
    auto machine = machineHitOnce();
    ASSERT_TRUE(machine);
    EXPECT_TRUE(machine->isPreparing());
    EXPECT_EQ(DirtyManager::counter(), 1) << "busy until its ice cream is thrown";
    seconds(0.5);
    EXPECT_FALSE(machine->isExploded()) << "open to the next blast";
    machine->onExplode();
    // This is 0.9 s into the second preparation and 1.4 s after the first hit. A machine that had
    // not started afresh would be done by now.
    seconds(0.9);
    EXPECT_TRUE(machine->isPreparing()) << "the second ice cream";
    EXPECT_EQ(heardOf(ScoreEvent::ICE_CREAM).size(), 1u) << "the first one was thrown at the second hit";
    finishMove();
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{3}));
    EXPECT_EQ(heardOf(ScoreEvent::ICE_CREAM).size(), 2u);
}

// The counter is raised for the length of the preparation, so a machine disposed in the middle of
// it has to lower it itself, or the board would stay busy.
TEST_F(BasketsSnowballsAndMachineTest, AMachineTakenAwayDuringAPreparationLetsGoOfTheBoard) {
    auto machine = machineHitOnce();
    ASSERT_TRUE(machine);
    ASSERT_EQ(DirtyManager::counter(), 1);
    machine->dispose();
    EXPECT_EQ(DirtyManager::counter(), 0);
    // Runs past the end of the one-second preparation. If its ending still fired after the
    // disposal, the counter would drop to -1.
    seconds(1.5);
    EXPECT_EQ(DirtyManager::counter(), 0) << "lowered exactly once";
}

}  // namespace
}  // namespace dromly::testing
