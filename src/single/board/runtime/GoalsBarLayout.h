#pragma once

#include <cstddef>

#include "platform/display/Point.h"

namespace dromly {

// Where the goals bar puts each goal's icon, from the layout data alone: the
// cells side by side at the slot's width and gap ("GoalsBar.cell"), the icon
// at its place in the cell ("GoalsBar.goalObject"), the cells in their group
// ("GoalsBar.goalsGroup"), the bar centred on the stage under the strip
// ("GameScreen.longBar", "GameScreen.goalsBar"). The game screen's bar lays
// its cells out by it, and a board without a screen answers with it, so both
// send a group off the board in the same order.
class GoalsBarLayout {
public:
    // The left edge of the goal's cell in the goals group.
    static float cellX(std::size_t goal);
    // The bar's width with that many goals.
    static float barWidth(std::size_t goals);
    // The icon's place on a stage of that width, the bar centred on it.
    static platform::Point iconOnStage(std::size_t goal, std::size_t goals, float stageWidth);
};

}  // namespace dromly
