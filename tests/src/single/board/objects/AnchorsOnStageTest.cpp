// What the anchored cubes show when the board draws itself: the cube of
// their colour (or the jewel cube) under the anchor, and, once freed with no
// anchor goal open, nothing of their token.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/anim/GAFClip.h"
#include "platform/display/Sprite.h"
#include "single/board/objects/AbstractTaskItemBlockAnchor.h"
#include "single/board/runtime/EffectLayers.h"
#include "single/board/runtime/GafClipPort.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Runs with the real view, so the tests can look at the display objects themselves: which clips
// were made, whether they show, and in what order they lie.
class AnchorsOnStageTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        withView();
        registerSound(AbstractTaskItemBlockAnchor::BREAK_SOUND);
        // The overlay layer is a static shared by the whole program. Each test puts a fresh sprite
        // there, so its children come from that test alone.
        EffectLayers::gameOverlayLayer = std::make_shared<platform::Sprite>();
    }
    void TearDown() override {
        // Let go before the engine is torn down, so the static holds no display objects beyond the
        // engine they belong to.
        EffectLayers::gameOverlayLayer.reset();
        EngineFixture::TearDown();
    }
    static GameObjectPtr at(int32_t column, int32_t row) {
        return GameFieldView::getObjectFromCell(column, row);
    }
    // Gives null when the port is missing or is not backed by a GAF clip, so callers must check
    // the result before they read from it.
    static const GafClipPort* drawn(ClipPort* port) { return dynamic_cast<const GafClipPort*>(port); }
    // Looks at direct children only; a match deeper in the tree is not counted.
    template <class Test>
    static int countChildren(const platform::DisplayObjectContainer& layer, Test test) {
        int counted = 0;
        for (int i = 0; i < layer.numChildren(); ++i)
            counted += test(*layer.getChildAt(i)) ? 1 : 0;
        return counted;
    }
    // The cap of 600 frames turns a move that never settles into a failed test instead of an
    // endless loop. The assertion leaves only this helper, so the calling test still goes on after
    // a failure.
    void finishMove() {
        for (int frame = 0; frame < 600 && !settled(); ++frame)
            frames(1);
        ASSERT_TRUE(settled());
    }
};

TEST_F(AnchorsOnStageTest, AnAnchorLiesOverItsCubeAndAMarkedOneOverItsJewelCube) {
    // The first row puts a plain anchor, 431, at column 0 and a marked one, 552, at column 1. The
    // last digit is the colour, so the second must show the jewel clip of colour 2.
    playLevel({"431 552", "2 3"}, {}, 10);
    const GameObjectPtr plain = at(0, 0);
    const GafClipPort* cube = drawn(plain->image());
    const GafClipPort* anchor = drawn(plain->animation());
    ASSERT_TRUE(cube && anchor) << "the bundle draws both";
    EXPECT_EQ(cube->name(), "dy_block001");
    EXPECT_TRUE(cube->visible());
    EXPECT_EQ(anchor->name(), AbstractTaskItemBlockAnchor::CLIP);
    EXPECT_EQ(anchor->clip()->currentFrame(), 0) << "at rest on its first frame";
    EXPECT_FALSE(anchor->isPlaying());
    // Children are drawn in the order of their index, so the lower index of the cube means that
    // the anchor covers it.
    EXPECT_LT(plain->container()->getChildIndex(cube->display().get()),
              plain->container()->getChildIndex(anchor->display().get()));

    const GameObjectPtr marked = at(1, 0);
    // The marked anchor keeps its jewel in the mark's clip, not in the image, which is why the
    // image must be hidden here while the plain anchor's is visible.
    const GafClipPort* jewel = drawn(marked->markAnimation());
    ASSERT_TRUE(jewel && drawn(marked->animation()));
    EXPECT_EQ(jewel->name(), "dy_jewel2");
    EXPECT_FALSE(marked->image()->visible()) << "the jewel cube is the picture";
    EXPECT_LT(marked->container()->getChildIndex(jewel->display().get()),
              marked->container()->getChildIndex(marked->animation()->display().get()))
        << "the anchor lies over the jewel";
}

// The token leaves over the board when it flies to an open anchor goal;
// without one it stays hidden in its cell while the anchor breaks over it.
TEST_F(AnchorsOnStageTest, TheTokenFliesToAnOpenGoalOrHidesWhileTheAnchorBreaks) {
    struct Case {
        bool goalOpen;
        int flying;
        int hidden;
        int breaking;
    };
    // The two cases are opposites: with the goal open one token flies and nothing hides or breaks;
    // with it closed nothing flies, one token is hidden and one anchor clip breaks.
    for (const Case& c : std::vector<Case>{{true, 1, 0, 0}, {false, 0, 1, 1}}) {
        // The anchor sits in the middle, and the two cubes of colour 1 touch it but not each
        // other, so the group exists only through the anchor. The second case swaps in a colour
        // goal that this move does not serve.
        playLevel({"2 3 2", "3 431 1", "2 1 2"},
                  {{c.goalOpen ? Id::OBJECT_TOY_ANCHOR_CUBE_COMMON : GameConsts::OBJECT_COLOR_YELLOW, 1}},
                  10);
        settle();
        tap(2, 1);
        // All three counts are taken before finishMove, while the token is still in flight or the
        // anchor still breaking; once the move is over there would be nothing left to count.
        const platform::Sprite& overlay = *EffectLayers::gameOverlayLayer;
        EXPECT_EQ(countChildren(overlay,
                                [](const platform::DisplayObject& child) {
                                    // The breaking anchor is a clip on this same layer, so clips
                                    // are left out and only the flying token counts.
                                    return child.visible() && !dynamic_cast<const platform::GAFClip*>(&child);
                                }),
                  c.flying)
            << c.goalOpen;
        EXPECT_EQ(countChildren(*objectsLayer,
                                [](const platform::DisplayObject& child) { return !child.visible(); }),
                  c.hidden)
            << c.goalOpen;
        EXPECT_EQ(countChildren(overlay,
                                [](const platform::DisplayObject& child) {
                                    // The timeline's name tells the anchor's clip from any other
                                    // clip that the move puts over the board.
                                    const auto* clip = dynamic_cast<const platform::GAFClip*>(&child);
                                    return child.visible() && clip &&
                                           clip->timelineId() == AbstractTaskItemBlockAnchor::CLIP;
                                }),
                  c.breaking)
            << c.goalOpen;
        finishMove();
        // The overlay outlives the first playLevel, so whatever is left on it would be added to
        // the counts of the second case.
        EffectLayers::gameOverlayLayer->removeChildren();
    }
}

}  // namespace
}  // namespace dromly::testing
