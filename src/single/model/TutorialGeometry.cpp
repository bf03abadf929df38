/*
 * Turns the shorthand of tutorial records into stage coordinates and tells whether a point falls
 * inside a bubble. The process functions bring a layout name, a list or a record to one record
 * shape; transformBoardBubble then converts cells to stage units, and offsetBubble shifts and
 * scales whole lists from an origin. The bounding box, arrow and panel functions work on such
 * records. Nothing is kept between calls, but offsetBubble writes its results over its input, so a
 * second pass over the same record shifts and scales it again.
 */
#include "single/model/TutorialGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/managers/LayoutManager.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"

namespace dromly {

namespace {

using platform::Value;

double numberAt(const Value& record, const char* name) {
    return ValueConvert::toNumber(ObjectUtil::member(record, name));
}

// Only the first `size` entries are checked, so a longer list passes too. The length test has to
// come first, because the iterator arithmetic below would run past a shorter list.
bool isNumberList(const Value& list, size_t size) {
    if (!list.is_array() || list.size() < size)
        return false;
    return std::all_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(size),
                       [](const Value& entry) { return entry.is_number(); });
}

// 0 and absent both mean "no scale".
double scaleOr1(double scale) {
    return scale == 0 ? 1 : scale;
}

// A missing list or one too short for the index reads as false.
bool flagAt(const Value& flags, size_t index) {
    return flags.is_array() && flags.size() > index && ValueConvert::truthy(flags[index]);
}

}  // namespace

// A name that resolves to nothing, or to something other than a record, gives null. processBubble
// and processArrow pass that null on, while processPanel swaps it for an empty record.
Value TutorialGeometry::fromLayout(const std::string& name) {
    const Value* found = LayoutManager::ask(LAYOUT_PREFIX + name);
    return found && found->is_object() ? *found : Value();
}

Value TutorialGeometry::processBubble(const Value& bubble) {
    if (bubble.is_string())
        return fromLayout(bubble.get<std::string>());
    // [1, 2, 3, 4] becomes a roundRect at (1, 2), 3 wide and 4 high. Only this form is given a
    // type here; a record keeps its own or none, and isInBubble tests every type but the ellipse
    // as a plain rectangle.
    if (isNumberList(bubble, 4))
        return {{"type", TUTORIAL_BUBBLE_ROUND_RECT},
                {"x", bubble[0]},
                {"y", bubble[1]},
                {"width", bubble[2]},
                {"height", bubble[3]}};
    if (bubble.is_object())
        return bubble;
    return nullptr;
}

Value TutorialGeometry::processPanel(const Value& panel) {
    if (panel.is_string()) {
        Value found = fromLayout(panel.get<std::string>());
        return found.is_object() ? found : Value::object();
    }
    if (isNumberList(panel, 4))
        return {{"x", panel[0]}, {"y", panel[1]}, {"width", panel[2]}, {"height", panel[3]}};
    if (panel.is_object())
        return panel;
    return Value::object();
}

Value TutorialGeometry::processArrow(const Value& arrow) {
    if (arrow.is_string())
        return fromLayout(arrow.get<std::string>());
    if (isNumberList(arrow, 3))
        return {{"x", arrow[0]}, {"y", arrow[1]}, {"rotation", arrow[2]}};
    if (arrow.is_object())
        return arrow;
    return nullptr;
}

Value TutorialGeometry::transformBoardBubble(const Value& bubble, const Board& board) {
    if (!bubble.is_object())
        return nullptr;
    const double x = numberAt(bubble, "x");
    const double y = numberAt(bubble, "y");
    const double width = numberAt(bubble, "width");
    const double height = numberAt(bubble, "height");
    // One value above 10 is enough to treat the whole bubble as stage units and return it
    // unchanged; exactly 10 still counts as cells.
    if (x > MAX_CELL_VALUE || y > MAX_CELL_VALUE || width > MAX_CELL_VALUE || height > MAX_CELL_VALUE)
        return bubble;
    // With scale 0.5 and the board at (100, 200), a cell is 40 units, so the bubble (2, 3, 1, 1)
    // lands at x = 2 * 40 + 100 = 180 and y = (240 + 8) * 0.5 + 200 = 324, 40 by 40.
    const double cell = CELL_SIZE * board.scale;
    Value placed = bubble;
    placed["x"] = x * cell + board.pos.x;
    // The inset is a length on the board too, so it shrinks with the cells.
    placed["y"] = (y * CELL_SIZE + BOARD_TOP_INSET) * board.scale + board.pos.y;
    placed["width"] = width * cell;
    placed["height"] = height * cell;
    return placed;
}

void TutorialGeometry::placeBubble(Value& bubble, const Value& record, const Origin& origin,
                                   const Stage& stage) {
    if (!bubble.is_object())
        return;
    double x = numberAt(bubble, "x");
    double y = numberAt(bubble, "y");
    const Value& farEdges = ObjectUtil::member(record, "stickToOppositeEdge");
    // Entry 0 of the flags is for landscape, entry 1 for portrait. The shift keeps the bubble's
    // distance to the right and bottom design edges: x 700 on a 768 design becomes 1000 - 68 = 932
    // on a stage 1000 wide. It runs before scaling because x and y are still in design units here.
    if (flagAt(farEdges, stage.landscape ? 0 : 1)) {
        x = stage.width - (stage.designWidth - x);
        y = stage.height - (stage.designHeight - y);
    }
    const double scale = scaleOr1(numberAt(record, "bubblesScale"));
    const double scaleX = scale * scaleOr1(origin.scaleX);
    const double scaleY = scale * scaleOr1(origin.scaleY);
    const Value& offset = ObjectUtil::member(record, "bubblesOffset");
    // The record's offset is added after scaling, so it is not scaled itself: x 100 at scale 0.5
    // with origin 30 and offset 5 gives 85.
    bubble["x"] = x * scaleX + origin.x + numberAt(offset, "x");
    bubble["y"] = y * scaleY + origin.y + numberAt(offset, "y");
    bubble["width"] = numberAt(bubble, "width") * scaleX;
    bubble["height"] = numberAt(bubble, "height") * scaleY;
}

void TutorialGeometry::offsetBubble(Value& record, const Origin& origin, const Stage& stage) {
    if (!record.is_object())
        return;
    // Anything but a record is replaced by a zero offset, and the replacement stays in the
    // caller's record.
    if (!record["bubblesOffset"].is_object())
        record["bubblesOffset"] = {{"x", 0}, {"y", 0}};
    if (!record["stickToOppositeEdge"].is_array())
        record["stickToOppositeEdge"] = Value::array({false, false});
    // Both lists get the same placement, which keeps touch areas lined up with the bubbles they
    // were written for.
    for (const char* list : {"bubbles", "touchBubbles"}) {
        Value& bubbles = record[list];
        if (!bubbles.is_array())
            continue;
        for (Value& bubble : bubbles)
            placeBubble(bubble, record, origin, stage);
    }
}

platform::Rectangle TutorialGeometry::rectangleOf(const Value& record) {
    return {static_cast<float>(numberAt(record, "x")), static_cast<float>(numberAt(record, "y")),
            static_cast<float>(numberAt(record, "width")), static_cast<float>(numberAt(record, "height"))};
}

platform::Rectangle TutorialGeometry::getBubblesBoundingBox(const Value& bubbles) {
    platform::Rectangle box;
    if (!bubbles.is_array())
        return box;
    // The first usable area replaces the box instead of joining it; otherwise the default box at
    // (0, 0) would pull the union to the stage corner. Areas (10, 20, 30, 40) and (50, 10, 20, 20)
    // give (10, 10, 60, 50).
    bool empty = true;
    for (const Value& bubble : bubbles) {
        if (!bubble.is_object())
            continue;
        const platform::Rectangle area = rectangleOf(bubble);
        if (area.width <= 0 || area.height <= 0)
            continue;
        if (empty) {
            box = area;
            empty = false;
            continue;
        }
        const float left = std::min(box.left(), area.left());
        const float top = std::min(box.top(), area.top());
        const float right = std::max(box.right(), area.right());
        const float bottom = std::max(box.bottom(), area.bottom());
        box = {left, top, right - left, bottom - top};
    }
    return box;
}

Value TutorialGeometry::determineArrowByDirection(const Value& arrow, const platform::Rectangle& box) {
    Value placed = Value::object();
    const Value& direction = ObjectUtil::member(arrow, "direction");
    // Without a direction the result is an empty record with no position at all, so callers must
    // check for x and y.
    if (!direction.is_string())
        return placed;
    const std::string side = direction.get<std::string>();
    const double midX = box.x + box.width / 2.0;
    const double midY = box.y + box.height / 2.0;
    // The starting values are the middle of the top edge, pointing with rotation 0; any direction
    // not named below keeps them.
    double x = midX;
    double y = box.top();
    double rotation = 0;
    if (side == "left") {
        x = box.left(), y = midY, rotation = -std::numbers::pi / 2;
    } else if (side == "right") {
        x = box.right(), y = midY, rotation = std::numbers::pi / 2;
    } else if (side == "down" || side == "bottom") {
        y = box.bottom(), rotation = std::numbers::pi;
    }
    placed["direction"] = side;
    // The x and y written below already include these offsets, although the offsets are copied
    // into the result as well.
    if (const Value& offsets = ObjectUtil::member(arrow, "offsets"); offsets.is_object()) {
        placed["offsets"] = offsets;
        x += numberAt(offsets, "x");
        y += numberAt(offsets, "y");
    }
    placed["x"] = x;
    placed["y"] = y;
    placed["rotation"] = rotation;
    return placed;
}

void TutorialGeometry::stickPanelToCell(Value& panel, int column, int row, const Board& board,
                                        const Stage& stage) {
    if (!panel.is_object())
        panel = Value::object();
    const double width = numberAt(panel, "width");
    const double height = numberAt(panel, "height");
    const platform::Point& boardPos = board.pos;
    const double cell = CELL_SIZE * board.scale;
    // Centred under the cell: board at (100, 200), scale 0.5, column 3, row 4 and a 200 by 100
    // panel give x = 100 + 120 + 20 - 100 = 140 and y = 200 + 160 + 40 + 20 = 420.
    double x = std::trunc(boardPos.x + column * cell + cell / 2 - width / 2);
    double y = std::trunc(boardPos.y + row * cell + cell + PANEL_MARGIN);
    if (x < PANEL_MARGIN)
        x = PANEL_MARGIN;
    else if (x + width + PANEL_MARGIN > stage.width)
        x = stage.width - width - PANEL_MARGIN;
    // The fallback is measured from the board's top, not from the cell: in the example above y
    // would be 200 - 100 - 20 = 80.
    if (y + height > stage.height)
        y = boardPos.y - height - PANEL_MARGIN;
    panel["offsets"] = {{"x", x}, {"y", y}};
}

// Rotation 0 points up and y grows downwards, so for an arrow 100 high the shift is (0, -150) at
// 0, (150, 0) at pi / 2 and (0, 150) at pi.
platform::Point TutorialGeometry::panelShiftAlongArrow(double rotation, double arrowHeight) {
    const double distance = 1.5 * arrowHeight;
    return {static_cast<float>(distance * std::sin(rotation)),
            static_cast<float>(-distance * std::cos(rotation))};
}

bool TutorialGeometry::isInBubble(const Value& bubble, const platform::Point& point) {
    if (!bubble.is_object())
        return false;
    const platform::Rectangle area = rectangleOf(bubble);
    if (point.x < area.left() || point.x >= area.right() || point.y < area.top() || point.y >= area.bottom())
        return false;
    if (ObjectUtil::member(bubble, "type") != TUTORIAL_BUBBLE_ELLIPSE)
        return true;
    // The radii cannot be zero here, since no point passes the half-open test above for an area
    // without width or height. In a 100 by 50 ellipse at (0, 0) the point (50, 0) gives 0 + 1 and
    // is inside, the corner (0, 0) gives 2 and is outside.
    const double rx = area.width / 2.0;
    const double ry = area.height / 2.0;
    const double dx = (point.x - (area.x + rx)) / rx;
    const double dy = (point.y - (area.y + ry)) / ry;
    return dx * dx + dy * dy <= 1;
}

bool TutorialGeometry::isInBubbles(const Value& bubbles, const platform::Point& point) {
    if (!bubbles.is_array())
        return false;
    return std::any_of(bubbles.begin(), bubbles.end(),
                       [&](const Value& bubble) { return isInBubble(bubble, point); });
}

}  // namespace dromly
