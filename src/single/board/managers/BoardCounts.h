#pragma once

namespace dromly {

class AbstractGameObject;

// The counts of what a level clears that its goals do not hold: the jelly
// tiles and the bosses on the board. The game model keeps them for the views;
// they are counted when the board is built and lowered as each leaves it,
// with "removeJelly" (and the tile's place on the stage) or "killBoss".
class BoardCounts {
public:
    static void countBoard();
    // Called for every object leaving the board.
    static void objectLeft(const AbstractGameObject& object);
};

}  // namespace dromly
