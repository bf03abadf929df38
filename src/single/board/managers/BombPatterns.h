#pragma once

#include <cstdint>
#include <vector>

#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

class AbstractBomb;
class BombManager;

// Where bombs reach and when, for the bomb combo manager. A pattern never
// removes anything: it gives every object in its path a due time on the
// engine clock and puts it on the bomb manager's schedule, and it returns
// the bombs it passes, each with its due time, for the chain reaction.
//
// Every pattern starts at an origin cell (which may lie off the board) at a
// start time T. A cell it reaches without an object schedules the cell's
// jelly; a bomb in any cell but the origin is set off (when the chain is on);
// anything else, and whatever stands in the origin, is scheduled. When no
// level runs (no bomb manager) every pattern does nothing.
class BombPatterns {
public:
    using Objects = std::vector<GameObjectPtr>;

    static Objects explodeCellCollectBombs(int32_t x, int32_t y, int64_t tick, bool chain = true);
    static Objects explodeColumnCollectBombs(int32_t x, int32_t y, int64_t tick, bool chain, int32_t size,
                                             int32_t tickStep);
    static Objects explodeRowCollectBombs(int32_t x, int32_t y, int64_t tick, bool chain, int32_t size,
                                          int32_t tickStep);
    static Objects explodeAreaCollectBombs(int32_t x, int32_t y, int64_t tick, bool chain, int32_t size);
    static Objects explodeCrossCollectBombs(int32_t x, int32_t y, int64_t tick, bool chain = true);
    static Objects explodeColorCollectBombs(int32_t x, int32_t y, int32_t objectColor, int64_t tick,
                                            bool chain = true);
    // Up to five cubes of the colour (chosen at random) are filled into
    // `cubesToBombs`; they and every other object of the colour are scheduled.
    static Objects explodeColorBombComboCollectBombs(int32_t color, int64_t tick, Objects& cubesToBombs);
    // Every object on the board, one every 40 ms in reading order.
    static Objects explodeColorBombMegaComboCollectBombs(int64_t tick, bool chain = true);
    // The pattern of the bomb's kind from its cell at T; a colour bomb clears
    // purple, its own colour.
    static Objects explodeBombPatternCollectBombs(AbstractBomb& bomb, int64_t tick);
    // The chain reaction, breadth first: each bomb's own pattern from its
    // cell at its due time, and so on for the bombs those set off.
    static void explodeBombsArray(Objects bombs);
    // The bombs set off, after running their chain when it is on.
    static Objects runChained(Objects setOff, bool chain);

private:
    // What a pattern does at one cell at its due time.
    static void reachCell(BombManager& bombs, int32_t x, int32_t y, int64_t tick, bool isOrigin, bool chain,
                          Objects& setOff);
};

}  // namespace dromly
