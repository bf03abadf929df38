/*
 * Runs a ScrollContainer on a simulated stage, feeding it touches, wheel turns and elapsed time,
 * and checks the scroll position, where rows land on the stage and how the thumb behaves. Rows are
 * added to the list's content and followed by updateLayout, after which the limits are read. The
 * scroll position grows as the content moves up, so a finger moving up raises it. Row positions
 * are checked in stage coordinates, which include the list's own offset of 100.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiFrameFixture.h"
#include "core/ui/ScrollContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TouchEvent.h"

namespace dromly {
namespace {

using platform::TouchPhase;

// A window of 200 x 300 at (100, 100) of the stage over a column of rows
// 100 high: ten rows make 1000 units, 700 below the window.
class ScrollContainerTest : public testing::UiFrameFixture {
protected:
    void SetUp() override {
        UiFrameFixture::SetUp();
        list = std::make_shared<ScrollContainer>(200, 300);
        list->setX(100);
        list->setY(100);
        stage->addChild(list);
        // Ends of 10 and a middle of 20: a thumb at least 20 high.
        list->setThumbTextures(std::make_shared<platform::Scale3Textures>(
            platform::Texture::empty(12, 40), 10, 20, platform::Scale3Textures::Direction::Vertical));
    }
    // A row is placed by the number of rows already held, so a further call continues below the
    // last one: 10 rows and then 90 more make 10000 units.
    void addRows(int count) {
        for (int i = 0; i < count; ++i) {
            auto row = std::make_shared<platform::Quad>(180, 100);
            row->setY(static_cast<float>(rows.size() * 100));
            rows.push_back(row);
            list->content()->addChild(row);
        }
        list->updateLayout();
    }
    // Splits the stroke into four equal moves: from 350 to 200 the finger passes 312.5, 275 and
    // 237.5. With release false the finger stays down, so a test can look at the list in the
    // middle of a drag.
    void drag(float fromY, float toY, bool release = true) {
        touch(0, TouchPhase::Began, 150, fromY);
        const int steps = 4;
        for (int i = 1; i <= steps; ++i)
            touch(0, TouchPhase::Moved, 150, fromY + (toY - fromY) * static_cast<float>(i) / steps);
        if (release)
            touch(0, TouchPhase::Ended, 150, toY);
    }
    // Where the row's top is seen on the stage.
    float stageTopOf(int row) const { return rows[static_cast<size_t>(row)]->localToGlobal({0, 0}).y; }

    std::shared_ptr<ScrollContainer> list;
    std::vector<std::shared_ptr<platform::Quad>> rows;
};

TEST_F(ScrollContainerTest, TheLargestPositionIsWhatTheContentReachesBelowTheWindow) {
    struct Case {
        int rows;
        double most;
    };
    // Three rows fill the window of 300 exactly and leave nothing to scroll; a fourth makes 400 -
    // 300 = 100. Shorter content gives 0, not a negative limit.
    for (Case c : {Case{0, 0}, Case{2, 0}, Case{3, 0}, Case{4, 100}, Case{10, 700}}) {
        for (const auto& row : rows)
            list->content()->removeChild(row.get());
        // The rows must be forgotten as well as removed, because addRows derives the next y from
        // the size of this vector.
        rows.clear();
        addRows(c.rows);
        EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), c.most) << c.rows << " rows";
        EXPECT_EQ(list->canScroll(), c.most > 0) << c.rows << " rows";
    }
}

TEST_F(ScrollContainerTest, ADragMovesTheContentWithTheFinger) {
    addRows(10);
    drag(350, 200);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 150);
    EXPECT_FLOAT_EQ(stageTopOf(0), 100 - 150);
    EXPECT_FALSE(list->isDragging());
    drag(200, 260);
    // The finger goes down by 60, which takes the position from 150 back to 90.
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 90);
}

TEST_F(ScrollContainerTest, TheContentStopsAtBothEndsWithoutSpringingBack) {
    addRows(10);
    drag(390, 110, false);
    drag(390, 110, false);  // a second finger is ignored while the first drags
    touch(0, TouchPhase::Ended, 150, 110);
    drag(390, 110);
    drag(390, 110);
    // One stroke covers 280 units, so three of them would already ask for 840; the position is
    // held at 700.
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 700);
    EXPECT_FLOAT_EQ(stageTopOf(9), 100 + 300 - 100);  // the last row rests on the bottom edge
    // Time passes with no finger down to show that no tween moves the content afterwards.
    seconds(1);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 700);

    drag(110, 390, false);
    drag(110, 390, false);
    touch(0, TouchPhase::Ended, 150, 390);
    for (int i = 0; i < 3; ++i)
        drag(110, 390);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    EXPECT_FLOAT_EQ(stageTopOf(0), 100);
}

TEST_F(ScrollContainerTest, AMovementATapCouldMakeLeavesTheContentInPlace) {
    addRows(10);
    // The threshold itself still counts as a tap: the movement has to exceed MIN_DRAG_DISTANCE
    // before the content follows.
    drag(300, 300 - ScrollContainer::MIN_DRAG_DISTANCE);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    drag(300, 300 - ScrollContainer::MIN_DRAG_DISTANCE - 1);
    // Once the threshold is passed the content moves by the whole distance, including the part
    // that was first held back.
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), ScrollContainer::MIN_DRAG_DISTANCE + 1);
}

TEST_F(ScrollContainerTest, ContentThatFitsDoesNotMove) {
    addRows(3);
    drag(390, 110);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    EXPECT_FALSE(list->thumb()->visible());
}

TEST_F(ScrollContainerTest, TheThumbIsSizedByTheShownShareAndTravelsTheWindow) {
    addRows(10);
    const platform::Scale3Image& thumb = *list->thumb();
    // 300 of 1000 shown: 90 high, on the right edge inside the margin.
    EXPECT_FLOAT_EQ(thumb.height(), 90);
    EXPECT_FLOAT_EQ(thumb.x(), 200 - 12 - ScrollContainer::THUMB_MARGIN);
    struct Case {
        double position;
        float thumbY;
    };
    // The thumb has 300 - 90 = 210 units to travel, so position 350 of 700 puts it at 105.
    // Positions 900 and -50 are clamped to the ends before the thumb is placed.
    for (Case c : {Case{0, 0}, Case{350, 105}, Case{700, 210}, Case{900, 210}, Case{-50, 0}}) {
        list->setVerticalScrollPosition(c.position);
        EXPECT_FLOAT_EQ(thumb.y(), c.thumbY) << "at " << c.position;
    }
    // Much content: never shorter than the thumb's two ends.
    addRows(90);
    // In proportion the thumb would be 300 x 300 / 10000 = 9 high, so the minimum of 20 applies.
    EXPECT_FLOAT_EQ(thumb.height(), 20);
    list->setVerticalScrollPosition(list->maxVerticalScrollPosition());
    // The shorter thumb has a longer way to go: 300 - 20 = 280.
    EXPECT_FLOAT_EQ(thumb.y(), 280);
}

TEST_F(ScrollContainerTest, TheThumbFloatsWhileTheContentMovesAndFadesOnceItRests) {
    addRows(10);
    EXPECT_FALSE(list->thumbShown());
    drag(350, 200, false);
    EXPECT_TRUE(list->thumbShown());
    touch(0, TouchPhase::Ended, 150, 200);
    EXPECT_TRUE(list->thumbShown());
    // The thumb waits for the delay and then fades for the duration; the extra 0.05 s leaves room
    // for the last frame.
    seconds(ScrollContainer::HIDE_THUMB_DELAY + ScrollContainer::HIDE_THUMB_DURATION + 0.05);
    EXPECT_FALSE(list->thumbShown());
    // A tap shows nothing.
    touch(0, TouchPhase::Began, 150, 200);
    EXPECT_FALSE(list->thumbShown());
    touch(0, TouchPhase::Ended, 150, 200);
}

TEST_F(ScrollContainerTest, WhatLiesOutsideTheWindowIsNeitherDrawnNorTouched) {
    addRows(10);
    ASSERT_TRUE(list->clipRect().has_value());
    // The clip is given in the list's own coordinates, so it starts at 0, 0 and not at the list's
    // place on the stage.
    EXPECT_EQ(*list->clipRect(), platform::Rectangle(0, 0, 200, 300));
    // Row 4 lies at 400..500 of the content, below the window's bottom (400 on the stage).
    platform::DisplayObject* below = stage->hitTest({150, 450}, true);
    EXPECT_TRUE(below == nullptr || below == stage.get()) << "nothing of the list below its window";
    // Stage y 350 is 250 inside the window, which falls in row 2 at 200..300. After scrolling by
    // 200 the same point is content y 450, in row 4.
    EXPECT_EQ(stage->hitTest({150, 350}, true), rows[2].get());
    list->setVerticalScrollPosition(200);
    EXPECT_EQ(stage->hitTest({150, 350}, true), rows[4].get());
}

TEST_F(ScrollContainerTest, ShrinkingContentPullsThePositionBackWithinIt) {
    addRows(10);
    list->setVerticalScrollPosition(700);
    for (int i = 0; i < 5; ++i) {
        list->content()->removeChild(rows.back().get());
        rows.pop_back();
    }
    list->updateLayout();
    // Five rows are 500 high, so the limit falls to 500 - 300 = 200 and updateLayout pulls the
    // position of 700 down to it.
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 200);
    EXPECT_FLOAT_EQ(stageTopOf(4), 100 + 300 - 100);
}

TEST_F(ScrollContainerTest, TheWheelScrollsOnlyOverTheList) {
    addRows(10);
    wheel(150, 200, -2);
    // A negative wheel delta scrolls towards the end, one WHEEL_STEP for each unit.
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 2 * ScrollContainer::WHEEL_STEP);
    // x 50 is left of the list, which begins at 100, so this turn must change nothing.
    wheel(50, 200, -2);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 2 * ScrollContainer::WHEEL_STEP);
    // Ten steps back are more than the two taken, so the position stops at 0.
    wheel(150, 200, 10);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
}

}  // namespace
}  // namespace dromly
