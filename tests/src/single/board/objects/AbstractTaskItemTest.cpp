// The obstacle life protocol: hits against lives, the pre-win question, and
// exactly one hand-off for every hit that counted, at once or after the
// last-life wait.
#include <gtest/gtest.h>

#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/TaskItemManager.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/types/GameObjectId.h"
#include "single/model/GameModel.h"
#include "single/model/vos/TaskVO.h"
#include "tests/src/single/board/BoardFixture.h"
#include "tests/src/single/board/RiggedAttempt.h"

namespace dromly::testing {
namespace {

// An obstacle of the tests: the hand-off asks it once whether it leaves,
// which counts its hand-offs.
class TestObstacle : public AbstractTaskItem {
public:
    TestObstacle() {
        _objectType = GameObjectId::OBJECT_TASKITEM_STONE_3X;
        declare({Capability::ITaskItem, Capability::ILivesObject, Capability::ITaskItemDisposableObject,
                 Capability::IOnExplodeObject});
    }
    // Returning false keeps the obstacle on the board after a hand-off, so a test can go on
    // hitting the same object. The method is const, which is why the counter it raises is mutable.
    bool wantBeDisposed() const override {
        ++handOffs;
        return false;
    }
    // The base update runs first, so the double keeps the real behaviour and only adds a count of
    // how often a change in lives asked for a redraw.
    void update() override {
        AbstractTaskItem::update();
        ++updates;
    }
    void setLastLifeDelay(double seconds) { _delayProcessTaskItemLastLife = seconds; }
    // Opens the base class's step that takes back one counted hit, which the tests could not call
    // from outside.
    void heal() { decMatchCount(); }

    mutable int handOffs = 0;
    int updates = 0;
};

class AbstractTaskItemTest : public BoardFixture {
protected:
    // One goal, of the obstacles' own kind: the pre-win question is asked of
    // the goals, and a level without any is never as good as won.
    void SetUp() override {
        BoardFixture::SetUp();
        GameModel::Tasks tasks;
        // A temporary obstacle is built just to ask its kind, so the goal follows the type set in
        // the constructor and is not written down twice.
        tasks.push_back(
            GenericVO::makeShared<TaskVO>({{"target", TestObstacle().getPreWinObjectType()}, {"amount", 1}}));
        model().setTasks(std::move(tasks));
    }
    // Makes an obstacle marked as on the board with the given lives, unhit. Zero is allowed and
    // stands for an obstacle that has no lives at all.
    std::shared_ptr<TestObstacle> obstacle(int32_t lives) {
        auto made = this->made<TestObstacle>();
        made->setMaxLives(lives);
        made->setIsOnBoard(true);
        return made;
    }
    GameModel& model() { return Context::gameModel(); }
    // Clears the pre-win mark, so the next question shows.
    void forgetPreWin() { model().setIsPreWin(false); }
};

TEST_F(AbstractTaskItemTest, HitsCountAgainstTheLivesAndEachOneThatCountedHandsOff) {
    struct Case {
        const char* hit;
        std::function<void(TestObstacle&)> strike;
    };
    // Three ways to be hit that must count alike; only the blast also marks the obstacle as
    // exploded.
    const std::vector<Case> cases = {
        {"next to a match", [](TestObstacle& o) { o.onMatchNear(); }},
        {"matched", [](TestObstacle& o) { o.onMatchOn(); }},
        {"blasted", [](TestObstacle& o) { o.onExplode(); }},
    };
    for (const Case& c : cases) {
        // Each way of hitting gets a fresh obstacle, since the counts of hits, hand-offs and
        // updates would otherwise carry over from the case before.
        auto stone = obstacle(3);
        // The percentage is cut, not rounded: two hits of three lives are 66.7 and must read 66.
        // The fourth hit finds no life left, so damage stays at 100 and the rest at 0 instead of
        // going negative.
        const std::vector<int32_t> damage = {33, 66, 100, 100};
        const std::vector<int32_t> rest = {2, 1, 0, 0};
        for (size_t hit = 0; hit < damage.size(); ++hit) {
            // The mark stays set once raised, so it is cleared before each hit. That shows the
            // fourth hit asking the pre-win question again although it takes no life.
            forgetPreWin();
            c.strike(*stone);
            EXPECT_EQ(stone->damagePercent(), damage[hit]) << c.hit << ", hit " << hit + 1;
            EXPECT_EQ(stone->getRestLives(), rest[hit]) << c.hit << ", hit " << hit + 1;
            EXPECT_EQ(model().isPreWin(), hit >= 2)
                << c.hit << ", hit " << hit + 1 << ": pre-win asked once the lives are gone";
        }
        EXPECT_EQ(stone->handOffs, 3) << c.hit << ": the fourth hit counted nothing";
        EXPECT_EQ(stone->updates, 3) << c.hit;
        // Wrapping the literal in a std::string makes this a comparison of text; two bare char
        // pointers would be compared by address.
        EXPECT_EQ(stone->isExploded(), c.hit == std::string("blasted")) << c.hit;
        EXPECT_FALSE(stone->disposeAfterExplode()) << "a blast leaves an obstacle in place";
    }
}

TEST_F(AbstractTaskItemTest, TheLastLifeHandsOffAfterItsWaitAndHoldsTheBoardMeanwhile) {
    auto stone = obstacle(2);
    // The wait applies to the hit that takes the last life only. With two lives the first hit is
    // handed off at once and leaves the busy counter alone.
    stone->setLastLifeDelay(0.6);
    stone->onMatchNear();
    EXPECT_EQ(stone->handOffs, 1) << "an earlier hit hands off at once";
    EXPECT_EQ(DirtyManager::counter(), 0);
    // This hit takes the last life: its hand-off is put off, and the busy counter goes to 1 so
    // that the board is held until it happens.
    stone->onMatchNear();
    EXPECT_EQ(stone->handOffs, 1);
    EXPECT_EQ(DirtyManager::counter(), 1);
    EXPECT_TRUE(DirtyManager::isBusy());
    // At 60 frames a second 0.6 s is 36 frames. After 35 nothing may have happened yet; one more
    // frame must bring both the hand-off and the release of the board.
    frames(35);
    EXPECT_EQ(stone->handOffs, 1) << "not before 0.6 s";
    EXPECT_EQ(DirtyManager::counter(), 1);
    frames(1);
    EXPECT_EQ(stone->handOffs, 2);
    EXPECT_EQ(DirtyManager::counter(), 0);
}

TEST_F(AbstractTaskItemTest, ALateHandOffStillFreesTheBoardWhenTheObstacleWentMeanwhile) {
    auto stone = obstacle(1);
    stone->setLastLifeDelay(0.6);
    stone->onExplode();
    // Disposing during the wait takes away the object to hand off, but the hold on the board was
    // already taken. It must still be given back, or the board would stay busy for good.
    stone->dispose();
    seconds(1);
    EXPECT_EQ(stone->handOffs, 0) << "nothing is left to hand over";
    EXPECT_EQ(DirtyManager::counter(), 0);
}

TEST_F(AbstractTaskItemTest, ALateHandOffLapsesWithItsBoard) {
    auto stone = obstacle(1);
    stone->setLastLifeDelay(0.6);
    stone->onExplode();
    // Replacing the controller while the wait is pending starts a new board with its own count of
    // 0.
    controller = std::make_unique<GameController>();
    EXPECT_EQ(DirtyManager::counter(), 0) << "a new board starts free";
    seconds(1);
    EXPECT_EQ(stone->handOffs, 0);
    EXPECT_EQ(DirtyManager::counter(), 0);
    // If the old board's wait still ran out here, it would lower a counter it never raised on this
    // board, and the manager would log that. The counter alone would not reveal it, as it would
    // read 0 either way.
    EXPECT_FALSE(logged("busy counter already 0"));
}

TEST_F(AbstractTaskItemTest, ExtraHitsAreBlastsEachWithItsOwnHandOff) {
    auto stone = obstacle(1);
    // Two blasts on a single life: the first takes it and hands off, the second finds none and
    // counts nothing, so one hand-off is expected and not two.
    stone->doExtraHits(2);
    EXPECT_EQ(stone->handOffs, 1);
    EXPECT_EQ(stone->damagePercent(), 100);
    EXPECT_TRUE(stone->isExploded());
    auto big = obstacle(5);
    // Three blasts on five lives all count: 5 - 3 leaves 2 lives, with one hand-off for each
    // blast.
    big->doExtraHits(3);
    EXPECT_EQ(big->handOffs, 3);
    EXPECT_EQ(big->getRestLives(), 2);
}

TEST_F(AbstractTaskItemTest, AnObstacleThatHoldsItsHandOffBackIsNotHandedOff) {
    auto stone = obstacle(2);
    // Holding back stops only the hand-off. The hits still count, so both lives are gone while the
    // hand-off count stays at 0.
    stone->setCanProcess(false);
    stone->onMatchNear();
    stone->onMatchNear();
    EXPECT_EQ(stone->handOffs, 0);
    EXPECT_EQ(stone->getRestLives(), 0);
    stone->setCanProcess(true);
    // A direct call to the manager is how such an obstacle hands itself off when it is ready. The
    // result is null here, and the raised count shows the obstacle was asked.
    EXPECT_EQ(GameController::getTaskItemManager()->processTaskItem(*stone), nullptr);
    EXPECT_EQ(stone->handOffs, 1) << "its own call goes through";
}

TEST_F(AbstractTaskItemTest, AScheduledBlastOnTheLastLifeAsksForPreWinBeforeItLands) {
    auto stone = obstacle(2);
    forgetPreWin();
    // The announcement of a blast takes no life itself. It asks the pre-win question only if the
    // coming blast would take the last one, so with two lives the mark stays down.
    stone->onBeforeExplode();
    EXPECT_FALSE(model().isPreWin()) << "two lives left";
    // One near match brings the lives from 2 to 1, so the next announced blast would be the last
    // one.
    stone->onMatchNear();
    stone->onBeforeExplode();
    EXPECT_TRUE(model().isPreWin());
}

TEST_F(AbstractTaskItemTest, HealingTakesBackOneHitAtATime) {
    auto stone = obstacle(3);
    // With no hit counted there is nothing to take back. The call must not push the lives above
    // their maximum, nor cause an update.
    stone->heal();
    EXPECT_EQ(stone->updates, 0) << "nothing to heal";
    stone->onMatchNear();
    stone->onMatchNear();
    stone->heal();
    EXPECT_EQ(stone->getRestLives(), 2);
    // Two hits and one heal that took effect make 3 updates; the first heal is not among them. The
    // lives went 3, 2, 1 and back to 2.
    EXPECT_EQ(stone->updates, 3);
}

TEST_F(AbstractTaskItemTest, WithoutLivesThereIsNoDamageAndACreatorWantsToCreate) {
    auto bare = obstacle(0);
    // With a maximum of 0 the share of lives lost has no meaning, and the answer must be a plain
    // 0.
    EXPECT_EQ(bare->damagePercent(), 0);
    EXPECT_EQ(bare->getRestLives(), 0);
    EXPECT_TRUE(bare->wantCreateObject()) << "a creator's default: once its lives are used";
    auto stone = obstacle(3);
    EXPECT_FALSE(stone->wantCreateObject());
    EXPECT_FALSE(stone->isLastLife());
    stone->onMatchNear();
    stone->onMatchNear();
    // True with exactly one life left: three lives less two hits.
    EXPECT_TRUE(stone->isLastLife());
    EXPECT_EQ(stone->getPreWinObjectType(), GameObjectId::OBJECT_TASKITEM_STONE_3X);
    EXPECT_EQ(stone.get(), stone->asTaskItem());
}

TEST_F(AbstractTaskItemTest, TheDifficultyValueShrinksWithTheLivesLeft) {
    withView(false);
    startRiggedAttempt(true);
    RigSystemManager::setRequiredMoves({{GameObjectId::OBJECT_TASKITEM_STONE_3X, 5}});
    auto stone = obstacle(3);
    ASSERT_TRUE(stone->txtRig());
    EXPECT_TRUE(stone->rigEnabled()) << "an obstacle always shows its value";
    struct Case {
        int hits;
        const char* text;  // five moves times the lives left, rounded
    };
    // One obstacle serves all the cases, so they must stand in rising order of hits. The value is
    // 5 moves by the share of lives left: 5 × 3/3 = 5, 5 × 2/3 = 3.3 shown as 3, 5 × 1/3 = 1.7
    // shown as 2, then 0.
    for (const Case& c : {Case{0, "5"}, Case{1, "3"}, Case{2, "2"}, Case{3, "0"}}) {
        // Hits until the lives lost reach the case's number, so each case adds only what the one
        // before had not yet taken.
        while (stone->getMaxLives() - stone->getRestLives() < c.hits)
            stone->onMatchNear();
        stone->updateRigText();
        EXPECT_EQ(stone->txtRig()->text(), c.text) << c.hits << " hits";
    }
}

}  // namespace
}  // namespace dromly::testing
