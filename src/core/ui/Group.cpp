/*
 * Arranges children by writing their x and y. The child and settings methods make their change and
 * then call updateLayout at once, which picks the line or the grid pass by the layout name;
 * invalidate puts the same work off to a frame event instead. Both passes take sizes from widthOf
 * and heightOf, where a standard size overrides measuring.
 */
#include "core/ui/Group.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/utils/AlignUtil.h"

namespace dromly {

Group::Group(std::string layout, double gap, std::string align)
    : _layout(std::move(layout)), _align(std::move(align)) {
    if (_layout == VERTICAL_LAYOUT) {
        _verticalGap = gap;
    } else if (_layout == HORIZONTAL_LAYOUT) {
        _horizontalGap = gap;
    } else if (_layout == TILE_LAYOUT) {
        _horizontalGap = gap;
        _verticalGap = gap;
    }
}

platform::DisplayObject* Group::addChild(const platform::DisplayObjectPtr& child) {
    if (child)
        Sprite::addChild(child);
    updateLayout();
    return child.get();
}

platform::DisplayObject* Group::addChildAt(const platform::DisplayObjectPtr& child, int index) {
    if (child)
        Sprite::addChildAt(child, index);
    updateLayout();
    return child.get();
}

platform::DisplayObject* Group::removeChild(platform::DisplayObject* child, bool dispose) {
    if (child && child->parent() == this)
        Sprite::removeChild(child, dispose);
    updateLayout();
    return child;
}

platform::DisplayObjectPtr Group::removeChildAt(int index, bool dispose) {
    platform::DisplayObjectPtr removed;
    if (index >= 0 && index < numChildren()) {
        // Taken before the removal, so the child outlives it and can be handed back.
        removed = getChildPtrAt(index);
        Sprite::removeChildAt(index, dispose);
    }
    updateLayout();
    return removed;
}

void Group::setLayout(std::string layout) {
    // A line layout writes only one axis, so the old positions must go first. A column with y at
    // 0, 25 and 50 would otherwise turn into a staircase when made a row. With an unknown layout
    // name the children stay at (0, 0).
    for (const platform::DisplayObjectPtr& child : children()) {
        child->setX(0);
        child->setY(0);
    }
    _layout = std::move(layout);
    updateLayout();
}

void Group::setRequestedColumns(int columns) {
    _requestedColumns = columns;
    _orientation = COLUMNS_ORIENTATION;
    updateLayout();
}

void Group::setRequestedRows(int rows) {
    _requestedRows = rows;
    _orientation = ROWS_ORIENTATION;
    updateLayout();
}

void Group::setHorizontalGap(double gap) {
    _horizontalGap = gap;
    updateLayout();
}

void Group::setVerticalGap(double gap) {
    _verticalGap = gap;
    updateLayout();
}

void Group::setStandardWidth(double width) {
    _standardWidth = width;
    updateLayout();
}

void Group::setStandardHeight(double height) {
    _standardHeight = height;
    updateLayout();
}

void Group::invalidate() {
    // The flag folds repeated calls before the frame into one listener and one lay-out.
    if (_invalid || disposed())
        return;
    _invalid = true;
    addEventListener(platform::Event::ENTER_FRAME, this, &Group::onEnterFrame);
}

void Group::onEnterFrame(platform::Event&) {
    // The listener serves one frame only. The flag is cleared before the lay-out, so an invalidate
    // made from then on books a new frame.
    removeEventListener(platform::Event::ENTER_FRAME, this, &Group::onEnterFrame);
    _invalid = false;
    updateLayout();
}

void Group::move(double x, double y) {
    // Adding 0.5 and flooring takes 2.5 to 3 and -2.5 to -2, where std::round would give -3.
    setX(static_cast<float>(std::floor(x + 0.5)));
    setY(static_cast<float>(std::floor(y + 0.5)));
}

double Group::widthOf(platform::DisplayObject& child) const {
    // Measured in the group's coordinates, so the child's own scale counts.
    return _standardWidth != 0 ? _standardWidth : child.getBounds(this).width;
}

double Group::heightOf(platform::DisplayObject& child) const {
    return _standardHeight != 0 ? _standardHeight : child.getBounds(this).height;
}

void Group::updateLayout() {
    if (disposed())
        return;
    if (_layout == VERTICAL_LAYOUT) {
        layOutLine(true);
    } else if (_layout == HORIZONTAL_LAYOUT) {
        layOutLine(false);
    } else if (_layout == TILE_LAYOUT) {
        layOutGrid();
    }
}

// Each child starts where the one before it ended plus the gap: heights 20 and 30 with a gap of 5
// give y 0, 25 and 55. The other axis is left to the alignment, which runs once all children are
// placed.
void Group::layOutLine(bool vertical) {
    double position = 0;
    std::vector<platform::DisplayObject*> placed;
    for (const platform::DisplayObjectPtr& child : children()) {
        if (vertical) {
            child->setY(static_cast<float>(position));
            position += heightOf(*child) + _verticalGap;
        } else {
            child->setX(static_cast<float>(position));
            position += widthOf(*child) + _horizontalGap;
        }
        placed.push_back(child.get());
    }
    if (_align != AlignUtil::ALIGN_NONE)
        AlignUtil::multiAlign(placed, _align);
}

void Group::layOutGrid() {
    double cellWidth = 0;
    double cellHeight = 0;
    // The largest width and height must be known before placing, since all cells share them.
    for (const platform::DisplayObjectPtr& child : children()) {
        cellWidth = std::max(cellWidth, widthOf(*child));
        cellHeight = std::max(cellHeight, heightOf(*child));
    }
    int column = 0;
    int row = 0;
    const bool byColumns = _orientation != ROWS_ORIENTATION;
    for (const platform::DisplayObjectPtr& child : children()) {
        // With 3 columns, cells of 40 by 30 and gaps of 10, the fifth child falls in column 1, row
        // 1, and so at (50, 40).
        child->setX(static_cast<float>(column * (cellWidth + _horizontalGap)));
        child->setY(static_cast<float>(row * (cellHeight + _verticalGap)));
        if (byColumns) {
            // The counter is raised before the comparison, so a count of 0 or less never matches
            // and the children run on in a single row, or a single column when wrapping by rows.
            if (++column == _requestedColumns) {
                column = 0;
                ++row;
            }
        } else if (++row == _requestedRows) {
            row = 0;
            ++column;
        }
    }
}

}  // namespace dromly
