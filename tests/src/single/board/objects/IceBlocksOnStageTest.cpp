// What an ice block shows when the board draws itself: its cube under the
// frosted ice, the jewel of a marked block between the two, and, when it
// breaks with no ice goal open, no token but the shattering ice.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "single/board/objects/AbstractTaskItemBlockIce.h"
#include "single/board/objects/ToyIceCubeCommon.h"
#include "single/board/runtime/EffectLayers.h"
#include "single/board/runtime/GafClipPort.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Draws real levels while watching the token made when ice breaks. A replacement factory entry
// records each new token, and the tests compare the order of an object's pictures or follow the
// broken ice on the overlay layer.
class IceBlocksOnStageTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        withView();
        registerSound(AbstractTaskItemBlockIce::BREAK_SOUND);
        // The ice tokens the board makes, watched.
        GameObjectFactory::registerType(Id::OBJECT_TOY_ICE_CUBE_COMMON, [this] {
            auto token = std::make_shared<ToyIceCubeCommon>();
            // The reference is weak, so watching a token does not keep it alive once its owners
            // let go. A later token replaces the earlier one.
            lastToken = token;
            return token;
        });
    }
    void TearDown() override {
        // The registered function captures this fixture, so it must be removed before the fixture
        // is destroyed. The overlay layer is shared static state and is cleared so that it does
        // not reach the next test.
        GameObjectFactory::unregisterType(Id::OBJECT_TOY_ICE_CUBE_COMMON);
        EffectLayers::gameOverlayLayer.reset();
        EngineFixture::TearDown();
    }
    static std::string nameOf(const ClipPort* clip) {
        const auto* drawn = dynamic_cast<const GafClipPort*>(clip);
        return drawn ? drawn->name() : "";
    }
    // Where a picture lies among the object's pictures, back to front.
    static int depthOf(const AbstractGameObject& object, const ClipPort* clip) {
        // A higher index is drawn further to the front. An absent picture gives -1, which would
        // count as behind the others, so the tests assert that the pictures exist before comparing
        // depths.
        return clip && clip->display() ? object.container()->getChildIndex(clip->display().get()) : -1;
    }

    std::weak_ptr<AbstractGameObject> lastToken;
};

TEST_F(IceBlocksOnStageTest, ThePlainCubeShowsThroughTheIceAndAJewelLiesBetweenThem) {
    // Both blocks are ice over colour 3: the first shows dy_block003 beneath, the second the jewel
    // dy_jewel3 in its place.
    playLevel({"533 543", "1 2"}, {{Id::OBJECT_TOY_ICE_CUBE_COMMON, 2}}, 10, {{"objectTypes", {1, 2, 3}}});
    GameObjectPtr plain = GameFieldView::getObjectFromCell(0, 0);
    GameObjectPtr marked = GameFieldView::getObjectFromCell(1, 0);
    ASSERT_TRUE(plain && plain->image() && plain->animation());
    EXPECT_EQ(nameOf(plain->image()), "dy_block003");
    EXPECT_TRUE(plain->image()->visible()) << "the cube under the ice";
    EXPECT_EQ(nameOf(plain->animation()), AbstractTaskItemBlockIce::CLIP);
    EXPECT_LT(depthOf(*plain, plain->image()), depthOf(*plain, plain->animation()));

    ASSERT_TRUE(marked && marked->image() && marked->markAnimation());
    EXPECT_FALSE(marked->image()->visible()) << "the jewel cube stands for the cube";
    EXPECT_EQ(nameOf(marked->markAnimation()), "dy_jewel3");
    EXPECT_LT(depthOf(*marked, marked->markAnimation()), depthOf(*marked, marked->animation()))
        << "the ice over the jewel";
}

TEST_F(IceBlocksOnStageTest, WithNoIceGoalOpenTheTokenIsHiddenAndTheIceShattersOverTheBoard) {
    // The layer has to exist before the tap, because the shattering ice is added to it while the
    // move is handled.
    EffectLayers::gameOverlayLayer = std::make_shared<platform::Sprite>();
    // The sole goal is blue cubes, so no ice goal is open, and 20 of them is more than this board
    // of nine cells holds.
    playLevel({"2 532 3", "2 4 3", "4 5 4"}, {{Id::OBJECT_BLOCK_BLUE, 20}}, 10);
    settle();
    // The tapped 2 lies beside the ice block 532, and the move breaks that ice.
    tap(0, 0);
    // The lock succeeds only while something else still owns the token, so it is taken right after
    // the tap, before more time passes.
    GameObjectPtr token = lastToken.lock();
    ASSERT_TRUE(token && token->displayObject());
    EXPECT_FALSE(token->displayObject()->visible());
    ASSERT_EQ(EffectLayers::gameOverlayLayer->numChildren(), 1) << "the shattering ice";
    EXPECT_TRUE(played(AbstractTaskItemBlockIce::BREAK_SOUND));
    // The margin of 0.05 seconds carries the clock just beyond the breaking time, when the ice
    // must have left the layer.
    seconds(AbstractTaskItemBlockIce::BREAKING_TIME + 0.05);
    EXPECT_EQ(EffectLayers::gameOverlayLayer->numChildren(), 0) << "and gone after its time";
}

}  // namespace
}  // namespace dromly::testing
