// The five bombs: who throws them, where they sit in the combination tables,
// their highlight and target marker, and the armed colour bomb.
#include <gtest/gtest.h>

#include "core/managers/SoundsManager.h"
#include "single/board/objects/BombAreaBomb.h"
#include "single/board/objects/BombColorBomb.h"
#include "single/board/objects/BombColumnBomb.h"
#include "single/board/objects/BombCrossBomb.h"
#include "single/board/objects/BombRowBomb.h"
#include "single/board/objects/GameObjectView.h"
#include "single/board/runtime/GafClipPort.h"
#include "single/board/types/GameConsts.h"
#include "tests/src/single/board/BoardFixture.h"

namespace dromly::testing {
namespace {

// Bombs are made one at a time without a level. Tests that depend on real clips, their length or
// their display nodes call withView first, and the others run without pictures. The armed colour
// bomb is a single slot shared by all colour bombs, which is why several tests read it through the
// class and not through a bomb.
class BombsTest : public BoardFixture {
protected:
    std::shared_ptr<BombColorBomb> colourBomb() {
        auto bomb = made<BombColorBomb>();
        bomb->setIsOnBoard(true);
        return bomb;
    }
};

// The default branch serves 104 but also takes any unknown number, so the caller's check of
// objectType is what would reveal a wrong type.
std::shared_ptr<AbstractBomb> bombOfType(int32_t type) {
    switch (type) {
        case GameObjectId::OBJECT_BOMB_ROW_BOMB:
            return std::make_shared<BombRowBomb>();
        case GameObjectId::OBJECT_BOMB_COLUMN_BOMB:
            return std::make_shared<BombColumnBomb>();
        case GameObjectId::OBJECT_BOMB_CROSS_BOMB:
            return std::make_shared<BombCrossBomb>();
        case GameObjectId::OBJECT_BOMB_AREA_BOMB:
            return std::make_shared<BombAreaBomb>();
        default:
            return std::make_shared<BombColorBomb>();
    }
}

// Type, colour and table index are three separate numberings. The row bomb has type 100, colour 4
// and index 2. Its colour picks the entry BOMBS[3], which must hold 100 again, and names its
// marker clip dy_booster124.
TEST_F(BombsTest, EachBombKnowsItsPenguinItsTableIndexAndItsClip) {
    struct Case {
        int32_t type;
        int32_t bombColor;
        int32_t index;
        const char* clip;
    };
    for (const Case& c :
         {Case{100, 4, 2, "dy_row_bomb"}, Case{101, 1, 1, "dy_column_bomb"}, Case{102, 2, 4, "dy_cross_bomb"},
          Case{103, 3, 3, "dy_area_bomb"}, Case{104, 5, 5, "dy_color_bomb"}}) {
        auto bomb = bombOfType(c.type);
        // An empty description is enough: a bomb gets its names, numbers and hidden marker without
        // a layer to sit on.
        bomb->init({});
        EXPECT_EQ(bomb->objectType(), c.type);
        EXPECT_EQ(bomb->bombColor(), c.bombColor) << c.type;
        EXPECT_EQ(bomb->indexForPriorityTable(), c.index) << c.type;
        EXPECT_EQ(bomb->animationName(), c.clip);
        EXPECT_EQ(bomb->animationAtlasName(), "game_objects1");
        EXPECT_EQ(bomb->objectColor(), 0) << "a bomb counts for no colour";
        EXPECT_EQ(bomb->assetName(), "");
        EXPECT_EQ(bomb->scoreEventName(), "");
        EXPECT_EQ(bomb->activateDurationTicks(), 400);
        EXPECT_FALSE(bomb->isActivated());
        EXPECT_TRUE(bomb->capabilities().empty());
        EXPECT_EQ(bomb.get(), bomb->asBomb());
        // Colours count from 1 and the table from 0, hence the step down.
        EXPECT_EQ(GameConsts::BOMBS[c.bombColor - 1], c.type) << "the penguin of that colour throws it";
        ASSERT_TRUE(bomb->bombTargetImage());
        EXPECT_EQ(bomb->bombTargetImage()->name(), "dy_booster" + std::to_string(120 + c.bombColor));
        EXPECT_FALSE(bomb->bombTargetImage()->visible());
    }
}

// The highlight is refused as a whole in the two failing cases: isHighlight itself stays false,
// and the sparkles are neither visible nor playing. Being dirty outweighs being on the board.
TEST_F(BombsTest, AHighlightShowsTheSparklesOnlyOnABombOnTheBoardThatIsNotLeaving) {
    struct Case {
        const char* what;
        bool onBoard, dirty;
        bool shown;
    };
    for (const Case& c : {Case{"on the board", true, false, true}, Case{"leaving", true, true, false},
                          Case{"off the board", false, false, false}}) {
        auto bomb = made<BombRowBomb>();
        // Both states are set before the highlight, because they are weighed at the moment it is
        // switched on.
        bomb->setIsOnBoard(c.onBoard);
        bomb->setIsDirty(c.dirty);
        bomb->setIsHighlight(true);
        EXPECT_EQ(bomb->isHighlight(), c.shown) << c.what;
        EXPECT_EQ(bomb->sparkles()->visible(), c.shown) << c.what;
        EXPECT_EQ(bomb->sparkles()->isPlaying(), c.shown) << c.what;
    }
    // Switching off must also stop the clip, or hidden sparkles would go on playing.
    auto bomb = made<BombAreaBomb>();
    bomb->setIsOnBoard(true);
    bomb->setIsHighlight(true);
    bomb->setIsHighlight(false);
    EXPECT_FALSE(bomb->sparkles()->visible());
    EXPECT_FALSE(bomb->sparkles()->isPlaying());
}

// The drawing order rests on child indexes, where a lower one is painted first: the marker is 0
// and the container with the pictures is 1. The sparkles come last inside that container, so they
// cover the bomb.
TEST_F(BombsTest, WithAViewTheMarkerSitsUnderThePicturesAndTheSparklesOverThem) {
    withView();
    auto bomb = made<BombCrossBomb>();
    ASSERT_TRUE(bomb->view());
    // Held, as the board's layer holds it, so it can be read after the bomb has gone.
    const platform::SpritePtr node = bomb->view()->node();
    ASSERT_TRUE(node);
    auto marker = bomb->bombTargetImage()->display();
    ASSERT_TRUE(marker) << "the bundle holds dy_booster122";
    EXPECT_EQ(node->getChildIndex(marker.get()), 0);
    EXPECT_EQ(node->getChildIndex(bomb->container()), 1);
    EXPECT_FLOAT_EQ(marker->y(), 8);
    EXPECT_FALSE(marker->visible());
    ASSERT_TRUE(bomb->sparkles()->display());
    // Index -1 stands for the last child, which is the one on top.
    EXPECT_EQ(bomb->container()->getChildAt(-1), bomb->sparkles()->display().get());
    EXPECT_FALSE(bomb->animation()->isPlaying()) << "a bomb rests until it is set off";
    EXPECT_FALSE(logged("missing"));

    bomb->setIsOnBoard(true);
    bomb->setIsHighlight(true);
    EXPECT_TRUE(bomb->sparkles()->display()->visible());
    // Disposal drops the marker and takes the node off its parent. The node can still be asked
    // because the test holds its own reference.
    bomb->dispose();
    EXPECT_EQ(bomb->bombTargetImage(), nullptr);
    EXPECT_EQ(node->parent(), nullptr);
}

// The blast delay is 400 ticks of a millisecond each, so the clip gets 0.4 s. A count of exactly 1
// shows that it ended in time and reported its end just once. The view is needed because the
// clip's real length is what is being measured.
TEST_F(BombsTest, ABombPlaysItsActivationWithinItsBlastDelay) {
    withView();
    auto bomb = made<BombColumnBomb>();
    int ended = 0;
    bomb->playAnimationSequence(AbstractBomb::ACTIVATE_SEQUENCE, false, false, [&] { ++ended; });
    seconds(bomb->activateDurationTicks() / 1000.0);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(logged("missing"));
}

// Arming the second bomb runs through the first one: it is disarmed, its clip stops, and the
// shared slot passes on. Both use the same sound, so stopping it for the first must not leave the
// second silent.
TEST_F(BombsTest, ArmingAColourBombLoopsItsSoundAndArmingASecondDisarmsTheFirst) {
    withView();
    registerSound(BombColorBomb::ACTIVATE_SOUND);
    SoundsManager& sounds = Context::soundsManager();
    auto first = colourBomb();
    auto second = colourBomb();

    first->activateColorBomb();
    EXPECT_TRUE(first->isArmed());
    EXPECT_EQ(BombColorBomb::armedColorBomb(), first);
    EXPECT_TRUE(sounds.isPlaying(BombColorBomb::ACTIVATE_SOUND));
    EXPECT_EQ(first->animation()->currentSequence(), "activated");
    // Long enough to tell a looping clip from one that plays through and stops.
    frames(60);
    EXPECT_TRUE(first->animation()->isPlaying()) << "the armed pulse loops";

    second->activateColorBomb();
    EXPECT_FALSE(first->isArmed());
    EXPECT_TRUE(second->isArmed());
    // The frame number is known only to the real clip behind the port, so the cast must succeed
    // before it is read.
    auto* firstClip = dynamic_cast<GafClipPort*>(first->animation());
    ASSERT_TRUE(firstClip);
    EXPECT_FALSE(firstClip->isPlaying()) << "the first stopped";
    // The stopped clip rests on the first frame of its "activated" label rather than wherever the
    // pulse happened to be.
    EXPECT_EQ(firstClip->clip()->currentFrame(), firstClip->clip()->timeline().labelFrame("activated"));
    EXPECT_TRUE(sounds.isPlaying(BombColorBomb::ACTIVATE_SOUND)) << "for the second";

    second->deactivateColorBomb();
    EXPECT_FALSE(second->isArmed());
    // The slot is emptied, not handed back to the first bomb.
    EXPECT_EQ(BombColorBomb::armedColorBomb(), nullptr);
    EXPECT_FALSE(sounds.isPlaying(BombColorBomb::ACTIVATE_SOUND));
    EXPECT_FALSE(logged("missing"));
}

// The sound loops, so it would go on after the bomb had left if disposal did not stop it. Disposal
// also empties the shared slot, and a later call to arm the same object starts nothing.
TEST_F(BombsTest, AnArmedColourBombThatGoesStopsItsSound) {
    registerSound(BombColorBomb::ACTIVATE_SOUND);
    auto bomb = colourBomb();
    bomb->activateColorBomb();
    ASSERT_TRUE(Context::soundsManager().isPlaying(BombColorBomb::ACTIVATE_SOUND));
    bomb->dispose();
    EXPECT_FALSE(Context::soundsManager().isPlaying(BombColorBomb::ACTIVATE_SOUND));
    EXPECT_EQ(BombColorBomb::armedColorBomb(), nullptr);
    bomb->activateColorBomb();
    EXPECT_FALSE(Context::soundsManager().isPlaying(BombColorBomb::ACTIVATE_SOUND))
        << "a gone bomb arms no more";
}

// The slot is static and the test still holds the bomb, so nothing would clear it by itself.
// Making a new controller has to disarm the old bomb as well as empty the slot.
TEST_F(BombsTest, ANewBoardStartsWithNoColourBombArmed) {
    auto bomb = colourBomb();
    bomb->activateColorBomb();
    controller = std::make_unique<GameController>();
    EXPECT_EQ(BombColorBomb::armedColorBomb(), nullptr);
    EXPECT_FALSE(bomb->isArmed());
}

// Zero means that no colour has been chosen yet; the chosen one is given back as its plain number,
// 3 for green.
TEST_F(BombsTest, TheColourToClearIsKept) {
    auto bomb = colourBomb();
    EXPECT_EQ(bomb->colorToDestroy(), 0);
    bomb->setColorToDestroy(GameConsts::OBJECT_COLOR_GREEN);
    EXPECT_EQ(bomb->colorToDestroy(), 3);
}

}  // namespace
}  // namespace dromly::testing
