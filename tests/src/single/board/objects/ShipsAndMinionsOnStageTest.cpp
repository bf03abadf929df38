// What a ship and a bear minion show when the board draws itself: the boat
// carries the cube it wants in its hold and its count on its wheelhouse,
// readable on a mirrored boat too, and a minion shows its lives once the
// level starts unless it came onto the board during play.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/GAFClip.h"
#include "platform/display/TextField.h"
#include "single/board/objects/TaskItemBearMinion.h"
#include "single/board/objects/TaskItemShip.h"
#include "single/board/runtime/GafClipPort.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Starts small levels with their pictures on and reads the display objects of a boat and a minion.
// The helpers go from a board object to its clip, from there to a clip nested in it and on to a
// text field, and they give null when the object has no such picture or the boat clip is absent.
// The tests assert on these pointers before they read them, so a missing piece fails with a
// message instead of crashing the run.
class ShipsAndMinionsOnStageTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        withView();
    }
    static platform::Value ship(int32_t type, int32_t color) {
        return {
            {"objectType", type}, {"cellX", 0}, {"cellY", 0}, {"lives", 12}, {"featuredObjectColor", color}};
    }
    static std::shared_ptr<platform::GAFClip> child(const AbstractGameObject& object,
                                                    const std::string& name) {
        // The cast also gives null for an object without an image, so callers need not check for
        // one first.
        const auto* picture = dynamic_cast<const GafClipPort*>(object.image());
        return picture ? picture->clip()->nestedClip(name) : nullptr;
    }
    // The count sits two levels down: the boat clip is nested in the object's own clip, and the
    // text field belongs to the boat clip.
    static std::shared_ptr<platform::TextField> countOf(const AbstractGameObject& object) {
        const auto boat = child(object, TaskItemShip::SHIP_CLIP);
        return boat ? boat->textField(TaskItemShip::TEXT) : nullptr;
    }
};

TEST_F(ShipsAndMinionsOnStageTest, TheBoatShowsItsCubeAndItsCountAndTheMirroredOneReadsTheSame) {
    struct Case {
        int32_t type;
        int32_t color;
    };
    // The cases vary direction and colour together: the plain boat takes any colour and the
    // mirrored one wants colour 4.
    for (const Case& c : {Case{Id::OBJECT_TASKITEM_SHIP, 0}, Case{Id::OBJECT_TASKITEM_SHIP_MIRRORED, 4}}) {
        playLevel({"1 2 3", "2 3 1"}, {}, 10, {{"taskitems", {ship(c.type, c.color)}}});
        const GameObjectPtr boat = GameFieldView::getObjectFromCell(0, 0);
        ASSERT_TRUE(boat && boat->image() && boat->image()->display()) << c.type;
        const auto cube = child(*boat, TaskItemShip::CUBE_CLIP);
        ASSERT_TRUE(cube) << c.type;
        // The colour number is used directly as the frame number, so colour 4 must rest on frame
        // 4. The clip has to stand still, or it would run on and show other colours.
        EXPECT_EQ(cube->currentFrame(), c.color) << "the first frame wants any colour, then red to purple";
        EXPECT_FALSE(cube->isPlaying()) << c.type;
        const auto count = countOf(*boat);
        ASSERT_TRUE(count) << c.type;
        EXPECT_EQ(count->text(), "12") << c.type;
        EXPECT_TRUE(count->visible()) << "shown once the level started: " << c.type;
        ASSERT_TRUE(boat->view()) << c.type;
        // A boat inherits a count from the boss class as well; that one stays hidden, or two
        // numbers would show.
        EXPECT_FALSE(static_cast<AbstractTaskItemBoss&>(*boat).txtLives()->visible())
            << "the boat's own count only";
        const platform::DisplayObjectPtr picture = boat->image()->display();
        if (c.type == Id::OBJECT_TASKITEM_SHIP) {
            EXPECT_EQ(picture->scaleX(), 1.0f);
            EXPECT_EQ(picture->x(), 0.0f);
            EXPECT_EQ(count->scaleX(), 1.0f);
        } else {
            // A scale of -1 flips the picture about its left edge, which would put it over the two
            // cells to the left of its own. Moving it right by two blocks brings it back over
            // them.
            EXPECT_EQ(picture->scaleX(), -1.0f) << "facing the other way";
            EXPECT_EQ(picture->x(), 2.0f * GameConsts::BLOCK_SIZE) << "over the same two cells";
            // The text inherits the flip of the picture, and its own -1 cancels that: -1 times -1
            // is 1.
            EXPECT_EQ(count->scaleX(), -1.0f) << "turned back, so it reads normally";
            EXPECT_EQ(count->x(), TaskItemShip::MIRRORED_TEXT_X);
        }
    }
}

TEST_F(ShipsAndMinionsOnStageTest, AMinionShowsItsLivesFromTheStartButNotOneThatCameDuringPlay) {
    playLevel({"1 424 3", "2 3 1"}, {}, 10, {{"littleBearLives", 4}});
    auto minion = std::dynamic_pointer_cast<TaskItemBearMinion>(GameFieldView::getObjectFromCell(1, 0));
    ASSERT_TRUE(minion && minion->txtLives());
    EXPECT_TRUE(minion->txtLives()->visible());
    EXPECT_EQ(minion->txtLives()->text(), "4");
    const platform::TextField& lives = *minion->txtLives();
    // The position is that of the field's corner, so half the size is added to get its middle; the
    // check then holds for any size of the field.
    EXPECT_FLOAT_EQ(lives.x() + lives.width() / 2, GameConsts::BLOCK_SIZE_2) << "centred on its cell";
    EXPECT_FLOAT_EQ(lives.y() + lives.height() / 2,
                    GameConsts::BLOCK_SIZE_2 + TaskItemBearMinion::LIVES_TEXT_DROP);

    // Made after the level has started, unlike the minion from the rows, so its count exists but
    // must stay hidden.
    const GameObjectPtr newcomer = registry().createObject(Id::OBJECT_TASKITEM_BEAR_MINION, 2, 1, true);
    auto* boss = dynamic_cast<AbstractTaskItemBoss*>(newcomer.get());
    ASSERT_TRUE(boss && boss->txtLives());
    EXPECT_FALSE(boss->txtLives()->visible());
}

}  // namespace
}  // namespace dromly::testing
