/*
 * Checks how Group positions its children as a column, a row or a grid, and when it does so. The
 * tests add sized boxes and compare the resulting coordinates, since adding, removing or changing
 * a layout setting repositions the children at once. Where a test must prove that a layout pass
 * ran, it first moves a child out of place by hand and then looks whether it came back. Only
 * invalidate puts the work off, to a frame that reaches the group on the stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiStage.h"
#include "core/ui/Group.h"
#include "platform/display/Point.h"
#include "platform/display/Quad.h"

namespace dromly {
namespace {

using platform::Point;

class GroupTest : public testing::UiStage {
protected:
    // Keeps its own shared reference to the box, so a box removed from a group lives on until the
    // test ends.
    std::shared_ptr<platform::Quad> box(float w, float h) {
        auto quad = std::make_shared<platform::Quad>(w, h);
        boxes.push_back(quad);
        return quad;
    }
    std::vector<Point> positions(const Group& group) {
        std::vector<Point> out;
        for (const auto& child : group.children())
            out.emplace_back(child->x(), child->y());
        return out;
    }

    std::vector<std::shared_ptr<platform::Quad>> boxes;
};

TEST_F(GroupTest, AColumnStacksChildrenWithItsGap) {
    Group column(Group::VERTICAL_LAYOUT, 10);
    EXPECT_DOUBLE_EQ(column.verticalGap(), 10);
    EXPECT_DOUBLE_EQ(column.horizontalGap(), 0);
    auto first = box(20, 30);
    first->setX(7);  // a column leaves x alone
    column.addChild(first);
    column.addChild(box(20, 50));
    column.addChild(box(20, 5));
    // Each y is the previous y plus the previous height plus the gap: 0, then 0 + 30 + 10 = 40,
    // then 40 + 50 + 10 = 100.
    EXPECT_EQ(positions(column), (std::vector<Point>{{7, 0}, {0, 40}, {0, 100}}));

    column.removeChildAt(0);
    // The box of height 50 is now first, which puts the next at 50 + 10 = 60.
    EXPECT_EQ(positions(column), (std::vector<Point>{{0, 0}, {0, 60}}));
    column.setStandardHeight(20);
    // A standard height replaces the real heights when stepping: 20 + 10 = 30, although the first
    // box is 50 high.
    EXPECT_EQ(positions(column), (std::vector<Point>{{0, 0}, {0, 30}}));
}

TEST_F(GroupTest, ARowCountsScaledWidths) {
    Group row(Group::HORIZONTAL_LAYOUT, 4);
    auto wide = box(10, 10);
    wide->setScale(3);
    row.addChild(wide);
    row.addChild(box(20, 10));
    row.addChildAt(box(5, 5), 0);
    // The box inserted at index 0 pushes the others along: 5 + 4 = 9, then 9 + 10 * 3 + 4 = 43 for
    // the box after the scaled one.
    EXPECT_EQ(positions(row), (std::vector<Point>{{0, 0}, {9, 0}, {43, 0}}));
}

TEST_F(GroupTest, AlignmentLinesUpColumnsAndRows) {
    struct Case {
        std::string align;
        std::vector<float> xs;
    };
    // Widths 40, 20, 10; the second starts at x 30.
    const std::vector<Case> cases = {
        {"alignNone", {0, 30, 0}},
        {"alignLeft", {0, 0, 0}},
        {"alignRight", {10, 30, 40}},  // the outermost right edge is the second's, at 50
        // Centres 20, 40 and 5 average to 65/3; the rest centre on the first.
        {"alignCenter", {65.0f / 3 - 20, 65.0f / 3 - 10, 65.0f / 3 - 5}},
        {"alignCenter-alignMiddle", {0, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Group column(Group::VERTICAL_LAYOUT, 0, c.align);
        column.addChild(box(40, 10));
        auto second = box(20, 10);
        second->setX(30);
        column.addChild(second);
        column.addChild(box(10, 10));
        // Compared with a tolerance because 65/3 has no exact float value. The last case shows
        // that adding alignMiddle to alignCenter leaves a column's x positions as they were.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(column.getChildAt(i)->x(), c.xs[i], 1e-4) << i;
    }
}

TEST_F(GroupTest, AGridUsesTheLargestChildAsItsCell) {
    Group grid(Group::TILE_LAYOUT, 5);
    grid.setRequestedColumns(2);
    grid.addChild(box(40, 20));
    grid.addChild(box(60, 30));
    grid.addChild(box(50, 10));
    // The cell is 60 x 30, with width and height both taken from the second box. With gap 5 the
    // second column starts at 65 and the second row at 35.
    EXPECT_EQ(positions(grid), (std::vector<Point>{{0, 0}, {65, 0}, {0, 35}}));
    grid.setStandardWidth(100);
    // Only the cell width is overridden, so the column step becomes 100 + 5 while the row step
    // stays 35.
    EXPECT_EQ(positions(grid), (std::vector<Point>{{0, 0}, {105, 0}, {0, 35}}));
}

TEST_F(GroupTest, RowsOrientationFillsColumnsTopToBottom) {
    Group grid(Group::TILE_LAYOUT, 0);
    for (int i = 0; i < 7; ++i)
        grid.addChild(box(10, 10));
    EXPECT_EQ(grid.orientation(), Group::COLUMNS_ORIENTATION);
    EXPECT_EQ(grid.getChildAt(3)->y(), 10);  // three columns by default
    grid.setRequestedRows(3);
    EXPECT_EQ(grid.orientation(), Group::ROWS_ORIENTATION);
    // Three boxes fill a column before the next begins, so index 3 opens the column at x 10 and
    // index 6 the one at x 20.
    EXPECT_EQ(positions(grid),
              (std::vector<Point>{{0, 0}, {0, 10}, {0, 20}, {10, 0}, {10, 10}, {10, 20}, {20, 0}}));
    grid.setRequestedRows(0);  // never wraps: one column
    EXPECT_EQ(grid.getChildAt(6)->y(), 60);
    EXPECT_EQ(grid.getChildAt(6)->x(), 0);
}

TEST_F(GroupTest, ChangingTheLayoutStartsFromTheOrigin) {
    Group group(Group::VERTICAL_LAYOUT, 10);
    auto a = box(10, 10);
    a->setX(33);
    group.addChild(a);
    group.addChild(box(10, 10));
    group.setLayout(Group::HORIZONTAL_LAYOUT);
    // The old x of 33 is dropped. The second box stands at 10 by width alone, because the gap of
    // 10 belonged to the vertical direction and the horizontal one is 0.
    EXPECT_EQ(positions(group), (std::vector<Point>{{0, 0}, {10, 0}}));
    group.setLayout("freeLayout");  // places nothing
    EXPECT_EQ(positions(group), (std::vector<Point>{{0, 0}, {0, 0}}));
}

TEST_F(GroupTest, StrangersAndEmptyAddsChangeNothingButLayOutAgain) {
    Group row(Group::HORIZONTAL_LAYOUT, 0);
    row.addChild(box(10, 10));
    auto second = box(10, 10);
    row.addChild(second);
    // Moved away on purpose: if x returns to 10, the empty add did run the layout.
    second->setX(99);
    EXPECT_EQ(row.addChild(nullptr), nullptr);
    EXPECT_FLOAT_EQ(second->x(), 10);
    second->setX(99);
    auto stranger = box(5, 5);
    // The pointer passed in comes back even though the box was never a child of the row.
    EXPECT_EQ(row.removeChild(stranger.get()), stranger.get());
    EXPECT_FLOAT_EQ(second->x(), 10);
    // With two children the valid indices are 0 and 1, so 2 is out of range and yields null.
    EXPECT_EQ(row.removeChildAt(2), nullptr);
    EXPECT_EQ(row.numChildren(), 2);
    auto first = row.getChildPtrAt(0);
    EXPECT_EQ(row.removeChild(first.get(), true), first.get());
    EXPECT_TRUE(first->disposed());
    EXPECT_FLOAT_EQ(second->x(), 0);
}

TEST_F(GroupTest, InvalidateLaysOutOnceOnTheNextFrameOnStage) {
    auto group = std::make_shared<Group>(Group::VERTICAL_LAYOUT, 0);
    auto child = box(10, 10);
    group->addChild(box(10, 10));
    group->addChild(child);
    // Spoils the position so that a layout pass shows up as y going from 70 back to 10.
    child->setY(70);
    group->invalidate();
    group->invalidate();
    frames(2);  // off the stage: no frames reach it
    EXPECT_FLOAT_EQ(child->y(), 70);
    stage->addChild(group);
    frames(1);
    EXPECT_FLOAT_EQ(child->y(), 10);
    child->setY(70);
    frames(3);  // the request was used up
    EXPECT_FLOAT_EQ(child->y(), 70);
}

TEST_F(GroupTest, MoveRoundsHalvesUpward) {
    Group group(Group::VERTICAL_LAYOUT);
    group.move(10.5, -2.5);
    // Halves go towards positive infinity, not away from zero: -2.5 becomes -2, where std::round
    // would give -3.
    EXPECT_EQ(Point(group.x(), group.y()), Point(11, -2));
    group.move(3.49, 7.51);
    EXPECT_EQ(Point(group.x(), group.y()), Point(3, 8));
}

}  // namespace
}  // namespace dromly
