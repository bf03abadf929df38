// Bird cages and igloos on a running board: a cage loses one bar per match
// and closes it again after a move left alone, lets its bird fly once both
// are gone and falls like a cube; an igloo melts a step per touching member,
// leaves its token once, and the frosty kind freezes back after a quiet move.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "single/board/objects/TaskItemCage.h"
#include "single/board/objects/TaskItemIgloo.h"
#include "single/board/objects/TaskItemIgloo2.h"
#include "single/board/runtime/HeadlessClip.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Plays small levels with cages and igloos written into the rows by their codes. The tests read an
// item right after tap() to see what the hit or the healing did at once, and after finishMove() to
// see what is left when things have fallen. The goals of 50 cubes stay open, so a level does not
// end between two moves.
class CagesAndIgloosTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The real igloo in place of the plain obstacle the other tests lend its id.
        GameObjectFactory::unregisterType(Id::OBJECT_TASKITEM_IGLOO);
        for (const std::string& sound :
             {TaskItemCage::OPEN_SOUND, TaskItemCage::BIRD_FREE_SOUND, TaskItemCage::CLOSE_SOUND,
              TaskItemIgloo::MELTING_SOUND, TaskItemIgloo2::REGENERATING_SOUND})
            registerSound(sound);
        for (const std::string& word : {ScoreEvent::BIRD_IN_CAGE, ScoreEvent::IGLOO, ScoreEvent::IGLOO2})
            hear(word);
    }
    // The flag is static and outlives the test. Clearing it here keeps a test that stops halfway
    // from switching off healing in the next one.
    void TearDown() override {
        FinalManager::setIsFinalIteration(false);
        EngineFixture::TearDown();
    }
    // Null means an empty cell or an item of another type, so asking for a particular class also
    // checks the kind.
    template <class T = AbstractTaskItem>
    static std::shared_ptr<T> itemAt(int32_t column, int32_t row) {
        return std::dynamic_pointer_cast<T>(GameFieldView::getObjectFromCell(column, row));
    }
    void move(int32_t column, int32_t row) {
        tap(column, row);
        finishMove();
    }
};

TEST_F(CagesAndIgloosTest, EachKindStartsWholeWithItsTokenAndScoreWord) {
    struct Case {
        int32_t code;
        int32_t lives;
        int32_t token;
        std::string word;
        bool regenerates;
        bool falls;
    };
    // The codes are written as numbers, so a changed constant shows up here. The cage answers 2 as
    // its rest lives and yet does not count as a lives object, and it is the one of the three that
    // falls.
    for (const Case& c : std::vector<Case>{{409, 2, 215, "bird_in_cage", true, true},
                                           {401, 3, 214, "igloo", false, false},
                                           {402, 3, 211, "igloo2", true, false}}) {
        GameObjectPtr made = GameObjectFactory::createObject({c.code, nullptr});
        ASSERT_TRUE(made && made->asTaskItem()) << c.code;
        AbstractTaskItem& item = *made->asTaskItem();
        EXPECT_EQ(item.objectType(), c.code);
        EXPECT_EQ(item.getRestLives(), c.lives) << c.code;
        EXPECT_EQ(item.createObjectType(), c.token) << c.code;
        EXPECT_EQ(item.getPreWinObjectType(), c.token) << c.code;
        EXPECT_EQ(item.scoreEventName(), c.word) << c.code;
        EXPECT_EQ(item.is(Capability::IRegeneratingObject), c.regenerates) << c.code;
        EXPECT_EQ(item.isFixed(), !c.falls) << c.code;
        EXPECT_EQ(item.is(Capability::ILivesObject), c.code != 409) << "a cage's bars are no lives";
        EXPECT_FALSE(item.canProcess()) << "each hands itself off when its sequence ends";
    }
}

TEST_F(CagesAndIgloosTest, TwoMembersOfAGroupBreakOneBarAndTheCageHealsOnlyAfterTheNextQuietMove) {
    // The red group touches the cage twice; the green one, far off, is the
    // second move.
    playLevel({"1 409 2 3 3", "1 1 2 3 3", "2 2 1 2 2"}, {{1, 50}, {3, 50}});
    settle();
    auto cage = itemAt<TaskItemCage>(1, 0);
    // (0, 0) and (1, 1) both touch the cage at (1, 0), but a match breaks one bar however many
    // members touch: 2 goes to 1, not to 0.
    tap(0, 0);
    EXPECT_EQ(cage->getRestLives(), 1);
    EXPECT_TRUE(played(TaskItemCage::OPEN_SOUND));
    EXPECT_FALSE(played(TaskItemCage::BIRD_FREE_SOUND));
    finishMove();
    EXPECT_EQ(cage->getRestLives(), 1) << "no healing at the end of the move that hit it";
    EXPECT_FALSE(played(TaskItemCage::CLOSE_SOUND));
    EXPECT_EQ(itemAt(1, 1), cage) << "the cage fell into the gap below it";
    // The green block lies away from the cage. The bar closes during the tap itself, so the checks
    // come before the move is finished.
    tap(3, 0);
    EXPECT_EQ(cage->getRestLives(), 2) << "a move without a hit closes the bar";
    EXPECT_TRUE(played(TaskItemCage::CLOSE_SOUND));
    ASSERT_TRUE(cage->animation());
    EXPECT_EQ(cage->animation()->currentSequence(), "state1") << "the breaking of the bar, backwards";
    EXPECT_TRUE(cage->inAction());
    // Closing has to be over by now; a cage still in action would keep the move from ending.
    seconds(0.55);
    EXPECT_FALSE(cage->inAction());
    finishMove();
}

TEST_F(CagesAndIgloosTest, TwoBlastsInOneMoveOpenTheCageAndItsBirdFliesToTheGoal) {
    // The row bomb's blast reaches the cage and the second row bomb, whose
    // blast reaches the cage again.
    playLevel({"100 2 3 409 2 100", "2 3 2 3 2 3", "3 2 3 2 3 2"}, {{215, 1}});
    settle();
    auto cage = itemAt<TaskItemCage>(3, 0);
    // Unlike the members of one match, the two blasts count separately, so both bars go within one
    // move: 2, 1, 0.
    tap(0, 0);
    finishMove();
    EXPECT_TRUE(cage->isDisposed() || cage->isDirty());
    EXPECT_TRUE(played(TaskItemCage::BIRD_FREE_SOUND));
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{0}));
    EXPECT_EQ(heardOf(ScoreEvent::BIRD_IN_CAGE).size(), 1u);
}

TEST_F(CagesAndIgloosTest, ThreeHitsMeltAnIglooAndLeaveOneTokenEvenWhenAFourthLandsDuringTheLastMelting) {
    struct Case {
        const char* code;
        int32_t token;
        std::string word;
    };
    for (const Case& c : {Case{"401", 214, ScoreEvent::IGLOO}, Case{"402", 211, ScoreEvent::IGLOO2}}) {
        // The heard words add up across the loop, so they are cleared before the second kind is
        // played.
        heard.clear();
        // Three red members touch the igloo.
        playLevel({"1 1 2", std::string("1 ") + c.code + " 2", "1 1 2"}, {{c.token, 2}, {1, 50}});
        settle();
        auto igloo = itemAt<TaskItemIgloo>(1, 1);
        ASSERT_TRUE(igloo) << c.code;
        auto* clip = dynamic_cast<HeadlessClip*>(igloo->animation());
        ASSERT_TRUE(clip) << c.code;
        // A length of 0.5 s leaves room to hit the igloo again in the middle of its last melting.
        clip->setSequenceLength(TaskItemIgloo::MELTING_PREFIX + "3", 0.5);
        tap(0, 0);
        EXPECT_EQ(igloo->getRestLives(), 0) << c.code << ": one hit for each touching member";
        EXPECT_TRUE(played(TaskItemIgloo::MELTING_SOUND)) << c.code;
        seconds(0.3);
        EXPECT_TRUE(igloo->isOnBoard() && igloo->inAction()) << c.code << ": still melting";
        // This hit lands 0.3 s into the melting. At 0.6 s the first run would be over, yet the
        // igloo is still there, because the sequence began anew. The restart must not hand it over
        // twice.
        igloo->onExplode();
        seconds(0.3);
        EXPECT_TRUE(igloo->isOnBoard()) << c.code << ": the fourth hit started the melting again";
        finishMove();
        EXPECT_FALSE(igloo->isOnBoard()) << c.code;
        // The red group has five members, so 50 - 5 = 45, and the single token takes its goal from
        // 2 to 1.
        EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{1, 45})) << c.code << ": one token";
        EXPECT_EQ(heardOf(c.word).size(), 1u) << c.code;
    }
}

TEST_F(CagesAndIgloosTest, AnIglooMeltsOneStepPerTouchingMemberAndNeitherKindFalls) {
    playLevel({"401 402 2", "1 1 2", "2 2 1"}, {{1, 50}});
    settle();
    auto igloo = itemAt(0, 0);
    auto frosty = itemAt(1, 0);
    // Each of the two red cubes lies under one igloo, so both igloos go from 3 to 2.
    move(0, 1);
    EXPECT_EQ(igloo->getRestLives(), 2);
    EXPECT_EQ(frosty->getRestLives(), 2);
    EXPECT_EQ(itemAt(0, 0), igloo) << "an igloo stays in its cell";
    EXPECT_EQ(itemAt(1, 0), frosty);
    EXPECT_FALSE(played(TaskItemIgloo2::REGENERATING_SOUND));
}

TEST_F(CagesAndIgloosTest, TheFrostyIglooFreezesBackOneStepAfterEachQuietMove) {
    playLevel({"402 1 3 3", "2 1 2 2", "2 2 3 3", "3 3 1 1"}, {{1, 50}, {3, 50}});
    settle();
    auto frosty = itemAt<TaskItemIgloo2>(0, 0);
    // Of the red pair just (1, 0) touches the igloo, so it loses one step. It must not win it back
    // at the end of this same move, since it was hit in it.
    move(1, 0);
    EXPECT_EQ(frosty->getRestLives(), 2);
    // The green pair is far from the igloo, which makes this the quiet move: 2 goes back to 3.
    tap(2, 0);
    EXPECT_EQ(frosty->getRestLives(), 3);
    EXPECT_TRUE(played(TaskItemIgloo2::REGENERATING_SOUND));
    EXPECT_EQ(frosty->animation()->currentSequence(), "melting1") << "the melting, backwards";
    finishMove();
}

TEST_F(CagesAndIgloosTest, NothingHealsDuringTheFinalBonus) {
    for (const char* code : {"409", "402"}) {
        playLevel({std::string(code) + " 1 3 3", "2 1 2 2", "2 2 3 3"}, {{1, 50}, {3, 50}});
        settle();
        auto item = itemAt(0, 0);
        move(1, 0);
        ASSERT_EQ(item->getRestLives(), item->getMaxLives() - 1) << code;
        // Set after the hit and before the quiet move, which would otherwise heal both kinds. It
        // is cleared before finishMove(), so the next pass of the loop starts with healing on.
        FinalManager::setIsFinalIteration(true);
        tap(2, 0);
        EXPECT_EQ(item->getRestLives(), item->getMaxLives() - 1) << code;
        FinalManager::setIsFinalIteration(false);
        finishMove();
    }
}

}  // namespace
}  // namespace dromly::testing
