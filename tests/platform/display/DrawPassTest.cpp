/*
 * Checks what a draw pass over a small stage yields: how quads are grouped into batches, in which
 * order the batches come, and which positions, texture coordinates and colours their vertices
 * carry. The fixture gives each test a stage, an atlas and a second texture; a test adds display
 * objects, draws, and reads the returned frame. Four vertices make one quad, in the order top
 * left, top right, bottom left, bottom right, so vertices[4] begins the second quad of a batch and
 * v[3] is the corner opposite v[0].
 */
#include <gtest/gtest.h>

#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Painter.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"
#include "platform/render/NullRenderer.h"

using namespace platform;

namespace {

// A 256 x 128 atlas with two entries side by side, and a second texture.
class SmallScene : public ::testing::Test {
protected:
    void SetUp() override {
        stage = std::make_shared<Stage>(320, 240);
        atlas = std::make_shared<TextureAtlas>(Texture::empty(256, 128));
        atlas->addRegion("a", {0, 0, 64, 64});
        // At 64 to 128 of 256 across and 0 to 32 of 128 down, this entry spans u 0.25 to 0.5 and v
        // 0 to 0.25, the values the first test expects.
        atlas->addRegion("b", {64, 0, 64, 32});
        other = Texture::empty(16, 16);
    }

    // Runs a whole new pass over the stage, so a test can change an object and draw again to see
    // the effect.
    DrawFrame draw() { return Painter::drawFrame(*stage); }

    StagePtr stage;
    TextureAtlasPtr atlas;
    TexturePtr other;
};

}  // namespace

TEST_F(SmallScene, NeighboursSharingStateMergeAndAChangeOfTextureSplits) {
    auto a = std::make_shared<Image>(atlas->getTexture("a"));
    auto b = std::make_shared<Image>(atlas->getTexture("b"));
    auto c = std::make_shared<Image>(other);
    // Same entry as a, but c lies at 0..16 in both directions, under d and drawn before it.
    // Joining the first batch would put d beneath c, so d begins a third one.
    auto d = std::make_shared<Image>(atlas->getTexture("a"));
    b->setX(100);
    auto group = std::make_shared<Sprite>();
    group->addChild(b);  // nesting does not split a batch
    stage->addChild(a);
    stage->addChild(group);
    stage->addChild(c);
    stage->addChild(d);
    DrawFrame frame = draw();
    ASSERT_EQ(frame.batches.size(), 3u);
    // A batch names the root texture and not the region, which is why two different entries of the
    // atlas can share it.
    EXPECT_EQ(frame.batches[0].texture, atlas->texture()->root());
    EXPECT_EQ(frame.batches[0].numQuads(), 2);
    EXPECT_EQ(frame.batches[1].texture, other->root());
    EXPECT_EQ(frame.batches[2].numQuads(), 1);

    // The second quad of the first batch is entry "b" at x = 100.
    const Vertex* v = &frame.batches[0].vertices[4];
    EXPECT_FLOAT_EQ(v[0].x, 100);
    // Entry "b" is 64 wide: 100 + 64 = 164.
    EXPECT_FLOAT_EQ(v[3].x, 164);
    EXPECT_FLOAT_EQ(v[3].y, 32);
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[3].u, 0.5f);
    EXPECT_FLOAT_EQ(v[3].v, 0.25f);
}

// A quad joins the last batch of its texture when nothing drawn since lies
// under it (nor touches it); where something does, the order holds and a new
// batch starts.
TEST_F(SmallScene, AQuadJoinsAnEarlierBatchOnlyWhenNothingDrawnSinceOverlapsIt) {
    struct Case {
        const char* what;
        float laterX;  // where the second atlas image goes; the other texture sits at 0..16
        std::size_t batches;
    };
    // The second atlas image starts at laterX and is 64 wide. At 100 it is clear of 0..16 and
    // joins the first batch; at 8 it covers 8..16; at 16 the two share an edge, which counts as
    // touching.
    for (const Case& c : {Case{"clear of the other texture", 100, 2}, Case{"on top of it", 8, 3},
                          Case{"touching its edge", 16, 3}}) {
        SCOPED_TRACE(c.what);
        // One stage serves all three cases, so the objects of the case before must go first.
        stage->removeChildren();
        auto first = std::make_shared<Image>(atlas->getTexture("a"));
        // Moved down to 100..164, away from both other images, so that the outcome depends on
        // laterX alone.
        first->setY(100);
        auto between = std::make_shared<Image>(other);
        auto later = std::make_shared<Image>(atlas->getTexture("b"));
        later->setX(c.laterX);
        for (auto o : std::vector<DisplayObjectPtr>{first, between, later})
            stage->addChild(o);
        DrawFrame frame = draw();
        ASSERT_EQ(frame.batches.size(), c.batches);
        EXPECT_EQ(frame.batches[0].texture, atlas->texture()->root());
        EXPECT_EQ(frame.batches[1].texture, other->root());
        // With two batches the first holds both atlas quads; with three it holds one, and the
        // added 1 stands for the quad in the last batch.
        EXPECT_EQ(frame.batches[0].numQuads() + (c.batches == 3 ? 1 : 0), 2);
    }
}

TEST_F(SmallScene, BlendModeClipAndSmoothingEachSplitABatch) {
    auto first = std::make_shared<Image>(atlas->getTexture("a"));
    auto added = std::make_shared<Image>(atlas->getTexture("a"));
    added->setBlendMode(BlendMode::Add);
    auto clipped = std::make_shared<Sprite>();
    clipped->setX(10);
    // Given in the sprite's own coordinates. The batch carries it in stage units, so the sprite's
    // x of 10 turns it into (10, 0, 50, 40).
    clipped->setClipRect(Rectangle(0, 0, 50, 40));
    clipped->addChild(std::make_shared<Image>(atlas->getTexture("b")));
    auto sharp = std::make_shared<Image>(atlas->getTexture("b"));
    sharp->setSmoothing(TextureSmoothing::None);
    for (auto o : std::vector<DisplayObjectPtr>{first, added, clipped, sharp})
        stage->addChild(o);

    DrawFrame frame = draw();
    // All four images come from one root texture; blend mode, clip and smoothing are what tell
    // their batches apart.
    ASSERT_EQ(frame.batches.size(), 4u);
    EXPECT_EQ(frame.batches[0].blendMode, BlendMode::Normal);
    EXPECT_EQ(frame.batches[1].blendMode, BlendMode::Add);
    ASSERT_TRUE(frame.batches[2].clip.has_value());
    EXPECT_EQ(*frame.batches[2].clip, Rectangle(10, 0, 50, 40));
    // A clip ends with the sprite that set it: the next sibling is drawn without one.
    EXPECT_FALSE(frame.batches[3].clip.has_value());
    EXPECT_EQ(frame.batches[3].smoothing, TextureSmoothing::None);
}

TEST_F(SmallScene, NestedClipsIntersectAndAnEmptyClipDrawsNothing) {
    auto outer = std::make_shared<Sprite>();
    outer->setClipRect(Rectangle(0, 0, 100, 100));
    auto inner = std::make_shared<Sprite>();
    inner->setX(80);
    inner->setClipRect(Rectangle(0, 0, 50, 50));
    inner->addChild(std::make_shared<Quad>(10, 10));
    outer->addChild(inner);
    stage->addChild(outer);
    DrawFrame frame = draw();
    ASSERT_EQ(frame.batches.size(), 1u);
    // The inner clip covers 80..130 on the stage and the outer one 0..100; what they share is
    // 80..100, 20 wide and 50 high.
    EXPECT_EQ(*frame.batches[0].clip, Rectangle(80, 0, 20, 50));

    // Now the inner clip covers 200..250, wholly outside the outer one. The frame then has no
    // batch at all, not one without vertices.
    inner->setX(200);
    EXPECT_TRUE(draw().batches.empty());
}

TEST_F(SmallScene, ColourIsPremultipliedByTheAlphaOfTheWholePath) {
    auto holder = std::make_shared<Sprite>();
    holder->setAlpha(0.5f);
    auto quad = std::make_shared<Quad>(10, 10, 0xff8000);
    quad->setVertexAlpha(3, 0.5f);
    holder->addChild(quad);
    stage->addChild(holder);
    DrawFrame frame = draw();
    ASSERT_EQ(frame.batches.size(), 1u);
    // A plain quad has no texture, and its batch says so with a null pointer.
    EXPECT_EQ(frame.batches[0].texture, nullptr);
    const Vertex& v0 = frame.batches[0].vertices[0];
    // Alpha 0.5 of 255 is 127.5, rounded to 128. Red 255 becomes 128 likewise, and green 0x80,
    // which is 128, becomes 64.
    EXPECT_EQ(v0.a, 128);
    EXPECT_EQ(v0.r, 128);
    EXPECT_EQ(v0.g, 64);
    EXPECT_EQ(v0.b, 0);
    const Vertex& v3 = frame.batches[0].vertices[3];
    // The vertex's own 0.5 multiplies the holder's 0.5: 0.25 of 255 is 63.75, rounded to 64.
    EXPECT_EQ(v3.a, 64);
    EXPECT_EQ(v3.r, 64);
}

TEST_F(SmallScene, InvisibleTransparentAndFlattenedObjectsAreSkipped) {
    auto hidden = std::make_shared<Quad>(10, 10);
    hidden->setVisible(false);
    auto clear = std::make_shared<Quad>(10, 10);
    clear->setAlpha(0);
    auto flat = std::make_shared<Quad>(10, 10);
    // Scaled to no height, the quad has no area left to fill, though it is visible and opaque.
    flat->setScaleY(0);
    for (auto o : std::vector<DisplayObjectPtr>{hidden, clear, flat})
        stage->addChild(o);
    EXPECT_TRUE(draw().batches.empty());
}

TEST_F(SmallScene, RotatedAndScaledObjectsLandWhereTheirMatrixSays) {
    auto quad = std::make_shared<Quad>(20, 10);
    quad->setPivotX(10);
    quad->setPivotY(5);
    quad->setX(100);
    quad->setY(50);
    quad->setScale(2);
    quad->setRotation(3.14159265f / 2);
    stage->addChild(quad);
    DrawFrame frame = draw();
    ASSERT_EQ(frame.batches.size(), 1u);
    const Vertex& topLeft = frame.batches[0].vertices[0];
    // The local corner (0, 0) is pivot-relative (-10, -5), doubled and turned a quarter.
    EXPECT_NEAR(topLeft.x, 110, 1e-3);
    // (-10, -5) doubled is (-20, -10); a quarter turn maps (x, y) to (-y, x), giving (10, -20);
    // added to the position (100, 50) that is (110, 30). The tolerance takes up the rounding of pi
    // and of the sine and cosine.
    EXPECT_NEAR(topLeft.y, 30, 1e-3);
}

TEST_F(SmallScene, TheNullRendererKeepsTheFrameAndCountsItsWork) {
    for (int i = 0; i < 3; ++i)
        stage->addChild(std::make_shared<Image>(atlas->getTexture("a")));
    stage->addChild(std::make_shared<Quad>(5, 5));
    stage->setColor(0x336699);
    stage->setViewPort(Rectangle(0, 0, 640, 480));
    NullRenderer renderer;
    renderer.render(draw());
    EXPECT_EQ(renderer.framesRendered(), 1u);
    // The three images share a batch although they lie on top of each other, since nothing with
    // another state comes between them. The untextured quad needs the second call.
    EXPECT_EQ(renderer.drawCalls(), 2);
    EXPECT_EQ(renderer.quads(), 4);
    EXPECT_EQ(renderer.lastFrame().clearColor, 0x336699u);
    EXPECT_EQ(renderer.lastFrame().viewPort, Rectangle(0, 0, 640, 480));
    // The stage keeps its size of 320 while the view port is 640 wide; the frame carries both.
    EXPECT_FLOAT_EQ(renderer.lastFrame().stageWidth, 320);
}

// The runtime's overlays are placed in window pixels and drawn after the
// stage, in stage units: here the stage of 320 x 240 fills a window of
// 640 x 480, so a pixel is half a unit.
TEST_F(SmallScene, AnOverlayWithContentIsDrawnAboveTheStageInTheWindowsPixels) {
    stage->setViewPort({0, 0, 640, 480});
    stage->addChild(std::make_shared<Quad>(320, 240, 0x00ff00));
    NativeStage natives(640, 480);
    auto plain = std::make_shared<NativeOverlay>("Plain", 10, 10);
    natives.addChild(plain);  // no content: draws nothing
    auto advert = std::make_shared<NativeOverlay>("Advert", 640, 480);
    advert->setContent(std::make_shared<Quad>(640, 480, 0x102030));
    advert->setX(40);
    natives.addChild(advert);

    DrawFrame frame = Painter::drawFrame(*stage, &natives);
    ASSERT_EQ(frame.batches.size(), 1u) << "both plain quads share one batch";
    ASSERT_EQ(frame.batches[0].numQuads(), 2);
    const Vertex* top = &frame.batches[0].vertices[4];
    EXPECT_EQ(top[0].r, 0x10) << "the overlay's quad comes last, above the stage";
    // 40 pixels are 20 units, and the 640 pixels of width are 320 units, so the right edge lies at
    // 340.
    EXPECT_FLOAT_EQ(top[0].x, 20);
    EXPECT_FLOAT_EQ(top[3].x, 340);
    EXPECT_FLOAT_EQ(top[3].y, 240);

    natives.removeChild(advert);
    // With the advert gone the quad of the stage is left; the overlay without content still adds
    // nothing.
    EXPECT_EQ(Painter::drawFrame(*stage, &natives).batches[0].numQuads(), 1);
}
