// The chameleon cubes, which take a new colour of the level at the end of
// every move they spend untouched, and the time-bomb cubes, which count the
// moves down and cost one when they blow up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "single/board/managers/BombComboManager.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/objects/AbstractBlockChameleon.h"
#include "single/board/objects/AbstractBlockTimeBomb.h"
#include "single/board/registry/BoardText.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Each level names the colours it may use, and these tests lean on that: with two colours, a
// chameleon that changes has a single colour to go to, so the result is known. The helpers play
// moves either at a given cell or on a group found by search, and wait until a time bomb's late
// cost has been paid as well.
class ColourCubesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const std::string& sound :
             {AbstractBlockChameleon::CHANGE_SOUND, AbstractBlockTimeBomb::COUNTDOWN_SOUND,
              AbstractBlockTimeBomb::EXPLODE_SOUND})
            registerSound(sound);
        hear(ScoreEvent::TIME_BOMB);
        hear(ScoreEvent::CHAMELEON);
    }
    GameModel& model() { return Context::gameModel(); }
    // A negative timer leaves the setting out, while 0 is written as it is, so both a missing and
    // a zero timer can be tested.
    static platform::Value colors(std::vector<int32_t> list, int32_t timer = -1) {
        platform::Value settings = {{"objectTypes", list}};
        if (timer >= 0)
            settings["movesBombTimer"] = timer;
        return settings;
    }
    // Steps one frame at a time, by default for at most 10 * 60 = 600 frames. A failed ASSERT in a
    // helper leaves just the helper, so the calling test goes on after it.
    void until(const std::function<bool()>& test, double limit = 10) {
        for (int frame = 0; frame < limit * 60 && !test(); ++frame)
            frames(1);
        ASSERT_TRUE(test());
    }
    // A tap, then frames until the move and what it set going are over.
    void move(int32_t column, int32_t row) {
        tap(column, row);
        // A settled board is not enough: a time bomb takes its move about two seconds after it
        // blows up, which can be later than the last cube coming to rest.
        until([] { return settled() && !FinalManager::isMovesDeductionPending(); });
    }
    // Taps a group of plain cubes with no chameleon or time bomb in it.
    void movePlainGroup() {
        // The board after a refill is not known, so the group is searched for. A colour group may
        // also hold a chameleon or a time bomb, and tapping that would destroy the cube under
        // test; such groups are passed over.
        for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
            for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column) {
                GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
                if (!object || !GameConsts::isRegularCube(object->objectType()))
                    continue;
                const GameFieldView::Objects group =
                    registry().getMatchObjectsByColor(cell(column, row), object->objectColor());
                const bool plain = std::all_of(group.begin(), group.end(), [](const GameObjectPtr& member) {
                    return GameConsts::isRegularCube(member->objectType());
                });
                if (group.size() >= 2 && plain) {
                    move(column, row);
                    return;
                }
            }
        }
        FAIL() << "no group of plain cubes to tap";
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> all() {
        std::vector<std::shared_ptr<T>> found;
        for (const GameObjectPtr& object : GameFieldView::objects()) {
            // A dirty object is already on its way out, so it is left out although it still stands
            // on the board.
            if (auto cast = std::dynamic_pointer_cast<T>(object);
                cast && object->isOnBoard() && !object->isDirty())
                found.push_back(cast);
        }
        return found;
    }
};

TEST_F(ColourCubesTest, AChameleonLeftAloneTakesTheOtherColourOfTheLevelAtTheEndOfTheMove) {
    playLevel({"521 2 1", "2 1 2", "1 1 2"}, {{218, 5}}, 10, colors({1, 2}));
    settle();
    auto chameleon =
        std::dynamic_pointer_cast<AbstractBlockChameleon>(GameFieldView::getObjectFromCell(0, 0));
    ASSERT_TRUE(chameleon);
    EXPECT_EQ(chameleon->objectType(), Id::OBJECT_BLOCK_CHAMELEON_RED);
    // Taps the yellow pair at (2, 1) and (2, 2), which leaves the chameleon at (0, 0) untouched.
    // From red, yellow is the one other colour of this level.
    move(2, 1);
    EXPECT_EQ(chameleon->objectType(), Id::OBJECT_BLOCK_CHAMELEON_YELLOW);
    EXPECT_EQ(chameleon->objectColor(), GameConsts::OBJECT_COLOR_YELLOW);
    EXPECT_TRUE(played(AbstractBlockChameleon::CHANGE_SOUND));
}

TEST_F(ColourCubesTest, ARecolourNeverRepeatsTheColourAndKeepsToTheLevelsColours) {
    playLevel({"526 4", "3 4"}, {{218, 5}}, 30, colors({2, 3, 4}));
    settle();
    auto chameleon = all<AbstractBlockChameleon>().front();
    int32_t before = chameleon->objectColor();
    for (int i = 0; i < 12; ++i) {
        // A forced recolour puts a hold on the colour, and the finished turn after it lifts the
        // hold without another change. So each round makes one recolour, and comparing with the
        // round before is enough.
        chameleon->forceChangeColor();
        chameleon->doFinishTurn();
        EXPECT_NE(chameleon->objectColor(), before);
        EXPECT_TRUE(chameleon->objectColor() >= 2 && chameleon->objectColor() <= 4)
            << chameleon->objectColor();
        before = chameleon->objectColor();
    }
}

TEST_F(ColourCubesTest, OnALevelOfOneColourAChameleonKeepsItsColourQuietly) {
    playLevel({"521 1 1", "1 1 1"}, {{218, 5}}, 10, colors({1}));
    settle();
    auto chameleon = all<AbstractBlockChameleon>().front();
    // With no other colour to take, the turn must end with neither a change nor its sound.
    chameleon->doFinishTurn();
    EXPECT_EQ(chameleon->objectType(), Id::OBJECT_BLOCK_CHAMELEON_RED);
    EXPECT_FALSE(played(AbstractBlockChameleon::CHANGE_SOUND));
}

TEST_F(ColourCubesTest, AForcedRecolourHoldsForTheMoveAndABornChameleonKeepsItsColour) {
    playLevel({"521 2 1", "2 1 2", "1 1 2"}, {{218, 5}}, 10, colors({1, 2}));
    settle();
    auto chameleon = all<AbstractBlockChameleon>().front();
    chameleon->forceChangeColor();
    ASSERT_EQ(chameleon->objectColor(), GameConsts::OBJECT_COLOR_YELLOW);
    // The hold covers the move that follows the forced change. The move after it finds the
    // chameleon free, and from yellow it can go to red alone.
    move(2, 1);
    EXPECT_EQ(chameleon->objectColor(), GameConsts::OBJECT_COLOR_YELLOW) << "held for the move";
    movePlainGroup();
    EXPECT_EQ(chameleon->objectColor(), GameConsts::OBJECT_COLOR_RED) << "free again at the next";

    GameObjectPtr born = registry().createObject(Id::OBJECT_BLOCK_CHAMELEON_RED, 0, 0, true);
    ASSERT_TRUE(born && born->isFirstTurn());
    // finishTurn() has to run its course for this check, so the turn is marked as open first. What
    // keeps the colour is then the first turn, not a turn already finished.
    born->setIsTurnFinished(false);
    born->finishTurn();
    EXPECT_EQ(born->objectColor(), GameConsts::OBJECT_COLOR_RED) << "born during the move";
}

TEST_F(ColourCubesTest, AColourBombCombinationRecoloursEveryChameleonFirstAndHoldsItForTheMove) {
    playLevel({"104 100 1 2", "2 1 2 1", "521 2 1 2", "1 2 522 1"}, {{218, 5}}, 10, colors({1, 2}));
    settle();
    auto chameleons = all<AbstractBlockChameleon>();
    ASSERT_EQ(chameleons.size(), 2u);
    std::vector<int32_t> before;
    for (const auto& chameleon : chameleons)
        before.push_back(chameleon->objectColor());
    // The combination alone, before any end of the move.
    ASSERT_TRUE(GameController::getBombComboManager()->processCombo(GameFieldView::getObjectFromCell(0, 0)));
    for (std::size_t i = 0; i < chameleons.size(); ++i) {
        EXPECT_NE(chameleons[i]->objectColor(), before[i]) << "recoloured before the colour is cleared";
        EXPECT_FALSE(chameleons[i]->canChangeColor()) << "and held for the move";
    }
}

TEST_F(ColourCubesTest, AChameleonCountsForItsTokenAndItsColourAndOnlyItsClipFliesToAnOpenToken) {
    playLevel({"521 521 2", "2 1 2", "1 2 1"}, {{218, 5}, {GameConsts::OBJECT_COLOR_RED, 5}}, 10,
              colors({1, 2}));
    settle();
    auto chameleons = all<AbstractBlockChameleon>();
    // The red group is the two chameleons and the cube at (1, 1). A chameleon counts towards both
    // goals: 5 - 2 = 3 tokens and 5 - 3 = 2 red cubes.
    move(0, 0);
    EXPECT_EQ(model().tasks()[0]->amount(), 3) << "the two chameleons";
    EXPECT_EQ(model().tasks()[1]->amount(), 2) << "the two chameleons and the red cube";
    EXPECT_EQ(heardOf(ScoreEvent::CHAMELEON).size(), 2u);
    for (const auto& gone : chameleons)
        EXPECT_TRUE(gone->isDisposed() || gone->isDirty());
}

TEST_F(ColourCubesTest, ATimeBombCountsDownPulsesAtOneAndBlowsUpCostingAMoveTwoSecondsLater) {
    // A green bomb on a red and yellow level: no group ever takes it.
    playLevel({"1 1 2 2", "2 2 1 1", "1 2 503 2", "2 1 2 1"}, {{219, 3}, {GameConsts::OBJECT_COLOR_GREEN, 3}},
              10, colors({1, 2}, 2));
    settle();
    auto bomb = all<AbstractBlockTimeBomb>().front();
    EXPECT_EQ(bomb->timeToLive(), 2);
    // The grid prints type, colour and, after "#", the moves the bomb has left.
    EXPECT_NE(BoardText::grid().find("503:3#2"), std::string::npos) << BoardText::grid();
    move(0, 0);
    EXPECT_EQ(bomb->timeToLive(), 1);
    EXPECT_NE(BoardText::grid().find("503:3#1"), std::string::npos) << BoardText::grid();
    EXPECT_TRUE(played(AbstractBlockTimeBomb::COUNTDOWN_SOUND));
    EXPECT_EQ(model().movesLeft(), 9);
    // The timer goes from 1 to 0 here. The tap leaves 8 moves and the blast takes one more, so 7
    // remain once the late cost is paid.
    movePlainGroup();
    EXPECT_EQ(model().movesLeft(), 7) << "ten moves, two taps, one blast";
    EXPECT_EQ(heardOf(ScoreEvent::TIME_BOMB).size(), 1u);
    EXPECT_EQ(model().tasks()[0]->amount(), 2) << "the time-bomb goal";
    EXPECT_EQ(model().tasks()[1]->amount(), 2) << "and the goal of its colour";
}

TEST_F(ColourCubesTest, ABlownTimeBombStaysHalfASecondAndItsMoveComesTwoSecondsLater) {
    playLevel({"1 1 2 2", "2 2 1 1", "1 2 503 2", "2 1 2 1"}, {{219, 3}}, 10, colors({1, 2}, 1));
    settle();
    auto bomb = all<AbstractBlockTimeBomb>().front();
    // With a timer of 1 this first tap sets the bomb off, and the tap itself has already cost one
    // move: 10 - 1 = 9.
    tap(0, 0);
    EXPECT_EQ(model().movesLeft(), 9);
    EXPECT_TRUE(bomb->isExploding());
    EXPECT_TRUE(played(AbstractBlockTimeBomb::EXPLODE_SOUND));
    seconds(0.45);
    EXPECT_TRUE(bomb->isOnBoard() && !bomb->isDirty()) << "it stays half a second";
    // A move ending within that time does not set it off again.
    bomb->setIsTurnFinished(false);
    bomb->finishTurn();
    seconds(0.1);
    EXPECT_TRUE(bomb->isDirty() || bomb->isDisposed());
    // The steps add up from the tap: 0.45, 0.55, 1.85 and 2.05 s. The move is still there at 1.85
    // s and gone at 2.05 s.
    seconds(1.3);
    EXPECT_EQ(model().movesLeft(), 9);
    seconds(0.2);
    EXPECT_EQ(model().movesLeft(), 8) << "one blast, one move";
    EXPECT_EQ(heardOf(ScoreEvent::TIME_BOMB).size(), 1u);
}

TEST_F(ColourCubesTest, ATimeBombWithoutATimerGetsTenMoves) {
    // -1 leaves the setting out and 0 writes it; both must fall back to the default instead of
    // making a bomb that is at zero from the start.
    for (int32_t timer : {-1, 0}) {
        playLevel({"506 1", "2 1"}, {{219, 3}}, 10, colors({1, 2}, timer));
        EXPECT_EQ(all<AbstractBlockTimeBomb>().front()->timeToLive(), AbstractBlockTimeBomb::DEFAULT_TIMER);
    }
}

TEST_F(ColourCubesTest, TwoTimeBombsAtZeroCostTwoMovesTogether) {
    playLevel({"1 1 2 2", "2 2 1 1", "503 2 504 2", "2 1 2 1"}, {{219, 3}}, 10, colors({1, 2}, 1));
    settle();
    ASSERT_EQ(all<AbstractBlockTimeBomb>().size(), 2u);
    tap(0, 0);
    EXPECT_EQ(model().movesLeft(), 9);
    // Checks at 1.9 s and 2.1 s enclose the two seconds. Both costs must arrive, 9 - 2 = 7; one
    // shared deduction must not swallow the other.
    seconds(1.9);
    EXPECT_EQ(model().movesLeft(), 9);
    seconds(0.2);
    EXPECT_EQ(model().movesLeft(), 7) << "one move each, taken together";
    EXPECT_EQ(heardOf(ScoreEvent::TIME_BOMB).size(), 2u);
}

TEST_F(ColourCubesTest, ATimeBombUnderABlastMatchedOrBornDuringTheMoveCostsNothing) {
    // The red bomb below goes with the red cube beside it; the green one
    // above waits for a blast.
    playLevel({"1 1 2 2", "2 2 1 1", "503 2 1 2", "501 1 2 2"}, {{219, 3}}, 10, colors({1, 2}, 1));
    settle();
    auto waiting = std::dynamic_pointer_cast<AbstractBlockTimeBomb>(GameFieldView::getObjectFromCell(0, 2));
    auto matched = std::dynamic_pointer_cast<AbstractBlockTimeBomb>(GameFieldView::getObjectFromCell(0, 3));
    ASSERT_TRUE(waiting && matched);
    // A blast tick far ahead stands for a blast that is still on its way. Without it the timer of
    // 1 would run out in this move and the bomb would blow up.
    waiting->setExplodeTick(static_cast<double>(GameController::tick() + 100000));
    tap(1, 3);
    EXPECT_FALSE(waiting->isExploding()) << "waits for the blast";
    EXPECT_FALSE(matched->isExploding()) << "matched";
    // Longer than the two seconds a blast needs to take its move, so a late cost would show by
    // now. The tap alone leaves 9.
    seconds(2.5);
    EXPECT_EQ(model().movesLeft(), 9);

    GameObjectPtr born = GameObjectFactory::createObject({Id::OBJECT_BLOCK_BLUE_TIME_BOMB, nullptr});
    ASSERT_TRUE(born && born->isFirstTurn());
    // A timer of 1 would reach zero with one counted move; in its first turn the bomb must not
    // count.
    born->setTimeToLive(1);
    born->finishTurn();
    EXPECT_EQ(born->timeToLive(), 1) << "born during the move";
}

}  // namespace
}  // namespace dromly::testing
