/*
 * Checks the replacement mouse cursor that CustomCursor shows while the mouse hovers over a target
 * display object. The fixture puts a board and a separate cursor layer on a stage, and hover sends
 * mouse positions to it as touches. The tests then read the cursor's parent and position to tell
 * whether it is shown and where. The layer setting is static and would outlive a test, so TearDown
 * clears it together with the board's registration.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiFrameFixture.h"
#include "core/ui/CustomCursor.h"
#include "platform/display/MousePointer.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace dromly {
namespace {

using platform::Point;
using platform::TouchPhase;

class CustomCursorTest : public testing::UiFrameFixture {
protected:
    void SetUp() override {
        UiFrameFixture::SetUp();
        board = std::make_shared<platform::Sprite>();
        // The quad gives the board an area to hit: with the position set below, it covers x 100 to
        // 400 and y 200 to 500 on the stage.
        board->addChild(std::make_shared<platform::Quad>(300, 300));
        board->setX(100);
        board->setY(200);
        stage->addChild(board);
        layer = std::make_shared<platform::Sprite>();
        stage->addChild(layer);
        hammer = std::make_shared<platform::Quad>(40, 40);
    }
    void TearDown() override {
        // The registration is looked up by raw pointer, so it is undone while the board is still
        // alive.
        CustomCursor::removeCustomCursor(board.get());
        CustomCursor::CURSORS_LAYER.reset();
        UiFrameFixture::TearDown();
    }
    void hover(float x, float y) { touch(platform::TouchProcessor::MOUSE_ID, TouchPhase::Hover, x, y); }

    std::shared_ptr<platform::Sprite> board;
    std::shared_ptr<platform::Sprite> layer;
    std::shared_ptr<platform::Quad> hammer;
};

TEST_F(CustomCursorTest, ShowsAtTheHoverPositionPlusOffsetOnTheCursorsLayerAndGoesOnAPress) {
    CustomCursor::CURSORS_LAYER = layer;
    CustomCursor::setCustomCursor(board, hammer, Point{-10, -50});
    EXPECT_FALSE(hammer->touchable());
    EXPECT_EQ(hammer->parent(), nullptr);
    hover(150, 260);
    ASSERT_EQ(hammer->parent(), layer.get());
    // Hover (150, 260) plus offset (-10, -50) gives (140, 210).
    EXPECT_EQ((Point{hammer->x(), hammer->y()}), (Point{140, 210}));
    hover(160, 270);
    EXPECT_EQ((Point{hammer->x(), hammer->y()}), (Point{150, 220}));
    touch(platform::TouchProcessor::MOUSE_ID, TouchPhase::Began, 160, 270);
    EXPECT_EQ(hammer->parent(), nullptr);
    // The press only detaches the cursor; the object stays usable.
    EXPECT_FALSE(hammer->disposed());
    EXPECT_TRUE(platform::MousePointer::visible());
}

TEST_F(CustomCursorTest, WithoutALayerTheCursorSitsInTheTargetInItsCoordinates) {
    CustomCursor::setCustomCursor(board, hammer);
    hover(150, 260);
    ASSERT_EQ(hammer->parent(), board.get());
    // In the board's own space the hover point is (150 - 100, 260 - 200).
    EXPECT_EQ((Point{hammer->x(), hammer->y()}), (Point{50, 60}));
}

TEST_F(CustomCursorTest, LeavingTheTargetHidesTheCursorAndGivesThePointerBack) {
    CustomCursor::CURSORS_LAYER = layer;
    CustomCursor::setCustomCursor(board, hammer, std::nullopt, true);
    hover(150, 260);
    EXPECT_EQ(hammer->parent(), layer.get());
    EXPECT_FALSE(platform::MousePointer::visible());
    hover(700, 900);  // off the board, still on the stage
    EXPECT_EQ(hammer->parent(), nullptr);
    EXPECT_TRUE(platform::MousePointer::visible());
    // Shows the cursor again, so that leaving the stage has something to hide. The queued event is
    // then handled by the next frame.
    hover(150, 260);
    stage->touchProcessor().enqueueMouseLeftStage();
    frame();
    EXPECT_EQ(hammer->parent(), nullptr);
    EXPECT_TRUE(platform::MousePointer::visible());
}

TEST_F(CustomCursorTest, RemovingOrReplacingStopsTheOldCursor) {
    CustomCursor::CURSORS_LAYER = layer;
    CustomCursor::setCustomCursor(board, hammer);
    hover(150, 260);
    auto other = std::make_shared<platform::Quad>(10, 10);
    CustomCursor::setCustomCursor(board, other);
    EXPECT_EQ(hammer->parent(), nullptr);
    // A fresh hover is what brings up the new cursor, and it must not revive the old one.
    hover(151, 261);
    EXPECT_EQ(hammer->parent(), nullptr);
    EXPECT_EQ(other->parent(), layer.get());
    CustomCursor::removeCustomCursor(board.get());
    EXPECT_FALSE(CustomCursor::hasCustomCursor(board.get()));
    EXPECT_EQ(other->parent(), nullptr);
    hover(152, 262);
    EXPECT_EQ(other->parent(), nullptr);
}

TEST_F(CustomCursorTest, ADisposedTargetIsForgottenWithoutHarm) {
    CustomCursor::CURSORS_LAYER = layer;
    auto panel = std::make_shared<platform::Sprite>();
    panel->addChild(std::make_shared<platform::Quad>(50, 50));
    stage->addChild(panel);
    CustomCursor::setCustomCursor(panel, hammer);
    panel->dispose();
    panel.reset();
    CustomCursor::setCustomCursor(board, std::make_shared<platform::Quad>(5, 5));
    hover(150, 260);
    EXPECT_EQ(hammer->parent(), nullptr);
    // The single child is the board's 5 x 5 cursor, so nothing of the disposed panel's
    // registration was shown.
    EXPECT_EQ(layer->numChildren(), 1);
}

}  // namespace
}  // namespace dromly
