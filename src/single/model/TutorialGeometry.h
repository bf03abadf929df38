#pragma once

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/value/Value.h"

namespace dromly {

// Where a tutorial step's bubbles, arrow and text panel go on the stage. The
// game data writes them in shorthand (layout names, lists, board cells,
// distances from the far edges); these turn it into stage units. Pure: every
// input is an argument, except the layout tree that names resolve in.
class TutorialGeometry {
public:
    static inline const std::string TUTORIAL_BUBBLE_ELLIPSE = "ellipse";
    static inline const std::string TUTORIAL_BUBBLE_RECT = "rect";
    static inline const std::string TUTORIAL_BUBBLE_ROUND_RECT = "roundRect";
    static inline const std::string LAYOUT_PREFIX = "TutorialObjects.";
    // Values up to this size are board cells, anything larger stage units.
    static constexpr double MAX_CELL_VALUE = 10;
    static constexpr double CELL_SIZE = 80;
    // The board's drawn cells sit this far below its position.
    static constexpr double BOARD_TOP_INSET = 8;
    static constexpr double PANEL_MARGIN = 20;

    // The board on the stage.
    struct Board {
        platform::Point pos;
        double scale = 1;
    };
    // A registered screen object that bubbles are measured from.
    struct Origin {
        double x = 0;
        double y = 0;
        double scaleX = 1;
        double scaleY = 1;
    };
    // The stage and the design size of the layout it shows.
    struct Stage {
        double width = 768;
        double height = 1024;
        double designWidth = 768;
        double designHeight = 1024;
        bool landscape = false;
    };

    // A record from a layout name, a list [x, y, width, height] ("roundRect")
    // or a record; none for anything else.
    static platform::Value processBubble(const platform::Value& bubble);
    // A record from a layout name, a list [x, y, width, height] or a record;
    // an empty record for anything else.
    static platform::Value processPanel(const platform::Value& panel);
    // A record from a layout name, a list [x, y, rotation] or a record.
    static platform::Value processArrow(const platform::Value& arrow);

    // The bubble in stage units when all four values are cells.
    static platform::Value transformBoardBubble(const platform::Value& bubble, const Board& board);
    // Moves and scales every bubble and touch bubble of the record in place,
    // and writes the record's missing offset and far-edge flags.
    static void offsetBubble(platform::Value& record, const Origin& origin, const Stage& stage);
    // The union of the bubbles' rectangles; empty at (0, 0) for none.
    static platform::Rectangle getBubblesBoundingBox(const platform::Value& bubbles);
    // A new arrow on the named edge of the box, with its offsets added.
    static platform::Value determineArrowByDirection(const platform::Value& arrow,
                                                     const platform::Rectangle& box);
    // Places the panel record under the cell (column, row), or above the
    // board when it would leave the stage; writes its `offsets`.
    static void stickPanelToCell(platform::Value& panel, int column, int row, const Board& board,
                                 const Stage& stage);
    // How far the text panel moves away from the bubbles along an arrow of
    // that rotation and displayed height.
    static platform::Point panelShiftAlongArrow(double rotation, double arrowHeight);

    // The point lies in one of the bubbles: left and top edges inside, right
    // and bottom outside, an ellipse by its equation.
    static bool isInBubbles(const platform::Value& bubbles, const platform::Point& point);
    static bool isInBubble(const platform::Value& bubble, const platform::Point& point);

    // A bubble record's rectangle; zeros for missing values.
    static platform::Rectangle rectangleOf(const platform::Value& record);

private:
    static platform::Value fromLayout(const std::string& name);
    static void placeBubble(platform::Value& bubble, const platform::Value& record, const Origin& origin,
                            const Stage& stage);
};

}  // namespace dromly
