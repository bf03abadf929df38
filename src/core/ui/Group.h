#pragma once

#include <memory>
#include <string>

#include "platform/display/Event.h"
#include "platform/display/Sprite.h"

namespace dromly {

// Places its children in a column, a row or a grid of equal cells, and
// places them again whenever its content or its settings change.
class Group : public platform::Sprite {
public:
    static inline const std::string VERTICAL_LAYOUT = "verticalLayout";
    static inline const std::string HORIZONTAL_LAYOUT = "horizontalLayout";
    static inline const std::string TILE_LAYOUT = "tileLayout";
    static inline const std::string COLUMNS_ORIENTATION = "columnsOrientation";
    static inline const std::string ROWS_ORIENTATION = "rowsOrientation";

    // The gap goes to the axis the layout uses (both for a grid); the
    // alignment lines up the children of a column or a row.
    explicit Group(std::string layout, double gap = 0, std::string align = "alignNone");

    // Each lays out again, also when nothing changed.
    platform::DisplayObject* addChild(const platform::DisplayObjectPtr& child);
    platform::DisplayObject* addChildAt(const platform::DisplayObjectPtr& child, int index);
    // Only a child of this group is removed.
    platform::DisplayObject* removeChild(platform::DisplayObject* child, bool dispose = false);
    // None when the index is not below the child count.
    platform::DisplayObjectPtr removeChildAt(int index, bool dispose = false);

    const std::string& layout() const { return _layout; }
    // Every child back to (0, 0), then laid out the new way.
    void setLayout(std::string layout);
    const std::string& align() const { return _align; }
    const std::string& orientation() const { return _orientation; }
    int requestedColumns() const { return _requestedColumns; }
    // Also makes the grid wrap by columns.
    void setRequestedColumns(int columns);
    int requestedRows() const { return _requestedRows; }
    // Also makes the grid wrap by rows.
    void setRequestedRows(int rows);
    double horizontalGap() const { return _horizontalGap; }
    void setHorizontalGap(double gap);
    double verticalGap() const { return _verticalGap; }
    void setVerticalGap(double gap);
    // 0: every child counts at its own size.
    double standardWidth() const { return _standardWidth; }
    void setStandardWidth(double width);
    double standardHeight() const { return _standardHeight; }
    void setStandardHeight(double height);

    // One lay-out at the next frame in which the group is on the stage.
    void invalidate();
    // Whole units, halves upward.
    void move(double x, double y);

    void updateLayout();

private:
    void layOutLine(bool vertical);
    void layOutGrid();
    double widthOf(platform::DisplayObject& child) const;
    double heightOf(platform::DisplayObject& child) const;
    void onEnterFrame(platform::Event& event);

    std::string _layout;
    std::string _align;
    std::string _orientation = COLUMNS_ORIENTATION;
    int _requestedColumns = 3;
    int _requestedRows = 0;
    // The gap of an axis the layout does not use stays 0 until set.
    double _horizontalGap = 0;
    double _verticalGap = 0;
    double _standardWidth = 0;
    double _standardHeight = 0;
    bool _invalid = false;
};

using GroupPtr = std::shared_ptr<Group>;

}  // namespace dromly
