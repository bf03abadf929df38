// The CPU side of filters and render textures: what the draw pass hands a
// renderer, checked without a GPU.
#include <gtest/gtest.h>

#include <functional>

#include "platform/display/BlurFilter.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/NullRenderer.h"

namespace {

using namespace platform;

TEST(FilteredDrawPass, AFilteredObjectBecomesOneBatchHoldingItsContent) {
    Stage stage(200, 200);
    auto before = std::make_shared<Quad>(10, 10);
    stage.addChild(before);
    auto group = std::make_shared<Sprite>();
    group->setX(50);
    group->setY(40);
    group->setAlpha(0.5f);
    group->setBlendMode(BlendMode::Add);
    group->setFilter(std::make_shared<BlurFilter>(4, 0));
    auto a = std::make_shared<Quad>(20, 10, 0xff0000);
    auto b = std::make_shared<Quad>(20, 10, 0x00ff00);
    // With b starting at 30 and 10 high, the group's content is 20 wide and 40 high.
    b->setY(30);
    group->addChild(a);
    group->addChild(b);
    stage.addChild(group);
    // On top of the filtered result: it cannot join the batch before it.
    auto after = std::make_shared<Quad>(5, 5);
    after->setX(55);
    after->setY(45);
    stage.addChild(after);

    DrawFrame frame = Painter::drawFrame(stage);
    ASSERT_EQ(frame.batches.size(), 3u);  // never merged with its neighbours
    const DrawBatch& filtered = frame.batches[1];
    ASSERT_TRUE(filtered.filtered);
    EXPECT_EQ(filtered.blendMode, BlendMode::Add);
    // To the batches around it, the filtered group is a single quad showing the result; its two
    // quads are inside the FilteredDraw.
    EXPECT_EQ(filtered.numQuads(), 1);
    // Half of 255 is 127.5, rounded to 128.
    EXPECT_EQ(filtered.vertices[0].a, 128);  // the group's alpha acts on the result
    const FilteredDraw& f = *filtered.filtered;
    ASSERT_EQ(f.content.size(), 1u);
    EXPECT_EQ(f.content[0].numQuads(), 2);
    // If the content carried the alpha as well, it would be applied twice and the group would come
    // out at a quarter.
    EXPECT_EQ(f.content[0].vertices[0].a, 255);  // the content is drawn opaque
    EXPECT_EQ(f.content[0].blendMode, BlendMode::Normal);
    float reach = BlurFilter(4, 0).reachX();
    // The box starts at the group's 50,40 and grows by the blur's reach to the left and right. The
    // vertical blur is 0, so the height stays 40 and the bottom edge is at 80.
    EXPECT_EQ(f.bounds, Rectangle(50 - reach, 40, 20 + 2 * reach, 40));
    EXPECT_EQ(filtered.vertices[0].x, f.bounds.x);
    EXPECT_EQ(filtered.vertices[3].y, f.bounds.bottom());

    NullRenderer null;
    null.render(frame);
    // The null renderer counts one call for each of the three outer batches; the content inside
    // the filtered one adds none.
    EXPECT_EQ(null.drawCalls(), 3);
}

// Drawn alike frame after frame, a filtered object keeps its drawing (so a
// renderer may show its last result); moved, changed or filtered otherwise,
// it gets a new one.
TEST(FilteredDrawPass, AnObjectDrawnAlikeKeepsItsDrawingAndAChangeMakesANewOne) {
    Stage stage(200, 200);
    auto group = std::make_shared<Sprite>();
    auto blur = std::make_shared<BlurFilter>(4, 4);
    group->setFilter(blur);
    group->addChild(std::make_shared<Quad>(20, 10, 0xff0000));
    stage.addChild(group);
    DrawFrame frame;
    // Paints into the same DrawFrame each time and hands back the filtered drawing of the first
    // batch, so two results can be compared by pointer.
    const auto drawing = [&] {
        Painter::drawFrame(stage, frame);
        return frame.batches.at(0).filtered;
    };
    // Holding the pointer keeps the first drawing alive, so a later one cannot get the same
    // address and look equal by accident.
    const std::shared_ptr<const FilteredDraw> first = drawing();
    ASSERT_TRUE(first);
    EXPECT_EQ(drawing(), first) << "drawn alike";
    group->setAlpha(0.5f);
    EXPECT_EQ(drawing(), first) << "the alpha acts on the result only";
    EXPECT_EQ(frame.batches[0].vertices[0].a, 128);

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes build on each other in this order. The blur setting has to change before the
    // filter is replaced, as blur is no longer on the group after that.
    for (const Change& change :
         {Change{"moved", [&] { group->setX(7); }}, Change{"a filter setting", [&] { blur->setBlurX(6); }},
          Change{"another filter", [&] { group->setFilter(std::make_shared<BlurFilter>(6, 4)); }},
          Change{"its content", [&] { group->addChild(std::make_shared<Quad>(5, 5)); }}}) {
        const std::shared_ptr<const FilteredDraw> before = drawing();
        change.make();
        const std::shared_ptr<const FilteredDraw> after = drawing();
        EXPECT_NE(after, before) << change.what;
        // A second paint without a change has to return the new drawing, so one change costs one
        // new drawing and not one per frame.
        EXPECT_EQ(drawing(), after) << change.what << ", then drawn alike";
    }
    group->setFilter(nullptr);
    Painter::drawFrame(stage, frame);
    EXPECT_FALSE(group->lastFilteredDraw()) << "no filter, no drawing kept";
}

TEST(FilteredDrawPass, AClipActsOnTheResultAndNestedFiltersNest) {
    Stage stage(200, 200);
    auto clip = std::make_shared<Sprite>();
    clip->setClipRect(Rectangle(0, 0, 30, 30));
    auto outer = std::make_shared<Sprite>();
    outer->setFilter(std::make_shared<ColorMatrixFilter>());
    auto inner = std::make_shared<Quad>(10, 10);
    // At 100 the inner quad is far outside the 30x30 clip, yet it still has to appear in the
    // content, because the clip is applied to the filtered result.
    inner->setX(100);
    inner->setFilter(std::make_shared<BlurFilter>(2, 2));
    outer->addChild(std::make_shared<Quad>(10, 10));
    outer->addChild(inner);
    clip->addChild(outer);
    stage.addChild(clip);
    DrawFrame frame = Painter::drawFrame(stage);
    ASSERT_EQ(frame.batches.size(), 1u);
    EXPECT_EQ(frame.batches[0].clip, Rectangle(0, 0, 30, 30));
    const FilteredDraw& f = *frame.batches[0].filtered;
    EXPECT_FALSE(f.content[0].clip);  // the content is drawn whole
    // One batch for the plain quad and one for the inner quad, which carries a filtered drawing of
    // its own.
    ASSERT_EQ(f.content.size(), 2u);
    ASSERT_TRUE(f.content[1].filtered);
    // The outer box holds the inner one's padded box.
    EXPECT_GE(f.bounds.right(), f.content[1].filtered->bounds.right());
}

TEST(FilteredDrawPass, AnInvisibleOrEmptyFilteredObjectDrawsNothing) {
    Stage stage(100, 100);
    auto empty = std::make_shared<Sprite>();
    // The sprite has no children, so the blur has nothing to work on and must not produce a batch
    // from its padding alone.
    empty->setFilter(std::make_shared<BlurFilter>());
    stage.addChild(empty);
    auto hidden = std::make_shared<Quad>(10, 10);
    hidden->setFilter(std::make_shared<BlurFilter>());
    hidden->setVisible(false);
    stage.addChild(hidden);
    EXPECT_TRUE(Painter::drawFrame(stage).batches.empty());
}

TEST(RenderTexture, RecordsDrawsUntilClearedAndLeavesOutDrawsOfItself) {
    auto canvas = RenderTexture::create(32, 16, 2);
    // The scale of 2 turns a width of 32 points into 64 pixels, while width() still answers in
    // points.
    EXPECT_EQ(canvas->root()->pixelWidth(), 64);
    EXPECT_EQ(canvas->width(), 32);
    // The record of draws exists before anything is drawn, and the lines below rely on that.
    ASSERT_TRUE(canvas->root()->renderDraws());
    Quad q(4, 4);
    Matrix m;
    m.translate(5, 6);
    canvas->draw(q, m);
    canvas->draw(q);
    EXPECT_EQ(canvas->numDraws(), 2);
    // First draw, first batch, first vertex: the matrix put it at 5, in points and not multiplied
    // by the scale.
    EXPECT_EQ(canvas->root()->renderDraws()->draws[0][0].vertices[0].x, 5);
    std::uint64_t generation = canvas->root()->renderDraws()->generation;
    canvas->clear(0xff0000, 1);
    EXPECT_EQ(canvas->numDraws(), 0);
    // Clearing empties the list but raises the generation by one, so a holder of the old number
    // can tell that the contents were reset.
    EXPECT_EQ(canvas->root()->renderDraws()->generation, generation + 1);
    Image self(canvas);
    // A texture cannot be read while it is being drawn into, so a draw that shows the canvas
    // itself is not recorded.
    canvas->draw(self);
    EXPECT_EQ(canvas->numDraws(), 0);
}

}  // namespace
