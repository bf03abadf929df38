/*
 * Checks the number of moves left, from the dash before a level to the counting, the minus
 * animation and the boosters that add moves. Tests change the game model or send game events, then
 * read the bar's text fields, so the bar is driven through the same shared model and dispatcher
 * throughout. A drop of one shows immediately, while larger changes count for half a second, which
 * is why the waits lie on either side of that time.
 */
#include <memory>
#include <string>

#include "BarsFixture.h"
#include "platform/tween/Tweener.h"
#include "single/events/HelperEvent.h"
#include "single/model/HelpersModel.h"
#include "single/model/RigSystemManager.h"
#include "single/view/bars/MovesLeftBar.h"

namespace dromly::testing {
namespace {

class MovesLeftBarTest : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        bar = std::make_shared<MovesLeftBar>();
        Context::gameModel().setMovesLeft(20);
        // The model gets its 20 moves first, so that the bar has a number to show when the event
        // arrives.
        send(GameEvent::GAME_STARTED);
    }
    void TearDown() override {
        bar->dispose();
        // The lock is static and would outlive this test, so it is cleared for the next one.
        RigSystemManager::setLockRigLevel3(false);
        BarsFixture::TearDown();
    }
    std::string shown() const { return bar->txtMovesLeft()->text(); }

    std::shared_ptr<MovesLeftBar> bar;
};

TEST_F(MovesLeftBarTest, ShowsADashUntilTheLevelStartsThenTheMoves) {
    auto fresh = std::make_shared<MovesLeftBar>();
    // The model already holds 20 at this point, so the dash shows that a new bar waits for the
    // event and does not read the model when it is made.
    EXPECT_EQ(fresh->txtMovesLeft()->text(), "-");
    send(GameEvent::START_GAME);
    EXPECT_EQ(fresh->txtMovesLeft()->text(), "20");
    fresh->dispose();
}

TEST_F(MovesLeftBarTest, OneMoveLessShowsAtOnceAndBiggerChangesCountInHalfASecond) {
    Context::gameModel().setMovesLeft(19);
    EXPECT_EQ(shown(), "19") << "a move shows at once";

    Context::gameModel().setMovesLeft(24);
    EXPECT_EQ(shown(), "19");
    seconds(0.25);
    // Strict bounds on both sides tell a running count from one that has not begun or has already
    // jumped to its end.
    const int halfway = std::stoi(shown());
    EXPECT_GT(halfway, 19);
    EXPECT_LT(halfway, 24) << "counting up";
    seconds(0.3);
    EXPECT_EQ(shown(), "24");
}

TEST_F(MovesLeftBarTest, AChangeDuringACountStopsItAndCountsOnFromTheNumberShown) {
    Context::gameModel().setMovesLeft(30);
    seconds(0.25);
    const int halfway = std::stoi(shown());
    Context::gameModel().setMovesLeft(10);
    // Going from 20 to 30 and then to 10, the number must not leap to 30 or back to 20 before it
    // turns round.
    EXPECT_EQ(std::stoi(shown()), halfway) << "the count goes on from where it stood";
    seconds(0.6);
    EXPECT_EQ(shown(), "10");
}

TEST_F(MovesLeftBarTest, TwoMinusMovesOfOneCountRunOneMinusButShakeTwice) {
    Context::gameModel().setTimeBombsBlowCount(2);
    const float home = bar->txtMovesLeft()->x();
    send(GameEvent::PLAY_MINUS_MOVE_ANIMATION);
    EXPECT_TRUE(bar->txtMinus()->visible());
    // The figure is the model's count of blown time bombs, here 2, and not the change in moves
    // left.
    EXPECT_EQ(bar->txtMinus()->text(), "-2");
    seconds(0.2);
    const float minusY = bar->txtMinus()->y();
    EXPECT_NE(bar->txtMovesLeft()->x(), home) << "shaking";
    send(GameEvent::PLAY_MINUS_MOVE_ANIMATION);
    // If the second shake took the shifted x as its starting place, the text would come to rest
    // beside its home.
    EXPECT_EQ(bar->txtMovesLeft()->x(), home) << "the second shake starts from its place";
    seconds(0.1);
    // A minus begun anew would be back near its starting height; a larger y shows that the first
    // one kept moving.
    EXPECT_GT(bar->txtMinus()->y(), minusY) << "the first minus runs on";
    seconds(0.6);
    EXPECT_FALSE(bar->txtMinus()->visible());
    EXPECT_EQ(bar->txtMovesLeft()->x(), home);
}

TEST_F(MovesLeftBarTest, BoughtAndGivenMovesAreAddedOtherBoostersAreNot) {
    struct Case {
        std::string helper;
        int expected;
        bool locksDifficulty;
    };
    // Both move boosters take 20 to 25, but only "extraMoves" sets the lock. The row for
    // "colorBomb" carries the same extraMoves value of 5 and must still leave 20, so the helper's
    // name decides and not its data.
    const Case cases[] = {{"movesBonus", 25, false}, {"extraMoves", 25, true}, {"colorBomb", 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helper);
        Context::gameModel().setMovesLeft(20);
        // Moves and lock are reset in each round, or the result of "extraMoves" would carry over
        // into the next case.
        RigSystemManager::setLockRigLevel3(false);
        Context::helpersModel().loadHelpers(
            platform::Value::array({platform::Value::array({c.helper,
                                                            "preLevel",
                                                            10,
                                                            "coins",
                                                            false,
                                                            1,
                                                            {{"extraMoves", 5}},
                                                            platform::Value::array(),
                                                            false})}));
        HelperEvent activate(HelperEvent::ACTIVATE_HELPER, {{"helper", c.helper}});
        Context::dispatcher()->dispatchEvent(activate);
        EXPECT_EQ(Context::gameModel().movesLeft(), c.expected);
        EXPECT_EQ(RigSystemManager::lockRigLevel3(), c.locksDifficulty);
        // The model changes at once, but a step of five is counted on screen, so the text is read
        // after the half second.
        seconds(0.6);
        EXPECT_EQ(shown(), std::to_string(c.expected));
    }
}

}  // namespace
}  // namespace dromly::testing
